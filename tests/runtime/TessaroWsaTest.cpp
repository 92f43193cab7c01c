// SPDX-License-Identifier: Apache-2.0
// WS-Addressing as the support library reads and writes it for any project: each project hands over
// its own values, of its own bound, through a view, so what is refused as too long is what passes
// that bound, and an answer is checked against the request whatever the service.

#include <gtest/gtest.h>

#include "tessaro_wsa.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The two WS-Addressing namespaces, bound to a: and b: in readEntries.
const std::string Wsa10 = "http://www.w3.org/2005/08/addressing";
const std::string Wsa04 = "http://schemas.xmlsoap.org/ws/2004/08/addressing";

// A packet's addressing of values of 8 bytes, as a project whose bound is 7 holds it.
struct SmallWsa {
    // The addressing version, as the reader records it and as the writer writes with it.
    int version = 0;
    // One row of eight bytes per field, enough for seven bytes and a terminator.
    char values[TESSARO_WSA_FIELDS][8] = {};
    // The view points into this object's own storage, so it is good only while the object lives,
    // and reads through it change the values here.
    tessaro_wsa_view_t view()
    {
        tessaro_wsa_view_t v;
        v.version = &version;
        for (int i = 0; i < TESSARO_WSA_FIELDS; ++i)
            v.values[i] = values[i];
        // Each field's room is 8, and the reader refuses a value longer than one byte less, 7.
        v.size = sizeof(values[0]);
        return v;
    }
};

// Each header entry of the document's first element read in turn; the result of the last one read.
struct ReadOutcome {
    // Nonzero when the last entry read was addressing.
    int addressing = 0;
    // 0 until an entry is refused; the read loop stops at the first nonzero value.
    int result = 0;
    std::string why;
    // The fault code named with a refusal, empty when there is none.
    std::string fault;
};

ReadOutcome readEntries(const std::string& headers, SmallWsa& wsa)
{
    // a: and b: bind the two addressing namespaces, so a row can mix them.
    const std::string text = "<h xmlns:a=\"" + Wsa10 + "\" xmlns:b=\"" + Wsa04 + "\">" + headers + "</h>";
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
    ReadOutcome outcome;
    char why[256] = "";
    // Entries are read in document order until one is refused, and the last one read gives
    // addressing and fault.
    for (xmlNodePtr entry = xmlDocGetRootElement(doc)->children; entry != nullptr && outcome.result == 0; entry = entry->next) {
        const char* fault = nullptr;
        // A fresh view is made each time over the same storage, so what an earlier entry stored is
        // seen by the next one; that is how a second To is found.
        const tessaro_wsa_view_t view = wsa.view();
        // The return value tells whether the entry is addressing, and the result is set through
        // its pointer.
        outcome.addressing = tessaro_wsa_read(&view, entry, why, sizeof(why), &fault, &outcome.result);
        outcome.fault = fault != nullptr ? fault : "";
    }
    // why is copied once after the loop, so it holds any message written along the way.
    outcome.why = why;
    xmlFreeDoc(doc);
    return outcome;
}

TEST(TessaroWsaTest, EntriesAreReadWithinTheProjectsBound)
{
    // " 1234567 " loses its blanks and fills the seven bytes, while "12345678" is eight bytes and
    // stores nothing. A second To keeps the first, "x". A RelatesTo other than the reply relation,
    // and a From, are understood yet store nothing, and an unqualified Action is not addressing at
    // all.
    const struct {
        const char* name;
        std::string headers;
        int addressing, result;
        const char* why;
        const char* fault;
        int field;  // the value kept, checked against kept
        const char* kept;
    } cases[] = {
        {"a value of the bound's length is kept without its blanks", "<a:Action> 1234567 </a:Action>", 1, 0, "", "",
         TESSARO_WSA_ACTION, "1234567"},
        {"one byte past the bound names the bound", "<a:Action>12345678</a:Action>", 1, -1,
         "the WS-Addressing header Action is longer than 7 bytes", "SOAP-ENV:Client", TESSARO_WSA_ACTION, ""},
        {"an endpoint reference keeps its Address", "<a:ReplyTo><a:Address>r</a:Address></a:ReplyTo>", 1, 0, "", "",
         TESSARO_WSA_REPLY_TO, "r"},
        {"an endpoint reference without an Address", "<a:FaultTo><a:Other>r</a:Other></a:FaultTo>", 1, -1,
         "the WS-Addressing header FaultTo has no Address", "SOAP-ENV:Client", TESSARO_WSA_FAULT_TO, ""},
        {"a header twice", "<a:To>x</a:To><a:To>y</a:To>", 1, -1, "the WS-Addressing header To comes twice",
         "wsa:InvalidAddressingHeader", TESSARO_WSA_TO, "x"},
        {"two namespaces", "<a:To>x</a:To><b:MessageID>m</b:MessageID>", 1, -1,
         "WS-Addressing headers of two namespaces (the MessageID header's is another)", "SOAP-ENV:Client", TESSARO_WSA_MESSAGE_ID, ""},
        {"a relation other than a reply is understood and passed over",
         "<a:RelatesTo RelationshipType=\"urn:other\">m</a:RelatesTo>", 1, 0, "", "", TESSARO_WSA_RELATES_TO, ""},
        {"a reply's relation is kept", "<a:RelatesTo RelationshipType=\"" + Wsa10 + "/reply\">m</a:RelatesTo>", 1, 0, "", "",
         TESSARO_WSA_RELATES_TO, "m"},
        {"another property is understood and passed over", "<a:From><a:Address>f</a:Address></a:From>", 1, 0, "", "",
         TESSARO_WSA_ACTION, ""},
        {"an entry of no addressing namespace is not addressing", "<Action>x</Action>", 0, 0, "", "", TESSARO_WSA_ACTION, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmallWsa wsa;
        const ReadOutcome outcome = readEntries(c.headers, wsa);
        EXPECT_EQ(outcome.addressing, c.addressing);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.why, c.why);
        EXPECT_EQ(outcome.fault, c.fault);
        // Only the named field is checked; for rows that store nothing it stays empty.
        EXPECT_STREQ(wsa.values[c.field], c.kept);
    }
}

TEST(TessaroWsaTest, AnAnswerIsCheckedAgainstItsRequest)
{
    // asked is the request's addressing version (0 for none), plain marks an answer without an
    // envelope and fault a fault answer, and the request's MessageID is urn:id in every case. A
    // fault need not carry the response's Action but must still relate to the request, and a null
    // action leaves the Action unchecked.
    const struct {
        const char* name;
        int asked, plain, fault;
        const char* relatesTo;
        const char* gotAction;
        const char* action;
        const char* why;  // nullptr: it passes
    } cases[] = {
        {"a request without addressing takes any answer", 0, 0, 0, "x", "y", "urn:out", nullptr},
        {"an HTTP answer without an envelope", TESSARO_WSA_1_0, 1, 0, "x", "", "urn:out", nullptr},
        {"the answer that relates and acts as asked", TESSARO_WSA_1_0, 0, 0, "urn:id", "urn:out", "urn:out", nullptr},
        {"an answer relating to another message", TESSARO_WSA_1_0, 0, 0, "urn:other", "urn:out", "urn:out",
         "the answer relates to urn:other, not to the request's MessageID urn:id"},
        {"a fault with any Action", TESSARO_WSA_1_0, 0, 1, "urn:id", "urn:fault", "urn:out", nullptr},
        {"a fault relating to another message", TESSARO_WSA_1_0, 0, 1, "urn:other", "", "urn:out",
         "the answer relates to urn:other, not to the request's MessageID urn:id"},
        {"an operation without a response's Action", TESSARO_WSA_2004, 0, 0, "", "", nullptr, nullptr},
        {"no Action", TESSARO_WSA_1_0, 0, 0, "urn:id", "", "urn:out",
         "the answer carries no WS-Addressing Action (the response's is urn:out)"},
        {"another Action", TESSARO_WSA_1_0, 0, 0, "urn:id", "urn:in", "urn:out", "the answer's Action is urn:in, the response's is urn:out"},
        {"no RelatesTo", TESSARO_WSA_1_0, 0, 0, "", "urn:out", "urn:out", "the answer carries no RelatesTo for the request's MessageID urn:id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char why[256] = "";
        // Returns 0 or -1, and writes why only when it refuses.
        const int result = tessaro_wsa_answered(c.asked, "urn:id", c.relatesTo, c.gotAction, c.plain, c.fault, c.action, why, sizeof(why));
        EXPECT_EQ(result, c.why == nullptr ? 0 : -1);
        // why stays empty when the answer passes.
        EXPECT_EQ(std::string(why), c.why == nullptr ? "" : c.why);
    }
}

TEST(TessaroWsaTest, TheHeadersGoFirstInTheEnvelopesHeader)
{
    const struct {
        const char* name;
        std::string envelope;
        std::string addressed;
    } cases[] = {
        {"a Header made", "<SOAP-ENV:Envelope x=\"1\"><SOAP-ENV:Body/></SOAP-ENV:Envelope>",
         "<SOAP-ENV:Envelope x=\"1\" xmlns:wsa=\"" + Wsa04 +
             "\"><SOAP-ENV:Header><wsa:Action>a&amp;b</wsa:Action><wsa:ReplyTo><wsa:Address>r</wsa:Address></wsa:ReplyTo>"
             "</SOAP-ENV:Header><SOAP-ENV:Body/></SOAP-ENV:Envelope>"},
        {"the Header there taken", "<SOAP-ENV:Envelope><SOAP-ENV:Header><h/></SOAP-ENV:Header></SOAP-ENV:Envelope>",
         "<SOAP-ENV:Envelope xmlns:wsa=\"" + Wsa04 +
             "\"><SOAP-ENV:Header><wsa:Action>a&amp;b</wsa:Action><wsa:ReplyTo><wsa:Address>r</wsa:Address></wsa:ReplyTo><h/>"
             "</SOAP-ENV:Header></SOAP-ENV:Envelope>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmallWsa wsa;
        // The 2004 namespace is asked for, so the entries are written with it, and "a&b" must come
        // out escaped as a&amp;b.
        wsa.version = TESSARO_WSA_2004;
        std::strcpy(wsa.values[TESSARO_WSA_ACTION], "a&b");
        std::strcpy(wsa.values[TESSARO_WSA_REPLY_TO], "r");
        // A lead before the envelope, which must be kept as it is.
        const std::string head = "--part\r\n";
        // A 16-byte block, smaller than the text, so the cursor must grow it; the test frees
        // body.block at the end because growing may move the block.
        char* block = static_cast<char*>(std::malloc(16));
        tessaro_cursor_t body;
        tessaro_cursor_init(&body, block, 16);
        body.block = block;
        ASSERT_EQ(tessaro_strcat(&body, (head + c.envelope).c_str()), 0);
        const tessaro_wsa_view_t view = wsa.view();
        // The envelope starts after the lead. Its start tag gains xmlns:wsa after its own
        // attributes, a Header is made before the Body when none exists, and the entries go ahead
        // of any header already there.
        ASSERT_EQ(tessaro_wsa_address_body(&view, &body, body.block + head.size()), 0);
        EXPECT_EQ(std::string(body.block), head + c.addressed);
        std::free(body.block);
    }
}

// A request served is refused with the fault its addressing deserves, the first that applies, and
// taken when it deserves none.
TEST(TessaroWsaTest, ARequestServedIsRefusedWithTheFirstFaultThatApplies)
{
    // The anonymous address of the newer namespace, which counts as answering on the same
    // connection.
    const std::string anonymous = Wsa10 + "/anonymous";
    // When both are missing, Action is named before MessageID. A MessageID is wanted only when
    // addressing is required and a response is due. The Action must equal any HTTP action and be
    // the input, the soapAction or the default pattern's Action (any Action when no input is
    // known), and ReplyTo must be anonymous. With version 0, the fault takes the required version.
    const struct {
        const char* name;
        int version, required;
        const char *action, *messageId, *replyTo, *httpAction, *input;
        int responseDue;
        const char* fault;  // nullptr: taken
        int faultVersion;
        const char* why;
    } cases[] = {
        {"no addressing asked or given", 0, 0, "", "", "", "x", "in", 1, nullptr, 0, ""},
        {"required and missing", 0, TESSARO_WSA_2004, "", "", "", "", "in", 1, "MessageAddressingHeaderRequired", TESSARO_WSA_2004,
         "A required header representing a Message Addressing Property is not present: Action"},
        {"no MessageID where a response is due", TESSARO_WSA_1_0, TESSARO_WSA_1_0, "in", "", "", "", "in", 1,
         "MessageAddressingHeaderRequired", TESSARO_WSA_1_0,
         "A required header representing a Message Addressing Property is not present: MessageID"},
        {"no MessageID for a one-way request", TESSARO_WSA_1_0, TESSARO_WSA_1_0, "in", "", "", "", "in", 0, nullptr, 0, ""},
        {"no MessageID where addressing is not required", TESSARO_WSA_1_0, 0, "in", "", "", "", "in", 1, nullptr, 0, ""},
        {"the HTTP action differs", TESSARO_WSA_1_0, 0, "in", "m", "", "other", "in", 1, "ActionMismatch", TESSARO_WSA_1_0,
         "The action other of the HTTP request is not the WS-Addressing Action in"},
        {"another operation's Action", TESSARO_WSA_1_0, 0, "out", "m", "", "", "in", 1, "ActionNotSupported", TESSARO_WSA_1_0,
         "The action out cannot be processed at the receiver: the message's operation takes in"},
        {"the soapAction is taken", TESSARO_WSA_1_0, 0, "urn:soap", "m", "", "urn:soap", "in", 1, nullptr, 0, ""},
        {"the default pattern's is taken", TESSARO_WSA_1_0, 0, "urn:default", "m", "", "", "in", 1, nullptr, 0, ""},
        {"a kind no operation takes has any Action", TESSARO_WSA_1_0, 0, "any", "m", "", "", nullptr, 1, nullptr, 0, ""},
        {"an answer asked elsewhere", TESSARO_WSA_1_0, 0, "in", "m", "http://elsewhere/", "", "in", 1, "OnlyAnonymousAddressSupported",
         TESSARO_WSA_1_0, "This endpoint answers only on the connection the request came on (an anonymous ReplyTo and FaultTo)"},
        {"an anonymous ReplyTo", TESSARO_WSA_1_0, 0, "in", "m", anonymous.c_str(), "", "in", 1, nullptr, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tessaro_wsa_served_t served;
        served.version = c.version;
        served.required = c.required;
        served.action = c.action;
        served.message_id = c.messageId;
        served.reply_to = c.replyTo;
        served.fault_to = "";
        served.http_action = c.httpAction;
        served.input = c.input;
        // The soapAction and default pattern Actions exist only for rows with an input, "urn:soap"
        // and "urn:default", which two rows send.
        served.soap_action = c.input != nullptr ? "urn:soap" : nullptr;
        served.default_input = c.input != nullptr ? "urn:default" : nullptr;
        served.response_due = c.responseDue;
        char why[1024] = "";
        int version = -1;
        // Returns the fault's name, or null when the request is taken; version and why are written
        // for a refusal.
        const char* fault = tessaro_wsa_refusal(&served, &version, why, sizeof(why));
        EXPECT_STREQ(fault, c.fault);
        // When the request is taken, version and why are not checked.
        if (c.fault == nullptr)
            continue;
        EXPECT_EQ(version, c.faultVersion);
        EXPECT_STREQ(why, c.why);
    }
    // the Actions a fault's string names are cut so that both fit its 1,024 bytes
    const std::string longAction(600, 'a');
    // Fields in declaration order: an Action of 600 'a' that is not the input "in", MessageID "m",
    // empty addresses and HTTP action, empty soapAction and default pattern Action, and a response
    // due.
    tessaro_wsa_served_t served = {TESSARO_WSA_1_0, 0, longAction.c_str(), "m", "", "", "", "in", "", "", 1};
    char why[1024];
    int version = 0;
    EXPECT_STREQ(tessaro_wsa_refusal(&served, &version, why, sizeof(why)), "ActionNotSupported");
    // The Action is cut to 400 bytes, which keeps the message within the 1,024 given.
    EXPECT_EQ(std::string(why), "The action " + std::string(400, 'a') + " cannot be processed at the receiver: the message's operation takes in");
}

TEST(TessaroWsaTest, AnHttpActionIsTakenWithoutItsQuotesBlanksOrFollowingParameters)
{
    const struct {
        const char* value;
        const char* action;
    } cases[] = {
        {"\"urn:a\"", "urn:a"}, {"  \"urn:a\"  ", "urn:a"}, {"urn:a;charset=utf-8", "urn:a"}, {"\"urn:a\";x=1", "urn:a"},
        {"urn:a  ", "urn:a"},   {"\"\"", ""},              {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Starts as "?" so an empty result shows the action was written, even when it is empty.
        char action[64] = "?";
        tessaro_wsa_http_action(c.value, action, sizeof(action));
        EXPECT_STREQ(action, c.action);
    }
    char small[4];
    // A room of four takes three bytes and the terminator, so "urn:abc" becomes "urn".
    tessaro_wsa_http_action("urn:abc", small, sizeof(small));
    EXPECT_STREQ(small, "urn");
}

} // namespace
