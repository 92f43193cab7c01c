// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/CallsInFlight.h"

#include "generator/emit/EmitContext.h"
#include "generator/emit/Fragments.h"
#include "generator/emit/TextBuffer.h"

namespace {

// These are the set's and its calls' declarations as one fixed text. The descriptor type is
// WSAPOLLFD on Windows and struct pollfd elsewhere, so the loop shown in its comment compiles on
// both. The phase numbers are not in the order a call goes through them: TUNNELLING (8) and
// HANDSHAKING (9) come after DONE (7) though they happen before it, so only an equality test
// against KVPROJ_CALL_DONE marks a finished call. The text ends on the comment introducing each
// operation's start function, so those declarations must follow it directly.
const char* const Declarations = R"(////////////////////////////////////////////////////////////////////////////
//calls in flight: many calls at once from one thread, none of them blocking it. Each operation's
//kvproj_<operation>_start starts a call in a set and returns at once with its handle; the caller's
//loop waits on the descriptors the set names (poll, epoll or select; WSAPoll on Windows), hands the
//events back to kvproj_calls_advance, and takes each call that is done from kvproj_calls_done: its
//result is the blocking call's (0, KVPROJ_FAULT or a KVPROJ_ERR_ code, *out and *fault filled as
//that call fills them), kvproj_call_error_detail says why it failed. A call ends by its deadline
//(the client's time-out unless kvproj_call_set_deadline moves it) whatever its phase, or by
//kvproj_call_cancel (KVPROJ_ERR_CANCELLED). A set keeps the connections the server keeps open and
//sends the next call to the same endpoint on them; at most per_endpoint connections go to one
//endpoint, the calls beyond wait their turn. A loop of one's own:
//	while(kvproj_calls_in_flight(calls) > 0){
//		count = kvproj_calls_fds(calls, fds, room);
//		poll(fds, count, kvproj_calls_poll_timeout(calls));
//		kvproj_calls_advance(calls, fds, count);
//		while((call = kvproj_calls_done(calls)) != NULL)
//			... kvproj_call_result(call) ...; kvproj_call_free(call);
//	}
//or kvproj_calls_run(calls) runs them all to their end. A server's operation function may start calls
//in a set of its own and run it: its worker waits for them as for one blocking call; or it may defer
//its answer until they are done (kvproj_served_defer), its worker serving others meanwhile.
//A set and its calls belong to one thread. Calls in flight answer a service's and a proxy's
//challenges, send and read MTOM and WS-Security as blocking calls do (the client's keys and trust,
//which a call only points to, stay loaded until its calls are done), and speak https as they do, its
//tunnel through a proxy and TLS's handshake made as the loop waits too. A host name is looked up on a
//thread of its own, the call waiting on a descriptor of the lookup's meanwhile.
#ifdef _WIN32
typedef WSAPOLLFD kvproj_pollfd_t;
#else
#include <poll.h>
typedef struct pollfd kvproj_pollfd_t;
#endif
typedef struct kvproj_calls_t kvproj_calls_t;
typedef struct kvproj_call_t kvproj_call_t;
//a call's phase (kvproj_call_phase)
#define KVPROJ_CALL_QUEUED	1//waiting for a connection to its endpoint
#define KVPROJ_CALL_RESOLVING	2//its endpoint's (or its proxy's) name is being looked up
#define KVPROJ_CALL_CONNECTING	3
#define KVPROJ_CALL_SENDING	4
#define KVPROJ_CALL_WAITING	5//sent, no byte of the answer yet
#define KVPROJ_CALL_READING	6
#define KVPROJ_CALL_DONE	7
#define KVPROJ_CALL_TUNNELLING	8//https through a proxy: its tunnel to the endpoint is being asked for
#define KVPROJ_CALL_HANDSHAKING	9//https: TLS's handshake
#define KVPROJ_CALLS_PER_ENDPOINT	8//the connections to one endpoint when kvproj_calls_new is given 0
//a set of calls (NULL: no memory); per_endpoint: the most connections to one endpoint (0: the default)
_declspec(dllexport) kvproj_calls_t * WINAPI kvproj_calls_new(int per_endpoint);
//cancels the calls in flight, frees every call not taken from it (kvproj_calls_done) and closes the connections
_declspec(dllexport) void WINAPI kvproj_calls_free(kvproj_calls_t *calls);
//the calls started and not yet done
_declspec(dllexport) int WINAPI kvproj_calls_in_flight(const kvproj_calls_t *calls);
//the descriptors the calls wait on, each with its events, into fds (room of them, at most one per
//call in flight): how many
_declspec(dllexport) int WINAPI kvproj_calls_fds(kvproj_calls_t *calls, kvproj_pollfd_t *fds, int room);
//milliseconds until the nearest deadline (poll's time-out): -1 when no call has one
_declspec(dllexport) int WINAPI kvproj_calls_poll_timeout(const kvproj_calls_t *calls);
//moves the calls on: fds as kvproj_calls_fds filled them, revents as the wait set them (NULL, 0: only
//the deadlines are looked at). How many calls are still in flight
_declspec(dllexport) int WINAPI kvproj_calls_advance(kvproj_calls_t *calls, const kvproj_pollfd_t *fds, int count);
//the next call done (in the order they ended), now the caller's to free; NULL when none is
_declspec(dllexport) kvproj_call_t * WINAPI kvproj_calls_done(kvproj_calls_t *calls);
//waits and advances until no call is in flight: 0, or KVPROJ_ERR_MEMORY
_declspec(dllexport) int WINAPI kvproj_calls_run(kvproj_calls_t *calls);
//ends a call in flight with KVPROJ_ERR_CANCELLED (its connection closed); a call done stays as it is
_declspec(dllexport) void WINAPI kvproj_call_cancel(kvproj_call_t *call);
//frees a call (one in flight is cancelled first); *out stays the caller's (kvproj_free_<operation>)
_declspec(dllexport) void WINAPI kvproj_call_free(kvproj_call_t *call);
//the clock reading (tessaro_clock_usec) by which the call ends; 0: never
_declspec(dllexport) void WINAPI kvproj_call_set_deadline(kvproj_call_t *call, tessaro_usec_t at);
_declspec(dllexport) void WINAPI kvproj_call_set_user(kvproj_call_t *call, void *user);
_declspec(dllexport) void * WINAPI kvproj_call_user(const kvproj_call_t *call);
_declspec(dllexport) int WINAPI kvproj_call_phase(const kvproj_call_t *call);
//a call done: its result; KVPROJ_ERR_ARGUMENT for one in flight
_declspec(dllexport) int WINAPI kvproj_call_result(const kvproj_call_t *call);
_declspec(dllexport) const char * WINAPI kvproj_call_error_detail(const kvproj_call_t *call);
//after KVPROJ_ERR_HTTP or KVPROJ_ERR_AUTH: the answer's HTTP status
_declspec(dllexport) int WINAPI kvproj_call_http_status(const kvproj_call_t *call);
//a set's functions for a server's deferred answer that waits on its calls (kvproj_served_defer)
_declspec(dllexport) const tessaro_server_waits_t * WINAPI kvproj_calls_waits(void);
//each operation's start (below) takes the client's endpoint and settings as they are then (the client
//stays the caller's), and encodes in at once; out and fault (NULL: none) must stay until the call is
//done. 0 with *call, which may be done at once (a request that could not be built or encoded), or
//KVPROJ_ERR_ARGUMENT or KVPROJ_ERR_MEMORY with nothing started (the client's detail says why)
)";

} // namespace

// Writes the two results that only calls in flight give, as fixed negative codes kept apart from
// the client transport's -20 to -26 and from the calls' own codes counting down from -1.
// kvproj_call_cancel is what ends a call with the first of them.
void writeCallsInFlightErrors(const CEmitContext& context, CTextBuffer& header)
{
    // The value stands in parentheses so the macro stays one negative number wherever it expands.
    // Without them, x-<PROJ>_ERR_CANCELLED would read as x--50, a decrement.
    header.line("#define ", context.projUpper(), "_ERR_CANCELLED\t(-50)");
    // Written with the other code whether or not the service has calls, so every header's table of
    // results can name both codes.
    header.line("#define ", context.projUpper(), "_ERR_UNSUPPORTED\t(-51)");
}

// Unlike the CMake template, nothing is searched or replaced here. The text, kvproj spelling
// included, is handed as it stands to writeProjectText together with the emit context.
void writeCallsInFlightDeclarations(const CEmitContext& context, CTextBuffer& header)
{
    // The whole block goes out in one piece, so its leading comment, the typedefs, the phase
    // constants and the functions keep the order in which they reference one another.
    writeProjectText(context, Declarations, header);
}
