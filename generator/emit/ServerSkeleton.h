// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_SERVERSKELETON_H
#define KELVANE_GENERATOR_EMIT_SERVERSKELETON_H

#include <string>

class CEmitContext;
class CTextBuffer;

// "<proj>_server.c": the service's skeleton, which the user fills. A
// function per operation that the generated server hands its requests to
// (each answers a fault that says it is not written yet), and a main that
// serves them on a port (4321, or the program's argument; 0 for a free one)
// until SIGINT or SIGTERM. kvgen writes it once: a copy changed since is kept.
void writeServerSkeleton(const CEmitContext& context, CTextBuffer& skeleton);

// The folder of the project that holds the copies of the service's documents
// (its WSDL and those its imports and includes name) the skeleton serves: the
// documents laid out as they lay, and documents.list naming them, the WSDL first.
std::string servedDocumentsFolder(const std::string& proj);

#endif
