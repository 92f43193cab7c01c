// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/ServerDispatch.h"

#include "generator/emit/Mtom.h"
#include "generator/emit/Fragments.h"
#include "generator/emit/TextBuffer.h"
#include "generator/emit/UriPrefixes.h"
#include "generator/emit/WsAddressing.h"
#include "generator/emit/WsSecurity.h"
#include "generator/emit/EmitContext.h"
#include "generator/model/DefaultActions.h"
#include "generator/model/Identifier.h"
#include "generator/model/NameForms.h"
#include "generator/model/OperationWalk.h"

#include <vector>

namespace {

// Calls visit(port type, operation, request key, request struct) with each operation served, in walk order: the
// first bound operation of each request kind.
template <class Visit>
void forEachServed(const CEmitContext& context, Visit visit)
{
    // The request kinds served already, by key index.
    std::vector<bool> taken(context.keys().keys().size());
    // Each bound operation is tried in turn and the first to claim a request kind keeps it: if two
    // operations both have a first key of index 3, only the earlier in walk order is visited.
    forEachBoundOperation(context.view(), [&](const CViewPortType& portType, const CViewOperation& operation) {
        // Only the front of this key list decides the kind; any further keys the operation has are
        // not marked taken.
        const CKeysOfUse requests = context.keys().keysOf(operation, 0);
        const CStructDef* request = context.layout().structOf(operation.input);
        // Skipped when there is no input message, no key or no laid-out struct, so visit always
        // gets a non-null key and struct; the taken test comes last so front() is only read once
        // requests is known non-empty.
        if (operation.input == nullptr || requests.empty() || request == nullptr || taken[requests.front()->index])
            return;
        // Marked here, so each key index reaches visit at most once per walk.
        taken[requests.front()->index] = true;
        visit(portType, operation, requests.front(), request);
    });
}

} // namespace

// Walks the served operations twice over the same context: the first pass only counts, the second
// fills, so both passes must see the same operations for the reservation to fit exactly.
std::vector<CServedOperation> servedOperations(const CEmitContext& context)
{
    // Counted first, so that the list takes its own size: a service bound
    // twice (SOAP 1.1 and 1.2) serves half its bound operations, and the list
    // stays while the files are written.
    std::size_t count = 0;
    forEachServed(context, [&count](const CViewPortType&, const CViewOperation&, const CMessageKey*, const CStructDef*) {
        ++count;
    });
    std::vector<CServedOperation> served;
    served.reserve(count);
    // One name scope covers the whole service struct, and the fixed member names are reserved in
    // it before the first claim, so the scope knows them before any operation asks for a name.
    CNameScope names;
    // the service struct's own members
    names.reserve("context");
    names.reserve("headers");
    names.reserve("wsse");
    names.reserve("wsse_policy");
    names.reserve("understood");
    names.reserve("addressing");
    // Second pass: one entry per visited operation, in the order the count used; the request side
    // always comes from the walk, the response side only when it exists.
    forEachServed(context, [&](const CViewPortType& portType, const CViewOperation& operation, const CMessageKey* requestKey,
                               const CStructDef* request) {
        CServedOperation& one = served.emplace_back();
        one.portType = &portType;
        one.operation = &operation;
        // The member name comes from the scope rather than straight from cName, and this same
        // string names the service struct's member, the switch's call and the skeleton's stub.
        one.function = names.claim(operation.cName);
        one.request = requestKey;
        one.requestStruct = request;
        // The response side is found the same way as the request side, with keysOf's second
        // argument 1 where the walk passes 0.
        const CKeysOfUse responses = context.keys().keysOf(operation, 1);
        const CStructDef* response = context.layout().structOf(operation.output);
        // All three must exist; otherwise response and responseStruct stay null, which the
        // dispatch answers with HTTP 202 and which drops the out parameter from the function's
        // type.
        if (operation.output != nullptr && !responses.empty() && response != nullptr) {
            one.response = responses.front();
            one.responseStruct = response;
        }
    });
    return served;
}

namespace {

// "int (*<function>)(<proj>_served_t *served, const <in> *in, <out> *out, <fault> *fault)" with end.
void writeFunctionMember(const CEmitContext& context, const CServedOperation& one, CTextBuffer& out)
{
    // Example: proj calc, member Add, request struct add, response struct addResponse gives int
    // (*Add)(calc_served_t *served, const calc_add_t *in, calc_addResponse_t *out,
    // calc_soap_fault_msg_t *fault);
    const std::string& p = context.proj();
    // Without a response struct the out parameter and its trailing comma are left out entirely, so
    // the fault pointer follows in directly.
    const std::string response =
        one.responseStruct != nullptr ? p + "_" + std::string(one.responseStruct->name) + "_t *out, " : std::string();
    // requestStruct is dereferenced unchecked; servedOperations only creates entries whose request
    // struct is non-null.
    out.line("int (*", one.function, ")(", p, "_served_t *served, const ", p, "_", one.requestStruct->name, "_t *in, ",
             response, p, "_soap_fault_msg_t *fault);");
}

// The deferred answer's constant, finish type and function.
void writeDeferralDeclarations(const CEmitContext& context, CTextBuffer& header)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    header.line("//a deferred answer: a function whose answer waits on calls to other services need not hold its worker");
    header.line("//while they run. It starts them in flight in a set of its own (this library's calls, their functions");
    header.line("//", p, "_calls_waits(), or another generated library's) and returns ", p, "_served_defer(served, waits, set,");
    header.line("//finish, state): the worker serves other connections meanwhile and waits on the set's descriptors beside");
    header.line("//its own. Once no call of the set is in flight, or the request's time (request_seconds) has passed (the");
    header.line("//calls still in flight are then cancelled), finish(served, set, state) runs on the worker's thread: it");
    header.line("//fills *out or *fault (in, out and fault stay where the function was given them, served->request and");
    header.line("//served->answer too) and returns what the function would, which answers the request on its connection;");
    header.line("//the set is freed after it (waits->release). Requests that came behind it on the connection are answered");
    header.line("//after it, in order. When no answer can go (the client reset the connection, or the server stopped");
    header.line("//past stop_seconds) the calls are cancelled and finish still runs, served->gone set, to free what state");
    header.line("//holds. ", p, "_served_defer returns ", P, "_DEFERRED (the function returns it), or");
    header.line("//", P, "_ERR_ARGUMENT or ", P, "_ERR_MEMORY with nothing taken. A function that returns anything");
    header.line("//else after it has its deferral finished as gone at once.");
    // The constant is written under the upper-case project prefix, so each generated library has
    // its own.
    header.line("#define ", P, "_DEFERRED\t(-52)");
    // The finish type names <proj>_served_t, so it must follow that struct;
    // writeServerDeclarations calls this only after writing it.
    header.line("typedef int (*", p, "_finish_t)(", p, "_served_t *served, void *set, void *state);");
    header.line("_declspec(dllexport) int WINAPI ", p, "_served_defer(", p, "_served_t *served, const tessaro_server_waits_t *waits, ",
                "void *set, ", p, "_finish_t finish, void *state);");
    header.emptyLine();
}

} // namespace

// Order in the header matters: <proj>_served_t first, then the deferral declarations that use it,
// then <proj>_service_t whose function members take it, then the exported functions that take the
// service or the served struct.
void writeServerDeclarations(const CEmitContext& context, CTextBuffer& header)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    // The context's list is read, so the header's members and the source's switch come from one
    // list.
    const std::vector<CServedOperation>& served = context.servedOperations();
    header.line("////////////////////////////////////////////////////////////////////////////");
    header.line("//the server: ", p, "_server_start listens as config says (tessaro_server.h; NULL: every address,");
    header.line("//a free port) and hands each request to its operation's function in service until it is stopped.");
    header.line("//A function reads *in and fills *out and returns 0, or fills *fault and returns ", P, "_FAULT (a declared");
    header.line("//fault with the message it declares set in the fault); any other result answers a Server fault. A request");
    header.line("//no function takes, or that cannot be read, is answered with the fault or HTTP status that says why.");
    header.line("//An operation without a response message is answered with HTTP 202.");
    header.line("//Memory: *in and all it points at are the server's: they stay until the answer is sent (it may point");
    header.line("//into them), and go then.");
    header.line("//The texts and arrays of *out and *fault (and the answer's header members) may point at literals, static");
    header.line("//or the function's own memory, or at ", p, "_alloc(served->answer, size) and ", p, "_strdup(served->answer, text),");
    header.line("//which the server releases once the answer is sent. The server frees nothing else a function set:");
    header.line("//memory a function took from malloc stays the function's (and is lost unless it frees it elsewhere).");
    header.line("typedef struct ", p, "_served_t{");
    header.line("\tvoid *context;//the service's");
    header.line("\t//the request read: its SOAP header members, HTTP headers and attachment, and who it comes from");
    header.line("\t//(wsse_identity: the user its UsernameToken names, the subject and issuer of its signer's certificate)");
    header.line("\tconst ", p, "_proto_packet_t *request;");
    header.line("\t//the answer: its SOAP header members, HTTP headers and attachment (", p, "_set_attachment copies it) may be");
    header.line("\t//set; ", p, "_alloc(served->answer, size) gives memory that lasts until the answer is sent");
    header.line("\t", p, "_proto_packet_t *answer;");
    header.line("\tint gone;//a deferred answer's finish (", p, "_served_defer): no answer can go any more");
    header.line("\tstruct ", p, "_server_deferral_t *deferral;//the server's own");
    header.line("}", p, "_served_t;");
    header.emptyLine();
    writeDeferralDeclarations(context, header);
    // This indent pairs with the close at the end of the struct, which writes the typedef name
    // after the closing brace.
    header.line("typedef struct ", p, "_service_t{");
    header.indent();
    header.line("void *context;");
    header.line("//NULL, or what every request passes before its operation: non-zero answers the fault it filled");
    header.line("int (*headers)(", p, "_served_t *served, ", p, "_soap_fault_msg_t *fault);");
    header.line("//NULL, or the WS-Security settings (tessaro_wsse.h) every request is checked against before its function");
    header.line("//(its Security header is then understood; a request that fails gets the WS-Security fault that says");
    header.line("//why) and every SOAP answer goes with");
    header.line("const tessaro_wsse_t *wsse;");
    header.line("//NULL, or what a request for the operation named must carry (TESSARO_WSSE_VERIFY, _REQUIRE_USER,");
    header.line("//_REQUIRE_TIMESTAMP bits) given what the WSDL's WS-SecurityPolicy for it asks (required; else what");
    header.line("//wsse asks of every request): the server asks it once a request's operation is known, its Security");
    header.line("//header checked already (whatever it carries is checked, whatever is required)");
    header.line("int (*wsse_policy)(", p, "_served_t *served, const char *operation, int required);");
    header.line("//NULL, or the further header entries the functions process, each \"{namespace}name\", ended by a NULL:");
    header.line("//a request's entry that must be understood is taken when it is listed");
    header.line("const char *const *understood;");
    // The MTOM member, then one function member per served operation in list order, then the
    // WS-Addressing member follow the fixed members.
    writeMtomServiceMember(header);
    for (const CServedOperation& one : served)
        writeFunctionMember(context, one, header);
    writeWsAddressingServiceMember(context, header);
    header.close("}" + p + "_service_t;");
    header.emptyLine();
    // server_start, served_defer and served_refuse are declared WINAPI; _server_frame below is
    // exported without it.
    header.line("_declspec(dllexport) int WINAPI ", p, "_server_start(tessaro_server_t **server, const tessaro_server_config_t *config, const ",
                p, "_service_t *service);");
    header.line("//fills fault as the refusal of a caller the function does not authorise (wsse:FailedAuthentication; in");
    header.line("//SOAP 1.2 a Sender fault with it as the subcode) saying why: the function returns what it returns (", P, "_FAULT)");
    header.line("_declspec(dllexport) int WINAPI ", p, "_served_refuse(const ", p, "_served_t *served, ", p,
                "_soap_fault_msg_t *fault, const char *why);");
    header.line("//a server with a handler of one's own: tessaro_server_start_reading(&server, &config, &handler, ", p, "_server_frame)");
    header.line("//hands it each request once it came whole as this library's reader frames it, in connection->carry (for a");
    header.line("//transport's carry), so that a client that trickles its request holds no worker meanwhile");
    header.line("_declspec(dllexport) int ", p, "_server_frame(const char *bytes, tessaro_size_t have, tessaro_size_t max_request_bytes, ",
                "tessaro_server_frame_t *state);");
    header.emptyLine();
}

namespace {

// The table of the operations served, ended by a row of request type 0.
void writeServedOperations(const CEmitContext& context, const std::vector<CServedOperation>& served, CTextBuffer& source)
{
    // Each row has eight fields: request kind, operation name as a C string, WS-Security
    // requirement, addressing flag, input Action, soapAction, output Action or NULL, and default
    // input Action; the end row fills the same eight.
    source.line("//the operations served: each request kind's operation, what its WS-SecurityPolicy asks, whether its binding");
    source.line("//asks for WS-Addressing, and its Actions (tessaro_served_operation_t)");
    source.line("static const tessaro_served_operation_t\t", context.proj(), "_server_operations[] = {");
    source.indent();
    const CUriPrefixes& uris = context.uriPrefixes();
    CViewActions actions;
    for (const CServedOperation& one : served) {
        const CViewOperation& operation = *one.operation;
        // The name goes through cStringLiteral so quotes or backslashes in it stay valid C; the
        // URIs go through uris.literal.
        source.line("{", context.projUpper(), "_PROTO_", one.request->id, ", ", cStringLiteral(std::string(operation.name)), ", ",
                    wsseRequirement(operation.securityPolicy.run()), ", ", operation.addressing ? "1" : "0", ", ",
                    uris.literal(actions.input(*one.portType, operation)), ", ", uris.literal(operation.soapAction), ",");
        // An operation answered with 202 sends no response message, so it has no output Action and
        // its row carries NULL.
        source.line("\t", one.response != nullptr ? uris.literal(actions.output(*one.portType, operation)) : std::string("NULL"),
                    ", ", uris.literal(actions.defaultInput(*one.portType, operation)), "},");
    }
    // Written even when nothing is served, so the table is never an empty array, which C does not
    // allow.
    source.line("{0, NULL, -1, 0, NULL, NULL, NULL, NULL}");
    source.outdent();
    source.line("};");
    source.emptyLine();
}

} // namespace

// Writes, in this order: the dispatch header include, the operations table, <proj>_server_call,
// which turns a request's msg_type into the call of its function, and the dispatch fragment.
void writeServerDispatch(const CEmitContext& context, CTextBuffer& source)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    const std::vector<CServedOperation>& served = context.servedOperations();
    source.line("//the server: the support library's dispatch (tessaro_server_dispatch.h), given the operations and the call");
    source.line("//of each one's function");
    source.line("#include \"tessaro_server_dispatch.h\"");
    source.emptyLine();
    writeServedOperations(context, served, source);
    source.line("static int ", p, "_server_call(const void *context, tessaro_served_t *served, void *request_packet, void *answer_packet, ",
                "void *fault)");
    source.open("{");
    source.line("const ", p, "_service_t\t*service = (const ", p, "_service_t *)context;");
    source.line(p, "_proto_packet_t\t*request = (", p, "_proto_packet_t *)request_packet, *answer = (", p, "_proto_packet_t *)answer_packet;");
    source.emptyLine();
    // With nothing served the switch has no cases, so the names it would use are voided to keep
    // the generated code free of unused warnings.
    if (served.empty())
        source.line("(void)service, (void)served, (void)answer, (void)fault;");
    // The case of an operation with a response: its request's and response's kinds, its function, and its
    // request's and response's messages.
    source.line("#define ", P, "_SERVE(k, r, f, i, o) case ", P, "_PROTO_##k: answer->msg_type = ", P, "_PROTO_##r; \\");
    // The answer's type is set before this check, so it is set even when the member is NULL and
    // TESSARO_SERVED_NO_FUNCTION is returned.
    source.line("\tif(service->f == NULL) return TESSARO_SERVED_NO_FUNCTION; \\");
    source.line("\treturn service->f((", p, "_served_t *)served, &request->msg.i, &answer->msg.o, (", p, "_soap_fault_msg_t *)fault);");
    source.line("switch(request->msg_type){");
    for (const CServedOperation& one : served) {
        if (one.response != nullptr) {
            // i and o are the input and output messages' C names, which name the members of the
            // packets' msg.
            source.line(P, "_SERVE(", one.request->id, ", ", one.response->id, ", ", one.function, ", ",
                        one.operation->input->cName, ", ", one.operation->output->cName, ")");
            continue;
        }
        // one without: answered by a 202
        source.line("case ", P, "_PROTO_", one.request->id, ":");
        source.indent();
        // The 202 is set before the NULL check and the call, as the macro's cases set their answer
        // type.
        source.line("answer->msg_type = ", P, "_PROTO_HTTP;");
        source.line("answer->msg.http_msg.err_code = 202;");
        source.line("snprintf(answer->msg.http_msg.err_code_string, sizeof(answer->msg.http_msg.err_code_string), \"Accepted\");");
        source.line("if(service->", one.function, " == NULL)");
        source.line("\treturn TESSARO_SERVED_NO_FUNCTION;");
        // No out argument: the function type writeFunctionMember wrote for this operation has
        // none.
        source.line("return service->", one.function, "((", p, "_served_t *)served, &request->msg.", one.operation->input->cName, ", (", p,
                    "_soap_fault_msg_t *)fault);");
        source.outdent();
    }
    source.line("}");
    // The #undef keeps the macro from reaching the fragment written after this function.
    source.line("#undef ", P, "_SERVE");
    // Reached only when msg_type matches no served kind, since every case returns.
    source.line("return TESSARO_SERVED_NO_OPERATION;");
    source.close();
    source.emptyLine();
    // Written after the table and <proj>_server_call, so the fragment can refer to both.
    writeFragment(context, CFragment::ServerDispatch, source);
}
