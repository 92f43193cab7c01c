// SPDX-License-Identifier: Apache-2.0
#include "xml/XmlPullParser.h"

#include "support/CorpusManifest.h"
#include "support/OneByteStreamBuf.h"
#include "support/PullParserTrace.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Folder prefix joined to each manifest path to open the file.
const std::string& kCorpus = testsupport::CorpusFolder;

struct CorpusFile {
    std::string path;
    bool wellFormed;
};

// Reduces the shared manifest to each file's path and its xmllint verdict, taken from the entry's
// notes.
std::vector<CorpusFile> manifest()
{
    std::vector<CorpusFile> files;
    for (const auto& entry : testsupport::corpusManifest()) {
        const bool wellFormed = entry.notes.find("xmllint: well-formed") != std::string::npos;
        const bool malformed = entry.notes.find("xmllint: NOT well-formed") != std::string::npos;
        // Each entry must carry exactly one verdict note; one with neither fails here and is then
        // treated as malformed, because wellFormed stays false.
        EXPECT_NE(wellFormed, malformed) << entry.path;
        files.push_back({entry.path, wellFormed});
    }
    return files;
}

// Files whose outcome differs from the verdict of a validating, encoding-aware
// reader, and why.
const std::map<std::string, std::string> kDeliberateOutcomes = {
    // Bytes are characters: a UTF-16 document is refused up front, not misread.
    {"derived-malformed/telefonkatalogen_utf16le_bom.wsdl", "UTF-16 input is not supported"},
    // External entities are never fetched, so the reference stays unresolved.
    {"xroad/xxe.wsdl", "unresolved: &data;"},
    // Bytes are characters: ISO-8859-1 bytes inside a comment are not checked.
    {"derived-malformed/blz_service_latin1_bytes.wsdl", ""},
};

// ended is set only when END_DOCUMENT is reached; error, line and column are filled only when the
// parser throws, so a failed run keeps ended false.
struct Outcome {
    int startTags = 0;
    bool ended = false;
    std::string error;
    int line = 0;
    int column = 0;
};

Outcome parse(std::istream& in)
{
    XmlPullParser parser(in);
    parser.setFeature(XmlPullParser::FEATURE_PROCESS_NAMESPACES, true);
    Outcome outcome;
    try {
        for (int e = parser.next(); e != XmlPullParser::END_DOCUMENT; e = parser.next()) {
            // The comparison adds one for each START_TAG, so a well-formed file can be checked to
            // hold at least one element.
            outcome.startTags += e == XmlPullParser::START_TAG;
        }
        outcome.ended = true;
    } catch (const XmlPullParserException& e) {
        // Keeps only the text after the fixed exception prefix, so messages compare as bare text
        // such as "Unexpected EOF".
        outcome.error = e.description.substr(std::string("Xml Parser Exception : ").size());
        outcome.line = e.line;
        outcome.column = e.column;
    }
    return outcome;
}

// Every document also gives the same events, positions and errors whether the stream delivers
// it in blocks or one byte per read.
TEST(XmlPullParserCorpusTest, WellFormedDocumentsEndAndMalformedOnesFailWithAPosition)
{
    std::vector<CorpusFile> files = manifest();
    ASSERT_GT(files.size(), 100u);
    for (const auto& file : files) {
        ASSERT_TRUE(std::ifstream(kCorpus + file.path)) << file.path;
        const std::string data = testsupport::readBytes(kCorpus + file.path);
        // Separate streams are needed because each read consumes its stream: whole feeds the
        // block-wise trace, and block feeds parse.
        std::istringstream whole(data), block(data);
        OneByteStreamBuf buffer(data);
        std::istream oneByte(&buffer);
        // The full trace, with events, positions and errors, must match between block reads and
        // one-byte reads.
        EXPECT_EQ(PullParserTrace::trace(whole, true, true), PullParserTrace::trace(oneByte, true, true)) << file.path;
        Outcome outcome = parse(block);
        auto deliberate = kDeliberateOutcomes.find(file.path);
        if (deliberate != kDeliberateOutcomes.end()) {
            EXPECT_EQ(deliberate->second, outcome.error) << file.path;
            // An empty expected message means the file must parse to its end; any other message
            // means it must fail with exactly that text. For example, the Latin-1 file expects "",
            // so ended must be true.
            EXPECT_EQ(deliberate->second.empty(), outcome.ended) << file.path;
        } else if (file.wellFormed) {
            EXPECT_TRUE(outcome.ended) << file.path << ": " << outcome.error << " at " << outcome.line << ":"
                                       << outcome.column;
            EXPECT_GT(outcome.startTags, 0) << file.path;
        } else {
            EXPECT_FALSE(outcome.ended) << file.path;
            // A malformed file must fail somewhere with a real position; line and column start at
            // 1.
            EXPECT_GT(outcome.line, 0) << file.path;
            EXPECT_GT(outcome.column, 0) << file.path;
        }
    }
}

// Only the message and line are pinned here; the column is left to the general test.
TEST(XmlPullParserCorpusTest, MalformedDocumentsFailWhereExpected)
{
    struct Expected {
        const char* path;
        const char* error;
        int line;
    };
    const Expected cases[] = {
        {"derived-malformed/TrackService_v16_truncated.wsdl", "Unexpected EOF", 1102},
        {"savon/no_message_tag.xml", "PI must not start with xml", 2},
        {"xroad/invalid.wsdl", "text not allowed outside root element", 1},
    };
    for (const auto& c : cases) {
        // Binary mode hands the parser the file's bytes, line breaks included, without newline
        // translation.
        std::ifstream in(kCorpus + c.path, std::ios::binary);
        Outcome outcome = parse(in);
        EXPECT_EQ(c.error, outcome.error) << c.path;
        EXPECT_EQ(c.line, outcome.line) << c.path;
    }
}

} // namespace
