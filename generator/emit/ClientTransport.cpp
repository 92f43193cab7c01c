// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/ClientTransport.h"

#include "generator/emit/EmitContext.h"
#include "generator/emit/TextBuffer.h"

#include <string>

void writeClientTransportErrors(const CEmitContext& context, CTextBuffer& header)
{
    // A range of their own, apart from the calls' codes counting down from -1.
    const char* const errors[] = {"TLS", "CERT_UNTRUSTED", "CERT_HOST", "CERT_EXPIRED", "CERTIFICATE", "CA_FILE", "PROXY"};
    // --code is a pre-decrement, so the seven names get -20 through -26: TLS -20, CERT_UNTRUSTED
    // -21, up to PROXY -26. A name added at the end of the list would take -27.
    int code = -19;
    for (const char* error : errors)
        header.line("#define ", context.projUpper(), "_ERR_", error, "\t(", std::to_string(--code), ")");
    const char* const proxyModes[] = {"FROM_ENVIRONMENT", "NONE", "GIVEN"};
    // A mode's value is its place in proxyModes: FROM_ENVIRONMENT 0, NONE 1, GIVEN 2. Reordering
    // the list renumbers them.
    for (int mode = 0; mode < 3; ++mode)
        header.line("#define ", context.projUpper(), "_PROXY_", proxyModes[mode], "\t", std::to_string(mode));
    // The 256 bytes include the terminating NUL, so a proxy user or password holds at most 255
    // characters.
    header.line("#define ", context.projUpper(), "_MAX_PROXY_CREDENTIAL\t256//the room of a proxy's user or password, its end included");
}

void writeClientTransportDeclarations(const CEmitContext& context, CTextBuffer& header)
{
    // p prefixes every function name below. These lines are only header comments and exported
    // declarations; no code behind them is written here.
    const std::string& p = context.proj();
    header.line("//the calls of a client share one connection while the server keeps it open: ", p,
                "_client_close closes it (a call opens it again)");
    header.line("_declspec(dllexport) void WINAPI ", p, "_client_close(", p, "_client_t *client);");
    header.line("//https: ca_file (PEM) names the authorities to trust instead of the system's (NULL: the system's);");
    header.line("//the certificate and its host name are checked unless verify is 0");
    header.line("_declspec(dllexport) int WINAPI ", p, "_client_set_tls(", p,
                "_client_t *client, const char *ca_file, int verify);");
    header.line("//proxy: NULL for the environment's (http_proxy, https_proxy, all_proxy, no_proxy and their upper-case");
    header.line("//forms, as curl reads them), \"\" for none, else http://[user[:password]@]host[:port] (port 1080 unless");
    header.line("//given; the credentials percent-encoded, sent as Basic or Digest as the proxy's 407 asks); https goes");
    header.line("//through the proxy's CONNECT tunnel");
    header.line("_declspec(dllexport) int WINAPI ", p, "_client_set_proxy(", p, "_client_t *client, const char *proxy);");
}
