// SPDX-License-Identifier: Apache-2.0
#include "net/TempFile.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

const char* const TempFile::kSuffix = ".kw-tmp";

namespace {

// A cap on the number of names drawn when each one is already taken.
const int kMaximumAttempts = 100;

// Opens name for writing only when no file of that name exists yet.
std::FILE* createExclusively(const std::string& name)
{
#ifdef _WIN32
    // With O_CREAT and O_EXCL, open fails with EEXIST when the name exists, so the check and the
    // creation are one step.
    const int descriptor = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    std::FILE* const file = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
    // If wrapping the descriptor in a FILE fails, the descriptor is closed here so it is not left
    // open.
    if (descriptor >= 0 && file == nullptr)
        _close(descriptor);
#else
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    std::FILE* const file = descriptor < 0 ? nullptr : fdopen(descriptor, "wb");
    if (descriptor >= 0 && file == nullptr)
        close(descriptor);
#endif
    return file;
}

}  // namespace

std::string TempFile::randomName()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The static initializer runs srand once, on the first call only; later calls reuse the
    // sequence.
    static const bool seeded = (std::srand(static_cast<unsigned>(std::time(nullptr))), true);
    (void)seeded;
    std::string name;
    for (int i = 0; i < 8; ++i)
        name += kLetters[std::rand() % 52];
    return name + kSuffix;
}

TempFile::TempFile(const NameSource& nextName)
{
    for (int attempt = 0; attempt < kMaximumAttempts; ++attempt) {
        name_ = nextName();
        file_.reset(createExclusively(name_));
        if (file_)
            return;
        // Only a taken name leads to another draw; any other error stops at once and throws. name_
        // holds the last name tried.
        if (errno != EEXIST)
            break;
    }
    throw std::runtime_error("cannot create a temporary file");
}

TempFile::~TempFile()
{
    // The file is closed first, so it is no longer open when it is removed.
    file_.reset();
    if (!kept_)
        std::remove(name_.c_str());
}

bool TempFile::write(const char* data, std::size_t count)
{
    // failed_ never resets, so after one short write every later call and keep() report false.
    if (!file_ || std::fwrite(data, 1, count, file_.get()) != count)
        failed_ = true;
    return !failed_;
}

bool TempFile::keep()
{
    if (!file_)
        return kept_;
    // Released before fclose so Closer does not close it again. When close or a write failed,
    // kept_ stays false and the destructor removes the file.
    const bool closed = std::fclose(file_.release()) == 0;
    kept_ = closed && !failed_;
    return kept_;
}
