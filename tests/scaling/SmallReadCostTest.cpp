// SPDX-License-Identifier: Apache-2.0
// Reading a small message costs little: a client in flight reads an answer
// per call on one thread, and a server a request per call, so the work of
// one read of a tiny envelope (one int, or two) bounds their calls per
// second. Counted in a driver built without the sanitizers, the message
// waiting whole on a kept connection: the instructions of one read (its
// HTTP head and its envelope) under callgrind, and every block malloc,
// calloc or realloc handed out for it under memcheck.

#include "AddWsdl.h"
#include "GeneratorTestSupport.h"
#include "InstructionCount.h"

#include <cstdlib>

using namespace gentest;

namespace {

// "program answer|request n [counted]": reads the message n times on one
// kept connection (each written whole before its read), callgrind counting
// the reads where asked, after one read not counted (what a process does
// once); prints how many read to the values sent.
const char* const Driver = R"(
#include <sys/socket.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#define ENVELOPE(body) "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV=" \
	"\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns1=\"urn:t\"><SOAP-ENV:Body>" body "</SOAP-ENV:Body></SOAP-ENV:Envelope>"

int main(int argc, char **argv)
{
	static const char answer[] = ENVELOPE("<ns1:AddResponse><ns1:sum>5</ns1:sum></ns1:AddResponse>");
	static const char request[] = ENVELOPE("<ns1:Add><ns1:a>2</ns1:a><ns1:b>3</ns1:b></ns1:Add>");
	static demo_proto_packet_t pk;
	demo_proto_trans_t trans;
	char message[1024];
	int sides[2], i, n = argc > 2 ? atoi(argv[2]) : 1, asks = argc > 1 && strcmp(argv[1], "request") == 0, right = 0;

	if(asks)
		snprintf(message, sizeof(message), "POST /t HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nContent-Type: text/xml; charset=utf-8\r\n"
			"SOAPAction: \"\"\r\nContent-Length: %lu\r\n\r\n%s", (unsigned long)strlen(request), request);
	else
		snprintf(message, sizeof(message), "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: %lu\r\n\r\n%s",
			(unsigned long)strlen(answer), answer);
	if(socketpair(AF_UNIX, SOCK_STREAM, 0, sides) != 0)
		return 1;
	memset(&trans, 0, sizeof(trans));
	trans.socket = sides[0];
	if(!asks)
		strcpy(trans.url, "http://127.0.0.1:8080/t");
	for(i = 0; i <= n; i++){
		if(write(sides[1], message, strlen(message)) != (ssize_t)strlen(message))
			return 1;
		if(i > 0 && argc > 3)
			CALLGRIND_START_INSTRUMENTATION;
		if(demo_proto_readpacket(&trans, &pk, 30) != 0)
			return 1;
		if(i > 0 && argc > 3)
			CALLGRIND_STOP_INSTRUMENTATION;
		right += i > 0 && (asks ? pk.msg.AddIn.Add.a == 2 && pk.msg.AddIn.Add.b == 3 : pk.msg.AddOut.AddResponse.sum == 5);
		demo_free_proto_packet(&pk);
	}
	close(sides[0]);
	close(sides[1]);
	printf("%d\n", right);
	return 0;
}
)";

// The blocks memcheck saw handed out in the run of command (its "total heap usage"); 0 with a failure.
unsigned long heapBlocks(const std::string& command)
{
    const int status = std::system(("valgrind --tool=memcheck --log-file=memcheck.log " + command + " > work.log 2>&1").c_str());
    const std::string log = testsupport::readBytes("memcheck.log");
    const std::size_t at = log.find("total heap usage: ");
    if (status != 0 || at == std::string::npos) {
        ADD_FAILURE() << command << " under memcheck ended with " << status << ":\n" << log;
        return 0;
    }
    std::string count;
    for (std::size_t i = at + 18; i < log.size() && log[i] != ' '; ++i)
        if (log[i] != ',')
            count += log[i];
    return std::strtoul(count.c_str(), nullptr, 10);
}

class SmallReadCostTest : public GeneratorTest {
protected:
    bool buildDriver()
    {
        view(wsdltest::definitions(scaling::AddWsdl));
        testsupport::writeBytes("demo_api.h", emitHeader("demo", programPlatform()));
        testsupport::writeBytes("demo_api.c", emitSourceWithReaders() + Driver);
        testsupport::writeBytes("main.c", "#include \"demo_api.c\"\n");
        const bool built = buildProgram("main.c", "program", true, false) == 0;
        EXPECT_TRUE(built) << testsupport::readBytes("messages.txt");
        return built;
    }
};

struct ReadCap {
    const char* message;
    // instructions and blocks a read may cost (the library as the tests compile it, unoptimized): a
    // head's blank line and line ends sought byte by byte, the Content-Type asked again by a walk of
    // its own and the envelope's first tags glanced at byte by byte cost 41,700 an answer and 64,100
    // a request; a copy of each name and namespace allocated, the reader's arrays grown from none, the
    // envelope's first tags glanced at before the walk read them again and a request's head checked
    // once looked at and again once taken, 35,100 and 48,000 with 13 and 14 blocks; a packet's texts
    // sorted before it is emptied, the head walked once for its end and again for its Content-Type, the
    // XML declaration read pseudo-attribute by pseudo-attribute and the Envelope's version told anew
    // for each element above the message, 28,100 and 34,100
    std::uint64_t instructions;
    unsigned long blocks;
};

const ReadCap Caps[] = {
    {"answer", 26000, 2},
    {"request", 32200, 2},
};

TEST_F(SmallReadCostTest, ASmallMessageIsReadWithFewInstructionsAndBlocks)
{
    testsupport::ScopedWorkingFolder folder;
    if (!buildDriver())
        return;
    const int reads = 20;
    for (const ReadCap& cap : Caps) {
        const std::string program = std::string("./program ") + cap.message + " ";
        const std::uint64_t instructions = scaling::countedInstructions(program + std::to_string(reads) + " counted") / reads;
        EXPECT_EQ(testsupport::readBytes("work.log"), std::to_string(reads) + "\n") << cap.message;
        const unsigned long once = heapBlocks(program + "1"), more = heapBlocks(program + std::to_string(reads + 1));
        const unsigned long blocks = (more - once) / reads;
        EXPECT_LE(instructions, cap.instructions) << "one read of a small " << cap.message;
        EXPECT_LE(blocks, cap.blocks) << "one read of a small " << cap.message;
        std::printf("a small %s: %llu instructions and %lu blocks a read\n", cap.message,
                    static_cast<unsigned long long>(instructions), blocks);
    }
}

} // namespace
