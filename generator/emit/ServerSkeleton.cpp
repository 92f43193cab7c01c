// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/ServerSkeleton.h"

#include "generator/emit/EmitContext.h"
#include "generator/emit/ServerDispatch.h"
#include "generator/emit/TextBuffer.h"
#include "generator/model/NameForms.h"

#include <string>
#include <vector>

namespace {

// Writes each string as one line, in order; the tabs inside the strings give the generated C its
// indentation.
void lines(CTextBuffer& out, std::initializer_list<const char*> text)
{
    for (const char* line : text)
        out.line(line);
}

// The stub's parameters must match writeFunctionMember's member type exactly, since main assigns
// serve_<function> to that member with no cast; the out parameter appears only when there is a
// response struct.
void writeOperation(const CEmitContext& context, const CServedOperation& one, CTextBuffer& out)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    const bool answered = one.responseStruct != nullptr;
    // Example: an operation Add with a response, proj calc, gives //Add: reads *in and fills *out,
    // or fills *fault and returns CALC_FAULT.
    out.line("//", one.operation->name, ": reads *in and fills *out", answered ? "" : " (an operation without a response: HTTP 202 answers it)",
             ", or fills *fault and returns ", P, "_FAULT");
    if (answered)
        out.line("//(a text made for the answer: out->... = ", p, "_strdup(served->answer, text))");
    const std::string response = answered ? p + "_" + std::string(one.responseStruct->name) + "_t *out, " : std::string();
    out.line("static int serve_", one.function, "(", p, "_served_t *served, const ", p, "_", one.requestStruct->name, "_t *in, ",
             response, p, "_soap_fault_msg_t *fault)");
    out.open("{");
    // fault is the one parameter the stub uses, so only the others are voided.
    out.line(answered ? "(void)served; (void)in; (void)out;" : "(void)served; (void)in;");
    // The operation name is the argument of "%s", not the format, so a % in it prints as itself;
    // snprintf cuts the text at faultstring's size.
    out.line("snprintf(fault->faultstring, sizeof(fault->faultstring), \"%s\", ",
             cStringLiteral(std::string(one.operation->name) + " is not written yet"), ");");
    out.line("return ", P, "_FAULT;");
    out.close();
    out.emptyLine();
}

// The skeleton's command line: options, then the port and the documents' folder. A line that is
// none of them is told with the usage rather than taken for a port, so that a mistyped option does
// not start a server on a port nobody asked for.
void writeOptionReader(const std::string& p, CTextBuffer& out)
{
    // Options that take a value consume the next argument whatever it starts with; --quiet takes
    // none. Example: 8080 docs sets port 8080 and documents docs; a third positional, a lone
    // trailing option, or --workers 2000 (over 1024) stops the loop, the last by stepping i back
    // so the usage names --workers.
    lines(out, {"//the options of the command line into config: 0, or 1 after a line that is none of them, said with",
                "//the usage on standard error",
                "static int read_options(int argc, char **argv, tessaro_server_config_t *config, const char **log_file, int *quiet)",
                "{", "\tint i, positional = 0;", "\tchar *end;", "\tunsigned long number;", "",
                "\tfor(i = 1; i < argc; i++){", "\t\tconst char *value = i + 1 < argc ? argv[i + 1] : NULL;", "",
                "\t\tif(strcmp(argv[i], \"--quiet\") == 0){", "\t\t\t*quiet = 1;", "\t\t\tcontinue;", "\t\t}",
                "\t\tif(value != NULL && argv[i][0] == '-'){", "\t\t\ti++;",
                "\t\t\tif(strcmp(argv[i - 1], \"--address\") == 0)", "\t\t\t\tconfig->address = value;",
                "\t\t\telse if(strcmp(argv[i - 1], \"--tls-certificate\") == 0)", "\t\t\t\tconfig->tls_certificate = value;",
                "\t\t\telse if(strcmp(argv[i - 1], \"--tls-key\") == 0)", "\t\t\t\tconfig->tls_key = value;",
                "\t\t\telse if(strcmp(argv[i - 1], \"--access-log\") == 0)", "\t\t\t\t*log_file = value;",
                "\t\t\telse if(strcmp(argv[i - 1], \"--workers\") == 0 && (number = strtoul(value, &end, 10)) <= 1024 && *end == '\\0' && end != value)",
                "\t\t\t\tconfig->workers = (int)number;", "\t\t\telse{", "\t\t\t\ti--;", "\t\t\t\tbreak;", "\t\t\t}",
                "\t\t\tcontinue;", "\t\t}",
                "\t\tif(argv[i][0] == '-' || positional == 2)", "\t\t\tbreak;",
                "\t\tif(positional++ == 1){", "\t\t\tconfig->documents = argv[i];", "\t\t\tcontinue;", "\t\t}",
                "\t\tnumber = strtoul(argv[i], &end, 10);", "\t\tif(*end != '\\0' || end == argv[i] || number > 65535)", "\t\t\tbreak;",
                "\t\tconfig->port = (tessaro_port_t)number;", "\t}", "\tif(i == argc)", "\t\treturn 0;"});
    // argv[i] here is the argument that broke the loop, since the loop only leaves early by break.
    out.line("\tfprintf(stderr, \"", p, "_server: %s is no option, port or folder here\\nusage: ", p,
             "_server [--address ADDRESS] [--workers N] [--tls-certificate FILE --tls-key FILE] [--access-log FILE] [--quiet] \"");
    out.line("\t\t\"[PORT [DOCUMENTS]]\\n\", argv[i]);");
    lines(out, {"\treturn 1;", "}", ""});
}

} // namespace

// Example: proj calc gives calc_documents; the skeleton's comment and its main both use this name.
std::string servedDocumentsFolder(const std::string& proj)
{
    return proj + "_documents";
}

// Writes the skeleton top to bottom: the usage comment, includes, a stub per served operation, the
// access-log callback, read_options and main, each using only what was written before it.
void writeServerSkeleton(const CEmitContext& context, CTextBuffer& out)
{
    const std::string& p = context.proj();
    const std::vector<CServedOperation>& served = context.servedOperations();
    out.line("//the service: each operation's function reads its request and fills its response, or a fault.");
    out.line("//A stub below, until it is written, answers a Server fault: \"<operation> is not written yet\".");
    out.line("//The functions run side by side, a worker per core: what they share (service.context) they may");
    out.line("//only read, or must guard with locks of their own; see the head of ", p, "_api.h.");
    out.line("//A response's texts and arrays may point at literals, static memory, or memory made for the answer with");
    out.line("//", p, "_alloc(served->answer, size) or ", p, "_strdup(served->answer, text), which the server releases once");
    out.line("//it is sent; it frees nothing a function took from malloc.");
    out.line("//  ", p, "_server [OPTIONS] [PORT [DOCUMENTS]]   (4321 unless given, 0 for a free port; SIGINT or SIGTERM");
    out.line("//  stops it, once the requests it has taken are answered). GET answers the service's WSDL and the documents it");
    out.line("//  imports, as kvgen copied them into ", servedDocumentsFolder(p), " beside the program (or into DOCUMENTS), and nothing else.");
    out.line("//  Each request answered or refused is a line of the access log (tessaro_server_access_text). OPTIONS:");
    out.line("//  --address ADDRESS        listen on this address or host name only (else on every address)");
    out.line("//  --workers N              worker threads (else one per processor)");
    out.line("//  --tls-certificate FILE   with --tls-key FILE: PEM files of the certificate (its chain may follow) and");
    out.line("//                           of its key; every connection then speaks TLS");
    out.line("//  --access-log FILE        the access log's lines go to the end of FILE (else to standard error)");
    out.line("//  --quiet                  no access log");
    lines(out, {"#include <stdio.h>", "#include <stdlib.h>", "#include <string.h>", ""});
    out.line("#include \"", p, "_api.h\"");
    out.emptyLine();
    for (const CServedOperation& one : served)
        writeOperation(context, one, out);
    // log_request writes nothing when tessaro_server_access_text returns zero or less; a line is
    // formatted into a 2048-byte buffer.
    lines(out, {"//the access log: a line a request, on the stream the context is",
                "static void log_request(void *context, const tessaro_server_access_t *entry)", "{", "\tchar line[2048];", "",
                "\tif(tessaro_server_access_text(entry, line, sizeof(line)) <= 0)", "\t\treturn;",
                "\tfputs(line, (FILE *)context);", "\t//a C run-time may hold the stream back while it goes to a file",
                "\tfflush((FILE *)context);", "}", ""});
    writeOptionReader(p, out);
    lines(out, {"int main(int argc, char **argv)", "{"});
    out.indent();
    // Zero-initialised, so every member main does not set, the optional hooks included, starts
    // NULL.
    out.line(p, "_service_t service = {0};");
    lines(out, {"tessaro_server_config_t config = {0};", "tessaro_server_t *server;", "const char *program = argc > 0 ? argv[0] : \"\";",
                "size_t folder = strlen(program);", "char documents[4096];", "const char *log_file = NULL;", "FILE *log = stderr;",
                "int quiet = 0;", ""});
    // Each served operation's member is pointed at its stub, by the same claimed name.
    for (const CServedOperation& one : served)
        out.line("service.", one.function, " = serve_", one.function, ";");
    out.line("//the documents' folder beside the program, wherever it is started from, unless one is given");
    // Scans back to the last slash or backslash: for /opt/app/calc_server, folder becomes 9, the
    // length of /opt/app/ with its separator; with no separator it becomes 0 and only the folder's
    // name is used.
    out.line("while(folder > 0 && program[folder - 1] != '/' && program[folder - 1] != '\\\\')");
    out.line("\tfolder--;");
    // A path too long for the room leaves the folder unnamed, so that the start fails and says so,
    // rather than serving from a cut path.
    const std::string folderName = cStringLiteral(servedDocumentsFolder(p));
    out.line("documents[0] = '\\0';");
    // sizeof the literal counts its terminating NUL, so the check leaves room for it and the
    // second memcpy copies it, ending the string.
    out.open("if(folder + sizeof(", folderName, ") <= sizeof(documents)){");
    out.line("memcpy(documents, program, folder);");
    out.line("memcpy(documents + folder, ", folderName, ", sizeof(", folderName, "));");
    out.close();
    out.line("config.documents = documents;");
    // The default port and documents are set before read_options, so PORT and DOCUMENTS arguments
    // override them.
    out.line("config.port = 4321;");
    // A bad command line exits with 2; the start-up failures below exit with 1.
    out.line("if(read_options(argc, argv, &config, &log_file, &quiet) != 0)");
    out.line("\treturn 2;");
    // The file is opened for append only when not quiet; with --quiet the --access-log name is
    // read but never opened.
    out.open("if(log_file != NULL && !quiet && (log = fopen(log_file, \"a\")) == NULL){");
    out.line("printf(\"", p, "_server: cannot open the access log %s\\n\", log_file);");
    out.line("return 1;");
    out.close();
    // The callback is left NULL under --quiet; otherwise its context is the chosen stream, stderr
    // unless a file was opened.
    out.line("config.access_log = quiet ? NULL : log_request;");
    out.line("config.access_log_context = log;");
    out.open("if(", p, "_server_start(&server, &config, &service) != 0){");
    out.line("printf(\"", p, "_server: cannot listen on port %u, or read the documents of %s\\n\", (unsigned int)config.port, config.documents);");
    out.line("return 1;");
    out.close();
    // The port printed is the one tessaro_server_port reports, so a port of 0 shows the port the
    // server took.
    out.line("printf(\"", p, "_server: listens on port %u\\n\", (unsigned int)tessaro_server_port(server));");
    // stdout is flushed so the listening line shows before tessaro_server_wait blocks; the log is
    // closed only when it was opened here, never stderr.
    lines(out, {"fflush(stdout);", "tessaro_server_stop_on_signals(server);", "tessaro_server_wait(server);",
                "tessaro_server_free(server);", "if(log != stderr)", "\tfclose(log);", "return 0;"});
    out.close();
}
