// SPDX-License-Identifier: Apache-2.0
#include "project/SolutionFile.h"

#include "project/ConfigReader.h"
#include "project/ProjectFiles.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

// Deleter for std::unique_ptr so the file is closed on every early return; saveSolution releases
// it before closing so that it can check fclose's result itself.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// Quotes, markup and the blanks that attribute values would lose to
// normalisation become references; other bytes go as they are, read back
// one by one as ISO-8859-1.
bool appendAttributeValue(std::string& out, const std::string& value)
{
    // Only characters that would change meaning or be lost get references: '>' and the apostrophe
    // stay as they are because the value sits in double quotes, while tab, LF and CR would become
    // spaces under attribute-value normalisation; for example "a\tb" becomes "a&#9;b".
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default:
            // The cast makes bytes from 0x80 upward compare as large rather than negative, so they
            // pass as ISO-8859-1 text and only bytes below 0x20 fail.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            out += c;
        }
    }
    return true;
}

namespace {

int readProject(const xcfg_node* node, CProjectRecord& record)
{
    // Each read runs only while the ones before it succeeded, so rc is the code of the first
    // missing or bad attribute and XCFG_OK only when all five were read.
    int rc = xcfg_get_str(node, "name", record.name);
    if (rc == XCFG_OK)
        rc = xcfg_get_int(node, "library_type", record.libraryType);
    if (rc == XCFG_OK)
        rc = xcfg_get_int(node, "auth_type", record.authType);
    if (rc == XCFG_OK)
        rc = xcfg_get_int(node, "target_platform", record.targetPlatform);
    if (rc == XCFG_OK)
        rc = xcfg_get_str(node, "wsdl_path", record.wsdlPath);
    return rc;
}

}  // namespace

std::string solutionFilePath(const CProjectRecord& record)
{
    return joinProjectPath(record.location, record.name + ".zbq");
}

bool formatSolution(const CProjectRecord& record, std::string& text)
{
    // The text is assigned rather than appended, and every break is CR LF with none after the
    // closing tag, because stored files are compared byte for byte.
    text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<solution>\r\n<project name=\"";
    if (!appendAttributeValue(text, record.name))
        return false;
    text += "\" library_type=\"" + std::to_string(record.libraryType) + "\" auth_type=\""
            + std::to_string(record.authType) + "\" target_platform=\"" + std::to_string(record.targetPlatform)
            + "\" wsdl_path=\"";
    if (!appendAttributeValue(text, record.wsdlPath))
        return false;
    text += "\" >\r\n</project>\r\n</solution>";
    return true;
}

int saveSolution(const CProjectRecord& record)
{
    std::string text;
    // The record is checked and formatted before the file is opened, so a record that cannot be
    // written never truncates an existing solution file.
    if (!isValidProjectName(record.name) || !formatSolution(record, text))
        return EINVAL;
    // errno is cleared so that an open that fails without setting it yields EIO rather than a
    // stale number.
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(solutionFilePath(record).c_str(), "wb"));
    if (!file)
        return errno != 0 ? errno : EIO;
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    // fclose runs exactly once, and its result counts because buffered bytes are flushed at close
    // and can fail there even when fwrite succeeded.
    if (std::fclose(file.release()) != 0 || !written)
        return errno != 0 ? errno : EIO;
    return 0;
}

int loadSolution(const std::string& path, CProjectRecord& record)
{
    xcfg_doc doc;
    int rc = xcfg_load(doc, path.c_str());
    if (rc == XCFG_OK)
        rc = xcfg_check_root(doc, "solution");
    const xcfg_node* first = nullptr;
    if (rc == XCFG_OK)
        rc = xcfg_find_node(first, doc.root, 1, {"project"});
    CProjectRecord read;
    // Every "project" sibling is read into the same record in turn, so each overwrites the one
    // before and the last one wins; siblings with other names are skipped.
    for (const xcfg_node* node = first; rc == XCFG_OK && node != nullptr; node = node->next) {
        if (node->name == "project")
            rc = readProject(node, read);
    }
    if (rc != XCFG_OK)
        return rc;
    // The name is checked only after parsing succeeds; record is still untouched at this point, so
    // any failure leaves the caller's record as it was.
    if (!isValidProjectName(read.name))
        return EINVAL;
    read.location = folderOfPath(path);
    record = std::move(read);
    return XCFG_OK;
}
