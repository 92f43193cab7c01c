// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/OperationCallList.h"

#include "generator/emit/EmitContext.h"
#include "generator/model/OperationWalk.h"
#include "xml/OpenAddressTable.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace {

// Names the generated code gives its own functions, types and statics
// after "<proj>_" ("free_<operation>" frees a call's response): an
// operation of such a name gets no call.
bool isTakenName(std::string_view name)
{
    static const std::set<std::string, std::less<>> taken = {
        "call", "call_answer", "call_request", "call_begin", "call_failed", "connect_failure", "exchange_failure",
        "reason_length", "client_error_detail", "call_port", "call_authorized", "client_init", "client_set_credentials",
        "authorization", "challenged", "forget_challenge", "credentials_fit", "digest_response", "http_field_ok", "strerror", "connect_server", "set_attachment", "add_http_header",
        "client_close", "client_set_tls", "client_set_proxy", "client_open", "exchange", "no_proxy", "environment",
        "proxy_of", "tls_result", "support_result", "parse_address", "trans_timeout", "trans_recv", "trans_send", "call_once", "tunnel", "unmade_connection", "request_begin", "wsa_set",
        "hex_digit", "percent_decode", "proxy_credentials", "forget_proxy", "proxy_refused", "proxy_authorization",
        "proxy_again", "head_end", "head_challenge", "list_challenge", "digest_value", "basic_value",
        "proto_readpacket", "proto_sendpacket", "proto_decoder", "proto_headers", "proto_unpack", "proto_packet",
        "send_begin", "send_end", "http_resp_send", "soap_fault_send", "server_start", "server_frame",
        "calls_new", "calls_free", "calls_in_flight", "calls_fds", "calls_poll_timeout", "calls_advance", "calls_done", "calls_run",
        "call_cancel", "call_free", "call_set_deadline", "call_set_user", "call_user", "call_phase", "call_result",
        "call_error_detail", "call_http_status", "operations", "answer_types", "operation_request", "operation_taken",
        "operation_cleared", "operation_call", "operation_answered", "operation_start", "packet_layout", "call_layout",
        "envelope_open"};
    const auto startsWith = [&](std::string_view start) { return name.substr(0, start.size()) == start; };
    const auto endsWith = [&](std::string_view end) {
        return name.size() > end.size() && name.substr(name.size() - end.size()) == end;
    };
    return taken.find(name) != taken.end() || startsWith("print_") || startsWith("free_") || endsWith("_t") ||
        endsWith("_send") || startsWith("flight_") || startsWith("layout_");
}

// The calls' operation names (the view's texts), each once: one table of
// pointers made at its size at once, where a hash node per name stood beside
// the calls while they were listed.
class COperationNames {
public:
    explicit COperationNames(std::size_t most)
    {
        std::size_t slots = 16;
        while (slots < 2 * most + 2) // at most half full
            slots *= 2;
        table_.rehash(slots);
    }

    // False when the name is there already.
    bool insert(const char* name)
    {
        const std::string_view text(name);
        const std::size_t slot = table_.probe(std::hash<std::string_view>()(text), [text](const char* held) { return text == held; });
        if (table_[slot] != nullptr)
            return false;
        table_.fill(slot, name);
        return true;
    }

    bool contains(std::string_view name) const
    {
        return table_[table_.probe(std::hash<std::string_view>()(name), [name](const char* held) { return name == held; })] != nullptr;
    }

private:
    struct CSlotTraits {
        static bool isFree(const char* slot) { return slot == nullptr; }
        static std::size_t hashOf(const char* slot) { return std::hash<std::string_view>()(slot); }
    };
    OpenAddressTable<const char*, CSlotTraits> table_;
};

// Whether the call starts in flight (COperationCall::startsInFlight), among the calls of these
// operation names; name is where the names are put together.
bool startsInFlight(const COperationCall& call, const COperationNames& operationNames, std::string& name)
{
    for (std::string_view suffix : {std::string_view("_start"), std::string_view("_answered")}) {
        name.assign(call.operation->cName).append(suffix);
        if (operationNames.contains(name) || isTakenName(name))
            return false;
    }
    return true;
}

// A run of responseKeys of the call at that position: its first key's place there.
struct COwnRun {
    std::uint32_t call;
    std::uint32_t first;
};

} // namespace

COperationCalls operationCalls(const CEmitContext& context)
{
    COperationCalls all;
    std::vector<COperationCall>& calls = all.calls;
    std::vector<const CMessageKey*>& responseKeys = all.responseKeys;
    // The calls whose runs stand in responseKeys, in order (few: those with an empty Body's kind).
    std::vector<COwnRun> ownRuns;
    // An empty Body does not say whose response it is: any of these may answer.
    std::vector<const CMessageKey*> emptyResponseKeys;
    bool emptyResponsesListed = false;
    // A call per operation at most: a list grown by doubling would hold half
    // as many again, and both buffers while it moves.
    const std::size_t most = countBoundOperations(context.view());
    calls.reserve(most);
    COperationNames names(most);
    forEachBoundOperation(context.view(), [&](const CViewPortType& portType, const CViewOperation& operation) {
        const CStructDef* request = context.layout().structOf(operation.input);
        const CKeysOfUse requestKeys = context.keys().keysOf(operation, 0);
        if (operation.input == nullptr || request == nullptr || requestKeys.empty() || isTakenName(operation.cName)
            || !names.insert(operation.cName.data()))
            return;
        COperationCall& call = calls.emplace_back();
        call.portType = &portType;
        call.operation = &operation;
        call.request = request;
        call.requestKey = requestKeys.front();
        const CStructDef* response = context.layout().structOf(operation.output);
        if (operation.output == nullptr || response == nullptr)
            return;
        const CKeysOfUse responses = context.keys().keysOf(operation, 1);
        // Most calls' kinds are their response's keys as the keys hold them:
        // only a run with an empty Body among them is a list of its own.
        if (std::none_of(responses.begin(), responses.end(), [](const CMessageKey* key) { return key->emptyBody(); })) {
            call.responseKeys = responses;
            if (!responses.empty())
                call.response = response;
            return;
        }
        ownRuns.push_back(COwnRun{static_cast<std::uint32_t>(calls.size() - 1), static_cast<std::uint32_t>(responseKeys.size())});
        for (const CMessageKey* key : responses) {
            if (!key->emptyBody()) {
                responseKeys.push_back(key);
                continue;
            }
            if (!emptyResponsesListed) {
                for (const CMessageKey& other : context.keys().keys()) {
                    if (other.kind == CMessageKey::EmptyResponse)
                        emptyResponseKeys.push_back(&other);
                }
                emptyResponsesListed = true;
            }
            responseKeys.insert(responseKeys.end(), emptyResponseKeys.begin(), emptyResponseKeys.end());
        }
        if (responseKeys.size() > ownRuns.back().first)
            call.response = response;
        else
            ownRuns.pop_back();
    });
    // The list stands still now: the runs of the calls that have one there.
    for (std::size_t r = 0; r < ownRuns.size(); ++r) {
        const std::size_t end = r + 1 < ownRuns.size() ? ownRuns[r + 1].first : responseKeys.size();
        calls[ownRuns[r].call].responseKeys =
            CListRun<const CMessageKey*>(responseKeys.data() + ownRuns[r].first, responseKeys.data() + end);
    }
    std::string name;
    for (COperationCall& call : calls)
        call.startsInFlight = startsInFlight(call, names, name);
    return all;
}
