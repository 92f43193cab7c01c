// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/OperationCalls.h"

#include "generator/emit/Mtom.h"
#include "generator/emit/CallsInFlight.h"
#include "generator/emit/ClientTransport.h"
#include "generator/emit/Fragments.h"
#include "generator/emit/HeaderConstants.h"
#include "generator/emit/MacroArgument.h"
#include "generator/emit/OperationCallList.h"
#include "generator/emit/PacketFree.h"
#include "generator/emit/TextBuffer.h"
#include "generator/emit/UriPrefixes.h"
#include "generator/emit/WsAddressing.h"
#include "generator/emit/WsSecurity.h"
#include "generator/emit/EmitContext.h"
#include "generator/model/DefaultActions.h"
#include "generator/model/Identifier.h"
#include "generator/model/NameForms.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// "<proj>_<operation>(...)" followed by end.
void writePrototype(const CEmitContext& context, const COperationCall& call, const char* end, CTextBuffer& out)
{
    const std::string& p = context.proj();
    const std::string_view request = call.request->name;
    // The out parameter, "<proj>_<response>_t *out, ", of a call that waits for a response.
    const bool answered = call.response != nullptr;
    const std::string_view outProject = answered ? std::string_view(p) : std::string_view();
    const std::string_view outType = answered ? std::string_view(call.response->name) : std::string_view();
    out.line("_declspec(dllexport) int WINAPI ", p, "_", call.operation->cName, "(", p, "_client_t *client, const ", p,
             "_", request, "_t *in, ", outProject, answered ? "_" : "", outType, answered ? "_t *out, " : "", p,
             "_soap_fault_msg_t *fault)", end);
}

// The function that frees what the call's decoder allocated in *out,
// followed by end.
void writeFreePrototype(const CEmitContext& context, const COperationCall& call, const char* end, CTextBuffer& out)
{
    const std::string& p = context.proj();
    out.line("_declspec(dllexport) void WINAPI ", p, "_free_", call.operation->cName, "(", p, "_", call.response->name,
             "_t *out)", end);
}

// One endpoint constant per port whose binding is a port type's SOAP
// binding and that has an address, "<PROJ>_<PORT>_ENDPOINT" in document
// order; the first port's address is also the default (a local one
// without). Each port type's operations call the first port of its binding.
class CPortEndpoints {
public:
    explicit CPortEndpoints(const CEmitContext& context) : default_(context.projUpper() + "_DEFAULT_ENDPOINT")
    {
        std::set<const CViewBinding*> soapBindings;
        for (const CViewPortType& portType : context.view().portTypes())
            soapBindings.insert(portType.soapBinding);
        CNameScope names;
        names.reserve("DEFAULT");
        for (const CViewService& service : context.view().services()) {
            for (const CViewService::Port& port : service.ports) {
                if (port.binding == nullptr || soapBindings.count(port.binding) == 0 || port.address.empty())
                    continue;
                if (defaultAddress_.empty())
                    defaultAddress_ = port.address;
                constants_.push_back(
                    {context.projUpper() + "_" + names.claim(upperName(sanitiseIdentifier(port.name))) + "_ENDPOINT", &port});
                byBinding_.try_emplace(port.binding, constants_.back().first);
            }
        }
        if (defaultAddress_.empty())
            defaultAddress_ = "http://localhost/";
    }

    void writeConstants(CTextBuffer& header) const
    {
        header.line("#define ", default_, "\t", cStringLiteral(defaultAddress_));
        if (constants_.empty())
            return;
        header.line("//each port's address: a client set to no endpoint calls an operation at its port's");
        for (const auto& [name, port] : constants_)
            header.line("#define ", name, "\t", cStringLiteral(port->address));
    }

    // The constant of the address the operations of the port type go to.
    const std::string& of(const CViewPortType& portType) const
    {
        const auto found = byBinding_.find(portType.soapBinding);
        return found != byBinding_.end() ? found->second : default_;
    }

private:
    std::string default_;
    std::string defaultAddress_;
    std::vector<std::pair<std::string, const CViewService::Port*>> constants_;
    std::unordered_map<const CViewBinding*, std::string> byBinding_;
};

// What a Digest client keeps of the service's challenge for its next calls: the support library's
// record (tessaro_digest_state.h), under the project's name.
void writeDigestState(const CEmitContext& context, CTextBuffer& header)
{
    header.line("typedef tessaro_digest_state_t ", context.proj(), "_digest_t;");
    header.emptyLine();
}

// Whether Basic credentials go with a call's first request: where the project says so; else only
// after a challenge.
const char* basicFirst(const CEmitContext& context)
{
    return context.project().authenticates() && !context.project().usesDigest() ? "1" : "0";
}

// The operations' table: a row per call, which its functions hand to the shared call code, and
// before it the response kinds the rows name (each row its own run of answer_types).
void writeOperationTable(const CEmitContext& context, const COperationCalls& calls, const CPortEndpoints& endpoints,
                         CTextBuffer& out)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    const bool anyAnswer = std::any_of(calls.calls.begin(), calls.calls.end(),
                                       [](const COperationCall& call) { return call.response != nullptr; });
    if (anyAnswer) {
        out.line("static const unsigned int ", p, "_answer_types[] = {");
        for (const COperationCall& call : calls.calls) {
            if (call.response == nullptr)
                continue;
            for (const CMessageKey* key : call.responseKeys)
                out.line("\t", P, "_PROTO_", key->id, ",");
        }
        out.line("};");
    }
    // The row of a call with a response: its request's kind, SOAP version, request's and response's
    // types, first answer type; then its answer types' count, addressing, Actions, whether its request
    // holds no storage, and its endpoint's constant.
    out.line("#define ", P, "_OP_ROW(k, v, i, x, a, n, w, in, out, h, e) {", P, "_PROTO_##k, ", P, "_SOAP_##v, sizeof(", p,
             "_##i##_t), sizeof(", p, "_##x##_t), ", p, "_answer_types + a, n, w, in, out, h, ", P, "_##e##_ENDPOINT}");
    out.line("static const tessaro_operation_t ", p, "_operations[] = {");
    std::size_t answersAt = 0;
    CHeldStorage known;
    const CUriPrefixes& uris = context.uriPrefixes();
    CViewActions actions;
    for (const COperationCall& call : calls.calls) {
        const CViewOperation& operation = *call.operation;
        const char* version = operation.soapVersion == 12 ? "1_2" : "1_1";
        const char* plain = messageHoldsStorage(context, *call.request, known) ? "0" : "1";
        const std::string& endpoint = endpoints.of(*call.portType);
        if (call.response == nullptr) {
            out.line("\t{", P, "_PROTO_", call.requestKey->id, ", ", P, "_SOAP_", version, ", sizeof(", p, "_", call.request->name,
                     "_t), 0, NULL, 0, ", operation.addressing ? "1" : "0", ", ",
                     uris.literal(actions.input(*call.portType, operation)), ", NULL, ", plain, ", ", endpoint, "},");
            continue;
        }
        const std::size_t answerCount = call.responseKeys.size();
        // the endpoint's constant is <PROJ>_<port>_ENDPOINT
        const std::string_view port =
            std::string_view(endpoint).substr(P.size() + 1, endpoint.size() - P.size() - 1 - std::string_view("_ENDPOINT").size());
        out.line("\t", P, "_OP_ROW(", call.requestKey->id, ", ", version, ", ", call.request->name, ", ", call.response->name,
                 ", ", std::to_string(answersAt), ", ", std::to_string(answerCount), ", ", operation.addressing ? "1" : "0", ", ",
                 uris.literal(actions.input(*call.portType, operation)), ", ", uris.literal(actions.output(*call.portType, operation)),
                 ", ", plain, ", ", port, "),");
        answersAt += answerCount;
    }
    out.line("};");
    out.line("#undef ", P, "_OP_ROW");
    out.emptyLine();
}

// The short forms of the library's macros that make an operation's exported functions
// (tessaro_operation_call.h), defined for the calls' lines and undefined after them so that they
// shadow no name of the WSDL's further on: an operation's name, its row, its request's and
// response's names, and the statements that free what the decoder allocated in its response.
void writeCallForms(const CEmitContext& context, bool define, CTextBuffer& out)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    // the expansions name the project by its prefix, alone and pasted as "<p>_": a parameter of either
    // name would take its place
    const auto parameter = [&p](std::string name) { return name == p || name == p + "_" ? name + "1" : name; };
    const std::string o = parameter("o"), r = parameter("r"), i = parameter("i"), x = parameter("x");
    const std::string first = basicFirst(context);
    const std::string types = r + ", " + p + "_##" + i + "##_t, ";
    const std::string answered = types + p + "_##" + x + "##_t, " + first + ")";
    const std::string unanswered = types + first + ")";
    const std::string free = " TESSARO_OPERATION_FREE(" + p + ", " + o + ", " + p + "_##" + x + "##_t, __VA_ARGS__)";
    const std::string named = "(" + p + ", " + o + ", ";
    const std::string answeredParameters = "(" + o + ", " + r + ", " + i + ", " + x + ", ...)";
    const std::string unansweredParameters = "(" + o + ", " + r + ", " + i + ")";
    const std::pair<std::string, std::string> forms[] = {
        {"CALL" + answeredParameters, "TESSARO_OPERATION_CALL_ANSWERED" + named + answered + free},
        {"CALL_START" + answeredParameters, "TESSARO_OPERATION_CALL_ANSWERED" + named + answered +
                                                " TESSARO_OPERATION_START_ANSWERED" + named + answered + free},
        {"CALL_UNANSWERED" + unansweredParameters, "TESSARO_OPERATION_CALL" + named + unanswered},
        {"CALL_START_UNANSWERED" + unansweredParameters,
         "TESSARO_OPERATION_CALL" + named + unanswered + " TESSARO_OPERATION_START" + named + unanswered}};
    if (define)
        out.line("//each operation's exported functions: its name, its row, its request's and response's types, and the");
    if (define)
        out.line("//statements of its response's free");
    for (const auto& [form, expansion] : forms) {
        if (define)
            out.line("#define ", P, "_OP_", form, " ", expansion);
        else
            out.line("#undef ", P, "_OP_", form.substr(0, form.find('(')));
    }
}

// The line of an operation's exported functions; row: the call's row in the operations' table.
void writeCall(const CEmitContext& context, const COperationCall& call, std::size_t row, CHeldStorage& known, CTextBuffer& out)
{
    const std::string& P = context.projUpper();
    const char* form = call.startsInFlight ? "_OP_CALL_START" : "_OP_CALL";
    if (call.response == nullptr) {
        out.line(P, form, "_UNANSWERED(", call.operation->cName, ", ", std::to_string(row), ", ", call.request->name, ")");
        return;
    }
    // what the decoder allocated in the response, freed by the statements that free the message's members
    CTextBuffer free;
    writeMessageFree(context, *call.response, "out->", known, free);
    out.line(P, form, "(", call.operation->cName, ", ", std::to_string(row), ", ", call.request->name, ", ", call.response->name,
             ",", macroStatements(free.text()), ")");
}

// "<proj>_<operation>_start(...)" followed by end.
void writeStartPrototype(const CEmitContext& context, const COperationCall& call, const char* end, CTextBuffer& out)
{
    const std::string& p = context.proj();
    const bool answered = call.response != nullptr;
    const std::string_view outType = answered ? std::string_view(call.response->name) : std::string_view();
    out.line("_declspec(dllexport) int WINAPI ", p, "_", call.operation->cName, "_start(", p, "_calls_t *calls, ", p,
             "_client_t *client, const ", p, "_", call.request->name, "_t *in, ", answered ? p : std::string(),
             answered ? "_" : "", outType, answered ? "_t *out, " : "", p, "_soap_fault_msg_t *fault, ", p, "_call_t **call)", end);
}

} // namespace

void writeOperationCallDeclarations(const CEmitContext& context, CTextBuffer& header)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    header.line("////////////////////////////////////////////////////////////////////////////");
    header.line("//one call per operation. ", p, "_client_init sets a client to an endpoint (NULL: the");
    header.line("//WSDL's soap:address below). A call returns 0 when the operation's response is in *out,");
    header.line("//", P, "_FAULT when the service answered with a SOAP fault (copied to *fault unless NULL),");
    header.line("//or a negative ", P, "_ERR_ code; ", p, "_strerror says what each result means, and");
    header.line("//", p, "_client_error_detail(client) why the client's last call failed (host, port and cause).");
    header.line("//Every function of this header that returns an int returns 0 or one of these codes (", p,
                "_server_start too: ", P, "_ERR_SERVER,");
    header.line("//_HOST, _TLS or _CERTIFICATE); a negative result is never a count or a system's code.");
    header.line("//The arrays and binaries the decoder allocated in *out are the caller's:");
    header.line("//", p, "_free_<operation>(out) frees them and leaves them empty.");
    header.line("//A call empties *out and *fault first: freeing after any result, or twice, is harmless.");
    header.line("//Threads: a client (with its connection) and a packet belong to one thread at a time; clients");
    header.line("//of their own call side by side, each on its own thread; ", p, "_strerror may be called on any.");
    header.line("//A server runs its operation functions side by side, a worker per core: each call has its own");
    header.line("//in, out, fault and served, but the service's context (and whatever else the functions share)");
    header.line("//is reached by all of them at once: keep it read-only while the server runs, or guard it.");
    if (!context.layout().faultStructs().empty())
        header.line("//The fault message a fault's detail was decoded into is the caller's too: ", p, "_free_fault(fault).");
    CPortEndpoints(context).writeConstants(header);
    header.line("#define ", P, "_FAULT\t1");
    const char* const errors[] = {"ADDRESS", "CONNECT", "SEND", "RECEIVE", "HTTP", "UNEXPECTED", "ARGUMENT", "MEMORY",
                                  "HOST", "AUTH", "SERVER"};
    int code = 0;
    for (const char* error : errors)
        header.line("#define ", P, "_ERR_", error, "\t(", std::to_string(--code), ")");
    writeClientTransportErrors(context, header);
    writeDecodeErrorCode(context, header);
    writeWsSecurityConstants(context, header);
    writeWsAddressingError(context, header);
    writeCallsInFlightErrors(context, header);
    header.emptyLine();
    // a proxy's Digest challenge is kept whatever the service's authentication
    writeDigestState(context, header);
    // The client holds nothing the service decides: the support library's record, whose members say
    // what each holds (its headers member points to a packet of this project's).
    header.line("//a client of the operations' calls (tessaro_client.h): its endpoint, time-out, TLS, proxy, WS-Security,");
    header.line("//MTOM, WS-Addressing and credentials, its connection, and why its last call failed");
    header.line("typedef tessaro_client_t ", p, "_client_t;");
    header.emptyLine();
    header.line("_declspec(dllexport) int WINAPI ", p, "_client_init(", p, "_client_t *client, const char *endpoint);");
    const COperationCalls& calls = context.operationCalls();
    // What the calls share stands only where there is a call.
    if (!calls.calls.empty())
        header.line("_declspec(dllexport) int WINAPI ", p, "_client_set_credentials(", p,
                    "_client_t *client, const char *user, const char *password);");
    if (!calls.calls.empty())
        writeWsSecurityDeclarations(context, header);
    header.line("_declspec(dllexport) const char * WINAPI ", p, "_strerror(int result);");
    header.line("_declspec(dllexport) const char * WINAPI ", p, "_client_error_detail(const ", p, "_client_t *client);");
    writeClientTransportDeclarations(context, header);
    writeMtomDeclarations(context, header);
    for (const COperationCall& call : calls.calls) {
        writePrototype(context, call, ";", header);
        if (call.response != nullptr)
            writeFreePrototype(context, call, ";", header);
    }
    if (!calls.calls.empty())
        writeCallsInFlightDeclarations(context, header);
    for (const COperationCall& call : calls.calls) {
        if (call.startsInFlight)
            writeStartPrototype(context, call, ";", header);
    }
    header.emptyLine();
    header.emptyLine();
}

void writeOperationCalls(const CEmitContext& context, CTextBuffer& source)
{
    writeFragment(context, CFragment::ClientExports, source);
    const COperationCalls& calls = context.operationCalls();
    // Without a call, what the calls share would stand unused.
    if (calls.calls.empty())
        return;
    writeFragment(context, CFragment::CallsInFlight, source);
    writeOperationTable(context, calls, CPortEndpoints(context), source);
    CHeldStorage known;
    writeCallForms(context, true, source);
    for (std::size_t row = 0; row < calls.calls.size(); ++row)
        writeCall(context, calls.calls[row], row, known, source);
    writeCallForms(context, false, source);
    source.emptyLine();
}
