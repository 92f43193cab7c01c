// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. What the reading of a SOAP envelope
 * needs whatever the service: header entries that must be understood, the fields of a SOAP 1.2
 * Fault, and the decode error (the document's _private, error_size bytes) naming an element. */
#ifndef TESSARO_ENVELOPE_H
#define TESSARO_ENVELOPE_H

#include <stddef.h>

#include <libxml/tree.h>

#ifdef __cplusplus
extern "C" {
#endif

//a Header entry addressed to this node (SOAP 1.1: no actor, or the next one; SOAP 1.2: no role, the
//next one or the ultimate receiver) that says mustUnderstand="1" (or "true"): 1, and the entry named
//in the decode error and, whole, as {namespace}name in named (size bytes), since the caller asks only
//when no header part of the service names it
int tessaro_envelope_must_understand(xmlDocPtr doc, xmlNodePtr cur, char *named, size_t size, size_t error_size);

//whether the header entry is named by one of the NULL-ended "{namespace}name" texts (names NULL: none)
int tessaro_envelope_listed(const char *const *names, xmlNodePtr entry);

//whether a header entry is one a node processes although no header part of the service names it:
//the Security header when the node reads with WS-Security settings (security set), and those the
//caller declared understood
int tessaro_envelope_understood(const char *const *understood, int security, xmlNodePtr entry);

//where the fields of a SOAP 1.2 Fault go, each a buffer of the size beside it
typedef struct tessaro_fault12_t{
	char	*faultcode;
	size_t	faultcode_size;
	char	*subcode;
	size_t	subcode_size;
	char	*subcode_ns;
	size_t	subcode_ns_size;
	char	*faultstring;
	size_t	faultstring_size;
	char	*lang;
	size_t	lang_size;
}tessaro_fault12_t;

//where the fields of a project's fault message (fault: a struct with the members named so) go, as a
//tessaro_fault12_t's initializer
#define TESSARO_FAULT12_INTO(fault)	{(fault)->faultcode, sizeof((fault)->faultcode), (fault)->subcode, sizeof((fault)->subcode), \
	(fault)->subcode_ns, sizeof((fault)->subcode_ns), (fault)->faultstring, sizeof((fault)->faultstring), (fault)->lang, sizeof((fault)->lang)}

//a SOAP 1.2 Fault: Code/Value into faultcode (the prefix of the envelope's namespace written
//SOAP-ENV), Code/Subcode/Value into subcode (the namespace of its prefix into subcode_ns), the first
//Reason/Text into faultstring with its xml:lang into lang, and its Detail into *detail (NULL: none);
//-1 without the Code or the Reason the Fault must have
int tessaro_envelope_fault12(xmlNodePtr fault, const tessaro_fault12_t *into, xmlNodePtr *detail);

//how a fault is read into a project's fault message: where its fields go (faultcode and faultstring
//alone in SOAP 1.1), the message's C name as a failure names its members, the service's own namespaces
//(tessaro_tree_named), the decode error's size, and the project's reading of the detail element into
//the fault message (fault): 0, else -1
typedef struct tessaro_fault_reading_t{
	tessaro_fault12_t	into;
	const char	*type;
	const char	*const *own;
	size_t	error_size;
	int	(*detail)(void *fault, xmlDocPtr doc, xmlNodePtr detail);
	void	*fault;
}tessaro_fault_reading_t;

//a fault: SOAP 1.2's Fault as tessaro_envelope_fault12 reads it (soap12), else the faultcode,
//faultstring and detail children of a SOAP 1.1 fault, each once; its detail read by the reading's
//detail. -1, and why in the decode error, where a field stands twice, does not fit or is missing
int tessaro_envelope_fault(xmlNodePtr fault, const tessaro_fault_reading_t *reading, int soap12);

//-1, and in the decode error, unless a failure has said why already, why with the element at cur
//as {namespace}name (none when cur is NULL)
int tessaro_envelope_fail_at(xmlDocPtr doc, const char *why, xmlNodePtr cur, size_t error_size);

#ifdef __cplusplus
}
#endif

#endif
