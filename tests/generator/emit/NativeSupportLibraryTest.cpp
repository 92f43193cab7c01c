// SPDX-License-Identifier: Apache-2.0
// The support library compiled once per test process: a library that does not compile says so and
// where, and libraries built side by side never share or remove each other's objects; the build's
// objects are taken only when all are there.

#include "GeneratorTestSupport.h"

#if defined(KELVANE_C_COMPILER) && !defined(KELVANE_WIN_C_COMPILER)

#include <memory>
#include <sstream>

using namespace gentest;

namespace {

// Source files written into the current folder; their absolute names as a command line's list.
std::string writeSources(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string list;
    for (const auto& [name, text] : files) {
        testsupport::writeBytes(name, text);
        list += " " + (std::filesystem::current_path() / name).string();
    }
    return list;
}

size_t wordCount(const std::string& text)
{
    std::istringstream words(text);
    size_t count = 0;
    for (std::string word; words >> word;)
        ++count;
    return count;
}

TEST(NativeSupportLibraryTest, BuildsOrSaysWhyNot)
{
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        bool built;
        size_t objects;
        const char* said; // in the messages
    } cases[] = {
        {"two sources", {{"one.c", "int one(void) { return 1; }\n"}, {"two.c", "int two(void) { return 2; }\n"}}, true, 2, ""},
        {"an error", {{"one.c", "int one(void) { return 1; }\n"}, {"bad.c", "int bad(void)\n{ return nothing; }\n"}},
         false, 0, "bad.c:2:"},
        {"a warning, as the programs' flags make it an error", {{"warn.c", "int warn(void) { int unused; return 0; }\n"}},
         false, 0, "warn.c:1:"},
        {"a source that is not there", {}, false, 0, "missing.c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedWorkingFolder folder;
        std::string sources = writeSources(c.files);
        if (c.files.empty())
            sources = " " + (std::filesystem::current_path() / "missing.c").string();
        const NativeSupportLibrary library(nativeCompiler(false), sources);
        EXPECT_EQ(library.built(), c.built) << library.messages();
        EXPECT_EQ(wordCount(library.objects()), c.objects) << library.objects();
        EXPECT_NE(library.messages().find(c.said), std::string::npos) << library.messages();
        if (!c.built)
            EXPECT_NE(library.messages().find("the support library did not compile"), std::string::npos);
    }
}

TEST(NativeSupportLibraryTest, LibrariesSideBySideKeepTheirOwnObjects)
{
    testsupport::ScopedWorkingFolder folder;
    const std::string sources = writeSources({{"one.c", "int one(void) { return 1; }\n"}});
    auto first = std::make_unique<NativeSupportLibrary>(nativeCompiler(false), sources);
    const NativeSupportLibrary second(nativeCompiler(false), sources);
    ASSERT_TRUE(first->built()) << first->messages();
    ASSERT_TRUE(second.built()) << second.messages();
    EXPECT_NE(first->folder(), second.folder());
    EXPECT_NE(first->objects(), second.objects());
    const std::filesystem::path gone = first->folder();
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_TRUE(std::filesystem::exists(second.folder() / "one.o"));
}

// The build's objects stand for the library only when each is there, and a program that compiles a
// source in itself leaves that source's object out whichever way the object is named.
TEST(NativeSupportLibraryTest, BuildsObjectsAreTakenWhenAllAreThere)
{
    testsupport::ScopedWorkingFolder folder;
    const std::filesystem::path here = std::filesystem::current_path();
    for (const char* name : {"tessaro_util.c.o", "tessaro_http_read.c.o", "tessaro_trans.o"})
        testsupport::writeBytes(name, "object");
    const std::string util = (here / "tessaro_util.c.o").string(), read = (here / "tessaro_http_read.c.o").string(),
                      trans = (here / "tessaro_trans.o").string(), gone = (here / "tessaro_text.c.o").string();
    const struct {
        const char* name;
        std::string objects;
        bool built;
        std::vector<std::string> compiledIn;
        std::string kept;
    } cases[] = {
        {"all there", " " + util + "  " + read + " " + trans, true, {}, " " + util + " " + read + " " + trans},
        {"the reader compiled in", util + " " + read + " " + trans, true, {"tessaro_http_read"}, " " + util + " " + trans},
        {"the transport and the reader", util + " " + read + " " + trans, true, {"tessaro_trans", "tessaro_http_read"}, " " + util},
        {"a stem that only begins a name", util + " " + read, true, {"tessaro_http"}, " " + util + " " + read},
        {"one missing", util + " " + gone, false, {}, ""},
        {"none named", "  ", false, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NativeSupportLibrary library(NativeSupportLibrary::Built{}, c.objects);
        EXPECT_EQ(library.built(), c.built) << library.messages();
        if (c.built)
            EXPECT_EQ(library.objectsWithout(c.compiledIn), c.kept);
        else
            EXPECT_FALSE(library.messages().empty());
    }
    EXPECT_TRUE(std::filesystem::exists(util)) << "the build's objects are never removed";
}

} // namespace

#endif
