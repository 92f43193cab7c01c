// SPDX-License-Identifier: Apache-2.0
// What a call in flight costs its thread does not grow with the connections
// its set holds: a call that starts behind others queued for its endpoint,
// and one handed the connection the call before it just read its answer
// on, find their place without a look at every connection. Counted in a
// driver built without the sanitizers against the generated server in its
// own process: the instructions the set's functions ran (callgrind
// collecting inside them alone, on the driver's thread) for the same calls
// over 4 and over 64 connections, each round of the loop waiting until
// every connection has its event, so that both move the same calls alike.

#include "GeneratorTestSupport.h"
#include "InstructionCount.h"

#include <cstdlib>
#include <sstream>
#include <vector>

using namespace gentest;

namespace {

// "program N CALLS": CALLS calls of Add over at most N connections, printing how many were answered
// right.
const char* const Driver = R"(#include "served_api.c"
#include "served_driver.h"
#include <poll.h>
#include <valgrind/callgrind.h>

static served_AddReply_msg_t sums[4096];

static int serve_add(served_served_t *served, const served_AddRequest_msg_t *in, served_AddReply_msg_t *out, served_soap_fault_msg_t *fault)
{
	(void)served;
	(void)fault;
	out->AddResponse.sum = in->Add.a + in->Add.b;
	return 0;
}

/* waits until every descriptor has its event (or none comes before the calls' deadline) */
static void wait_all(struct pollfd *fds, int count, int timeout)
{
	int ready;

	while((ready = poll(fds, (nfds_t)count, timeout)) > 0 && ready < count)
		usleep(200);
}

int main(int argc, char **argv)
{
	static served_service_t service;
	static tessaro_server_config_t config;
	static struct pollfd fds[64];
	served_client_t client;
	served_calls_t *calls;
	served_AddRequest_msg_t add;
	served_call_t *call;
	int connections = argc > 2 ? atoi(argv[1]) : 4, total = argc > 2 ? atoi(argv[2]) : 10, i, count, right = 0;

	service.Add = serve_add;
	start_served(&config, &service);
	served_client_init(&client, endpoint);
	served_client_set_proxy(&client, "");
	calls = served_calls_new(connections);
	memset(&add, 0, sizeof(add));
	CALLGRIND_START_INSTRUMENTATION;
	for(i = 0; i < total; i++){
		add.Add.a = i;
		add.Add.b = 1;
		if(served_Add_start(calls, &client, &add, &sums[i], NULL, &call) == 0)
			served_call_set_user(call, &sums[i]);
	}
	while(served_calls_in_flight(calls) > 0){
		count = served_calls_fds(calls, fds, 64);
		wait_all(fds, count, served_calls_poll_timeout(calls));
		served_calls_advance(calls, fds, count);
		while((call = served_calls_done(calls)) != NULL){
			served_AddReply_msg_t *sum = (served_AddReply_msg_t *)served_call_user(call);
			right += served_call_result(call) == 0 && sum->AddResponse.sum == (int)(sum - sums) + 1;
			served_call_free(call);
		}
	}
	CALLGRIND_STOP_INSTRUMENTATION;
	printf("answered %d\n", right);
	served_calls_free(calls);
	tessaro_server_free(server);
	return 0;
}
)";

// Each test in a folder of its own, the driver built there first (skipped without a C compiler).
class CallsInFlightWorkTest : public GeneratorTest {
protected:
    void SetUp() override
    {
        if (!canBuildPrograms())
            GTEST_SKIP() << "no C compiler";
        viewLocation(KELVANE_HOST_SOURCE_DIR "/tests/generator/emit/data/server/served.wsdl");
        for (const auto& [file, text] : emitLibrary("served"))
            testsupport::writeBytes(file, text);
        testsupport::writeBytes("served_driver.h",
                                testsupport::readBytes(KELVANE_HOST_SOURCE_DIR "/tests/generator/emit/data/server/served_driver.h"));
        testsupport::writeBytes("main.c", Driver);
        ASSERT_EQ(buildProgram("main.c", "program", true, false), 0) << testsupport::readBytes("messages.txt");
    }

    testsupport::ScopedWorkingFolder folder_;
};

// The instructions the functions named ran on the driver's thread while calls went over connections.
std::uint64_t callsWork(const std::string& functions, int connections, int calls)
{
    std::string toggles;
    for (std::size_t at = 0, end; at < functions.size(); at = end + 1) {
        end = functions.find(' ', at);
        end = end == std::string::npos ? functions.size() : end;
        toggles += " --toggle-collect=" + functions.substr(at, end - at);
    }
    const std::uint64_t work = scaling::countedInstructions("--collect-atstart=no" + toggles + " ./program " + std::to_string(connections) +
                                                            " " + std::to_string(calls));
    EXPECT_EQ(testsupport::readBytes("work.log"), "answered " + std::to_string(calls) + "\n");
    return work;
}

// The instructions the functions named ran, each with what it called, inside the set's loop
// (tessaro_calls_advance) on the driver's thread, as callgrind's record of the run has them.
std::uint64_t workInTheLoop(const std::vector<std::string>& functions, int connections, int calls)
{
    const std::string run = "valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no --toggle-collect=tessaro_calls_advance "
                            "--callgrind-out-file=loop.out --log-file=callgrind.log ./program " +
                            std::to_string(connections) + " " + std::to_string(calls) + " > work.log 2>&1";
    if (std::system(run.c_str()) != 0 ||
        std::system("callgrind_annotate --inclusive=yes --threshold=100 loop.out > loop.txt 2>&1") != 0) {
        ADD_FAILURE() << run << ":\n" << testsupport::readBytes("callgrind.log");
        return 0;
    }
    EXPECT_EQ(testsupport::readBytes("work.log"), "answered " + std::to_string(calls) + "\n");
    // a function's line: "  1,234 ( 5.6%)  file:malloc [library]"
    std::istringstream lines(testsupport::readBytes("loop.txt"));
    std::uint64_t work = 0;
    for (std::string line; std::getline(lines, line);) {
        bool named = false;
        for (const std::string& function : functions)
            named = named || line.find(":" + function + " [") != std::string::npos;
        if (!named)
            continue;
        std::string digits;
        for (char c : line.substr(0, line.find('(')))
            if (c >= '0' && c <= '9')
                digits += c;
        work += digits.empty() ? 0 : std::stoull(digits);
    }
    return work;
}

// The instructions malloc and free ran inside the set's loop.
std::uint64_t heapWorkInTheLoop(int connections, int calls)
{
    const std::uint64_t work = workInTheLoop({"malloc", "free"}, connections, calls);
    EXPECT_GT(work, 0u) << "no malloc or free in callgrind's record:\n" << testsupport::readBytes("loop.txt");
    return work;
}

// The calls' start and their loop's advances.
const char* const CallsFunctions = "tessaro_operation_start tessaro_calls_advance";

TEST_F(CallsInFlightWorkTest, ACallCostsNoMoreWithManyConnections)
{
    const int calls = 1000;
    const std::uint64_t few = callsWork(CallsFunctions, 4, calls), many = callsWork(CallsFunctions, 64, calls);
    if (few == 0 || many == 0)
        return;
    std::printf("a call in flight: %llu instructions over 4 connections, %llu over 64\n", static_cast<unsigned long long>(few / calls),
                static_cast<unsigned long long>(many / calls));
    // a look at every connection for each call took some 9,000 instructions more a call over 64 (1.12 times)
    EXPECT_LE(static_cast<double>(many), 1.04 * static_cast<double>(few));
}

// The request line's target (its path, or through a proxy the whole address) is worked out once for
// the calls started from the same settings, not again as each call's request is encoded.
TEST_F(CallsInFlightWorkTest, TheRequestLineIsWorkedOutOnceForCallsOfTheSameSettings)
{
    const int calls = 200;
    const std::uint64_t work = callsWork("tessaro_request_target", 4, calls);
    std::printf("working out the request line: %llu instructions for %d calls\n", static_cast<unsigned long long>(work), calls);
    // the first calls' own (each some 600 instructions) and none after; once every call's took 240,000
    EXPECT_LE(work, 20000u);
}

// A call's request, built for each send, is emptied as a packet to be read into is, its texts only
// ended at their start, rather than cleared whole.
TEST_F(CallsInFlightWorkTest, ARequestIsEmptiedNotClearedWhole)
{
    const int calls = 200;
    const std::uint64_t work = callsWork("tessaro_packet_request", 4, calls);
    std::printf("building the requests: %llu instructions a call\n", static_cast<unsigned long long>(work / calls));
    // cleared whole but for the addressing texts, some 3,750
    EXPECT_LE(work / calls, 2500u);
}

// A call started from the settings the set's last call started with is compared with them where the
// caller's client lies, not copied whole into a client of its own first: that one is made from the
// settings once the call is moved on. Its challenges' texts, nearly half the record and none until a
// challenge came, are compared only where either holds one, and only the call's record is cleared.
TEST_F(CallsInFlightWorkTest, StartingACallCopiesNoClientRecord)
{
    const int calls = 1000;
    const std::uint64_t work = callsWork("tessaro_operation_start", 4, calls);
    std::printf("starting a call: %llu instructions\n", static_cast<unsigned long long>(work / calls));
    // with the client's record (some 6.7 KB) copied into a client of the call's own, then compared, some 3,000;
    // compared whole but for what a call sets anew, the call's block cleared whole, some 1,880
    EXPECT_LE(work / calls, 1800u);
}

// The classes of a start tag's attributes are found once: a namespace declaration is told by its name
// alone, so that those found as the tag's names were met hold once its declarations are made, and only
// the tag's other attributes are classed again under them. An answer's Envelope declares its namespaces.
TEST_F(CallsInFlightWorkTest, AnEnvelopesDeclarationsAreClassedOnce)
{
    const int calls = 200;
    const std::uint64_t work = callsWork("tessaro_sax_attribute_class_found", 4, calls);
    std::printf("classing the answers' attributes: %llu instructions a call\n", static_cast<unsigned long long>(work / calls));
    // classed again as each declaration before them was made and again after the last, some 2,000
    EXPECT_LE(work / calls, 1000u);
}

// What taking an answer costs the set's thread, a call's share: its head checked once as its bytes come,
// the field lines walked once for their form and their framing together, each byte of a name classed by
// a look-up, and not walked again when it is decoded; the room it was read in going back to the set for
// the next answer, not to the heap; and the Envelope's declarations taken from where their values lie.
TEST_F(CallsInFlightWorkTest, TakingAnAnswerCostsLittle)
{
    const int calls = 200;
    const struct {
        const char* what;
        std::uint64_t (*count)(int calls);
        std::uint64_t most;
    } rows[] = {
        // its lines walked for their form and again for their framing, a name's bytes classed by ranges: some 3,830
        {"framing the answers", [](int n) { return callsWork("tessaro_http_answer_whole", 4, n); }, 3300},
        // a block taken for each answer's room in the loop and freed by the reader: some 590
        {"the heap's work in the calls' loop", [](int n) { return heapWorkInTheLoop(4, n); }, 300},
        // the members found for names told held by a bit each as the message's struct starts, rather
        // than their 1.3 KB cleared: some 340
        {"starting the answer's struct", [](int n) { return callsWork("tessaro_sax_struct", 4, n); }, 250},
        // the head walked again by the decoding for where it ends and its Content-Type: some 590
        {"walking the heads again", [](int n) { return workInTheLoop({"tessaro_http_head_field"}, 4, n); }, 50},
        // an answer's four start tags, the Envelope's declarations' values copied for the tag and
        // searched for tabs and line feeds before they were measured and copied again: some 9,570
        // (8,460 taken from where they lie)
        {"handing over the answers' start tags", [](int n) { return workInTheLoop({"tessaro_sax_run_open"}, 4, n); }, 9000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::uint64_t work = row.count(calls);
        std::printf("%s: %llu instructions a call\n", row.what, static_cast<unsigned long long>(work / calls));
        EXPECT_LE(work / calls, row.most);
    }
}

} // namespace
