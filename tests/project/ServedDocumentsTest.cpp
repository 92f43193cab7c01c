// SPDX-License-Identifier: Apache-2.0
#include "project/ServedDocuments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ServedDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("kelvane-served-" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // A document file of size bytes, a different byte at every position of a cycle.
    CGeneratorRun::CReadDocument documentFile(const std::string& name, std::size_t size)
    {
        std::string text(size, ' ');
        for (std::size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + i % 23);
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return {path.string(), path.string(), std::string()};
    }

    fs::path folder_;
};

} // namespace

// A writer that asks for a file's text twice, as the staging does when the project's copy changed
// while it was compared, keeps the second text: every copy is the whole document both times, a
// document larger than one piece of the copy, an empty one and one held in memory alike.
TEST_F(ServedDocumentsTest, EveryRoundOfAWriterGetsTheWholeDocument)
{
    const std::vector<CGeneratorRun::CReadDocument> documents = {
        documentFile("service.wsdl", 200 * 1024 + 17), documentFile("types.xsd", 0),
        {(folder_ / "held.xsd").string(), std::string(), "<schema/>"}};
    std::vector<CServedCopy> copies;
    std::string failure;
    ASSERT_TRUE(layOutServedDocuments(documents, "calc", copies, failure)) << failure;
    std::map<std::string, std::vector<std::string>> rounds;
    const DocumentWriter twice = [&](const std::string& path, const std::function<void(std::ostream&)>& text) {
        for (int round = 0; round < 2; ++round) {
            std::ostringstream out;
            text(out);
            rounds[fs::path(path).filename().string()].push_back(out.str());
        }
        return true;
    };
    ASSERT_TRUE(stageServedDocuments(folder_.string(), twice, "calc_documents", copies, failure)) << failure;
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"calc.wsdl", 200 * 1024 + 17}, {"types.xsd", 0}, {"held.xsd", 9}};
    for (const auto& [name, size] : expected) {
        ASSERT_EQ(rounds[name].size(), 2u) << name;
        // sizes first, then the bytes, which are too many to print
        EXPECT_EQ(rounds[name][0].size(), size) << name;
        EXPECT_EQ(rounds[name][1].size(), size) << name;
        EXPECT_TRUE(rounds[name][1] == rounds[name][0]) << name;
    }
    std::ifstream wsdl(documents[0].file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(wsdl)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(rounds["calc.wsdl"][0] == bytes);
}
