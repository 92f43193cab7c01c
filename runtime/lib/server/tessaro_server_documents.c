// SPDX-License-Identifier: Apache-2.0
/* tessaro: the documents a server answers GET and HEAD with: the service's WSDL and the documents its
 * imports and includes name, from a list made at start. A request names a document by the end of its
 * path, which is looked up in the list: no name a request gives is ever opened. Each document is a
 * regular file opened without following a link and without waiting on a pipe. The WSDL is read at start,
 * and the locations of its soap:address and soap12:address elements are noted there, so that each
 * answer names the address its request came to. */
#if !defined(_WIN32) && !defined(_GNU_SOURCE)
#define _GNU_SOURCE
#endif
#include "tessaro_server.h"
#include "tessaro_socket_sink.h"
#include "tessaro_util.h"

#include <libxml/parser.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#else
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

/* The most bytes a document (and the list) may have. */
#define DOCUMENTS_MOST_BYTES (64L * 1024 * 1024)
/* The file in the folder that lists the documents, the WSDL first. */
#define DOCUMENTS_LIST "documents.list"

typedef struct server_document {
    char *path;         /* the file */
    char *key;          /* the end of a request's path that names it: its path from the WSDL's folder, the
                           leading "../" dropped (a client resolves them against the WSDL's address) */
    size_t key_length;
} server_document_t;

struct tessaro_server_documents {
    server_document_t *items; /* items[0]: the WSDL */
    size_t count;
    char *wsdl;               /* the WSDL's bytes, read at start */
    size_t wsdl_length;
    size_t *spots;            /* the offset and length of each address location in them, in pairs */
    size_t spot_count;
    char *public_address;     /* NULL, or the address every served WSDL names */
    char *metrics_path;       /* NULL, or the path whose GET answers metrics_server's counters */
    const tessaro_server_t *metrics_server;
};

/* ---- files ---- */

/* The bytes of the regular file at path (a link or anything else is refused), in storage of their own
 * with a NUL behind them: NULL when it is no such file, cannot be read or passes the bound. */
static char *documents_read_file(const char *path, size_t *size)
{
    char *text = NULL;
#ifdef _WIN32
    /* a reparse point (a link) is opened as itself, and refused as no plain file */
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    BY_HANDLE_FILE_INFORMATION info;
    DWORD got;
    size_t have = 0;

    if (file == INVALID_HANDLE_VALUE)
        return NULL;
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
        info.nFileSizeHigh == 0 && info.nFileSizeLow < (DWORD)DOCUMENTS_MOST_BYTES &&
        (text = (char *)malloc((size_t)info.nFileSizeLow + 1)) != NULL) {
        while (have < info.nFileSizeLow && ReadFile(file, text + have, (DWORD)(info.nFileSizeLow - have), &got, NULL) && got > 0)
            have += got;
        if (have != info.nFileSizeLow) {
            free(text);
            text = NULL;
        }
    }
    CloseHandle(file);
#else
    /* O_NONBLOCK: a FIFO put where a document was is not waited on (fstat refuses it) */
    int file = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    size_t have = 0;
    ssize_t got;

    if (file < 0)
        return NULL;
    if (fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < DOCUMENTS_MOST_BYTES &&
        (text = (char *)malloc((size_t)info.st_size + 1)) != NULL) {
        while (have < (size_t)info.st_size &&
               ((got = read(file, text + have, (size_t)info.st_size - have)) > 0 || (got < 0 && errno == EINTR)))
            have += got > 0 ? (size_t)got : 0;
        if (have != (size_t)info.st_size) {
            free(text);
            text = NULL;
        }
    }
    close(file);
#endif
    if (text != NULL) {
        text[have] = '\0';
        *size = have;
    }
    return text;
}

/* A name the list gives: a relative path below the folder, '/' between its names. */
static int documents_safe_name(const char *name, size_t length)
{
    size_t i, start = 0;

    if (length == 0 || name[0] == '/')
        return 0;
    for (i = 0; i <= length; i++) {
        if (i == length || name[i] == '/') {
            if (i == start || (i - start == 2 && name[start] == '.' && name[start + 1] == '.') ||
                (i - start == 1 && name[start] == '.'))
                return 0;
            start = i + 1;
        } else if (name[i] == '\\' || name[i] == ':' || (unsigned char)name[i] < ' ') {
            return 0;
        }
    }
    return 1;
}

static char *documents_copy(const char *text, size_t length)
{
    char *copy = (char *)malloc(length + 1);

    if (copy != NULL) {
        memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

/* Adds the document of the list's name (its path from the folder; NULL: the WSDL given whole by path). */
static int documents_add(struct tessaro_server_documents *documents, const char *folder, const char *name, size_t length)
{
    server_document_t *item, *items = (server_document_t *)realloc(documents->items, (documents->count + 1) * sizeof(*items));
    size_t folder_length = strlen(folder);

    if (items == NULL)
        return TESSARO_ERROR;
    documents->items = items;
    item = &items[documents->count];
    memset(item, 0, sizeof(*item));
    if ((item->path = (char *)malloc(folder_length + length + 2)) == NULL)
        return TESSARO_ERROR;
    documents->count++;
    sprintf(item->path, "%s%s%.*s", folder,
            folder_length > 0 && folder[folder_length - 1] != '/' && folder[folder_length - 1] != '\\' ? "/" : "", (int)length, name);
    item->key = documents_copy(name, length);
    item->key_length = length;
    return item->key != NULL ? 0 : TESSARO_ERROR;
}

/* Each key becomes the document's path from the WSDL's folder without its leading "../": the folders
 * it shares with the WSDL go. The WSDL's own key is its name. */
static void documents_keys(struct tessaro_server_documents *documents)
{
    const char *wsdl = documents->items[0].key;
    size_t i, shared, at;

    /* the WSDL's own last: the others are compared with its path */
    for (i = documents->count; i-- > 0;) {
        server_document_t *item = &documents->items[i];
        for (shared = 0, at = 0; at < item->key_length && wsdl[at] == item->key[at]; at++)
            if (item->key[at] == '/')
                shared = at + 1;
        /* the WSDL's folder is all it shares: the rest names it from there */
        if (i == 0) {
            const char *last = strrchr(item->key, '/');
            shared = last != NULL ? (size_t)(last - item->key) + 1 : 0;
        }
        memmove(item->key, item->key + shared, item->key_length - shared + 1);
        item->key_length -= shared;
    }
}

/* The list in folder: each line a document's name, the WSDL's first. */
static int documents_list(struct tessaro_server_documents *documents, const char *folder)
{
    char *list_path = (char *)malloc(strlen(folder) + sizeof(DOCUMENTS_LIST) + 1);
    char *list, *line, *end;
    size_t size = 0, length;
    int result = 0;

    if (list_path == NULL)
        return TESSARO_ERROR;
    sprintf(list_path, "%s/%s", folder, DOCUMENTS_LIST);
    list = documents_read_file(list_path, &size);
    free(list_path);
    if (list == NULL)
        return TESSARO_ERROR;
    for (line = list; result == 0 && line < list + size; line = end + 1) {
        end = (char *)memchr(line, '\n', (size_t)(list + size - line));
        if (end == NULL)
            end = list + size;
        length = (size_t)(end - line);
        if (length > 0 && line[length - 1] == '\r')
            length--;
        if (length == 0)
            continue;
        result = documents_safe_name(line, length) ? documents_add(documents, folder, line, length) : TESSARO_ERROR;
    }
    free(list);
    return result == 0 && documents->count > 0 ? 0 : TESSARO_ERROR;
}

/* ---- the WSDL's addresses ---- */

#define DOCUMENTS_SOAP_NS "http://schemas.xmlsoap.org/wsdl/soap/"
#define DOCUMENTS_SOAP12_NS "http://schemas.xmlsoap.org/wsdl/soap12/"

typedef struct documents_scan {
    struct tessaro_server_documents *documents;
    xmlParserCtxtPtr parser;
    int failed;
} documents_scan_t;

/* The value of the unprefixed attribute location in the start tag text[0..length) (the parser found the
 * tag well-formed): its offset, and its length in *value_length; 0 when it has none. */
static size_t documents_location_in(const char *text, size_t length, size_t *value_length)
{
    size_t at = 1, name, name_length;
    char quote;

    while (at < length && text[at] != ' ' && text[at] != '\t' && text[at] != '\r' && text[at] != '\n' && text[at] != '>' && text[at] != '/')
        at++;
    for (;;) {
        while (at < length && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
            at++;
        for (name = at; at < length && text[at] != '=' && text[at] != ' ' && text[at] != '\t' && text[at] != '\r' && text[at] != '\n'; at++)
            ;
        name_length = at - name;
        while (at < length && text[at] != '\'' && text[at] != '"')
            at++;
        if (at >= length || name_length == 0)
            return 0;
        quote = text[at++];
        *value_length = 0;
        while (at + *value_length < length && text[at + *value_length] != quote)
            (*value_length)++;
        if (name_length == 8 && memcmp(text + name, "location", 8) == 0)
            return at;
        at += *value_length + 1;
    }
}

/* A start tag the parser read: for an address of either SOAP binding, where its location's value lies.
 * The parser stands at the tag's end; its start is the last '<' before (none stands in a tag). */
static void documents_on_element(void *context, const xmlChar *local, const xmlChar *prefix, const xmlChar *uri,
                                 int namespace_count, const xmlChar **namespaces, int attribute_count, int defaulted,
                                 const xmlChar **attributes)
{
    documents_scan_t *scan = (documents_scan_t *)context;
    struct tessaro_server_documents *documents = scan->documents;
    long end = xmlByteConsumed(scan->parser);
    size_t start, value, value_length = 0, *spots;

    (void)prefix; (void)namespace_count; (void)namespaces; (void)attribute_count; (void)defaulted; (void)attributes;
    if (uri == NULL || strcmp((const char *)local, "address") != 0 ||
        (strcmp((const char *)uri, DOCUMENTS_SOAP_NS) != 0 && strcmp((const char *)uri, DOCUMENTS_SOAP12_NS) != 0))
        return;
    if (end <= 0 || (size_t)end > documents->wsdl_length) {
        scan->failed = 1;
        return;
    }
    for (start = (size_t)end; start > 0 && documents->wsdl[start - 1] != '<'; start--)
        ;
    if (start == 0 || (value = documents_location_in(documents->wsdl + start - 1, (size_t)end - start + 1, &value_length)) == 0)
        return;
    spots = (size_t *)realloc(documents->spots, (documents->spot_count + 1) * 2 * sizeof(*spots));
    if (spots == NULL) {
        scan->failed = 1;
        return;
    }
    documents->spots = spots;
    spots[documents->spot_count * 2] = start - 1 + value;
    spots[documents->spot_count * 2 + 1] = value_length;
    documents->spot_count++;
}

/* Reads the WSDL and notes its addresses' locations; a WSDL the parser refuses is served as it is. */
static int documents_read_wsdl(struct tessaro_server_documents *documents)
{
    xmlSAXHandler sax;
    documents_scan_t scan;

    documents->wsdl = documents_read_file(documents->items[0].path, &documents->wsdl_length);
    if (documents->wsdl == NULL)
        return TESSARO_ERROR;
    memset(&sax, 0, sizeof(sax));
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = documents_on_element;
    memset(&scan, 0, sizeof(scan));
    scan.documents = documents;
    if (documents->wsdl_length > 0x7fffffff || (scan.parser = xmlCreatePushParserCtxt(&sax, &scan, NULL, 0, NULL)) == NULL)
        return 0;
    /* nothing is fetched, no entity expanded */
    xmlCtxtUseOptions(scan.parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseChunk(scan.parser, documents->wsdl, (int)documents->wsdl_length, 1);
    if (!scan.parser->wellFormed || scan.failed) {
        free(documents->spots);
        documents->spots = NULL;
        documents->spot_count = 0;
    }
    xmlFreeParserCtxt(scan.parser);
    return 0;
}

int tessaro_server_documents_new(tessaro_server_documents_t **out, const char *folder, const char *wsdl,
                                 const char *public_address)
{
    struct tessaro_server_documents *documents;
    int result;

    *out = NULL;
    if (folder == NULL && wsdl == NULL)
        return 0;
    if ((documents = (struct tessaro_server_documents *)calloc(1, sizeof(*documents))) == NULL)
        return TESSARO_ERROR;
    /* without a folder, the WSDL alone */
    result = folder != NULL ? documents_list(documents, folder) : documents_add(documents, "", wsdl, strlen(wsdl));
    if (result == 0 && folder == NULL) {
        const char *name = strrchr(wsdl, '/'), *other = strrchr(wsdl, '\\');
        name = other != NULL && (name == NULL || other > name) ? other : name;
        memmove(documents->items[0].key, name != NULL ? name + 1 : wsdl, strlen(name != NULL ? name + 1 : wsdl) + 1);
        documents->items[0].key_length = strlen(documents->items[0].key);
    } else if (result == 0) {
        documents_keys(documents);
    }
    if (result == 0 && public_address != NULL && (documents->public_address = documents_copy(public_address, strlen(public_address))) == NULL)
        result = TESSARO_ERROR;
    /* a WSDL given alone that cannot be read is answered 404: the server starts all the same */
    if (result == 0 && documents_read_wsdl(documents) != 0 && folder != NULL)
        result = TESSARO_ERROR;
    if (result != 0) {
        tessaro_server_documents_free(documents);
        return result;
    }
    *out = documents;
    return 0;
}

void tessaro_server_documents_free(tessaro_server_documents_t *documents)
{
    size_t i;

    if (documents == NULL)
        return;
    for (i = 0; i < documents->count; i++) {
        free(documents->items[i].path);
        free(documents->items[i].key);
    }
    free(documents->items);
    free(documents->wsdl);
    free(documents->spots);
    free(documents->public_address);
    free(documents->metrics_path);
    free(documents);
}

int tessaro_server_documents_metrics(tessaro_server_documents_t **documents, const char *path, const tessaro_server_t *server)
{
    char *copy = documents_copy(path, strlen(path));

    if (copy == NULL || (*documents == NULL && (*documents = (tessaro_server_documents_t *)calloc(1, sizeof(**documents))) == NULL)) {
        free(copy);
        return TESSARO_ERROR;
    }
    free((*documents)->metrics_path);
    (*documents)->metrics_path = copy;
    (*documents)->metrics_server = server;
    return 0;
}

/* ---- answers ---- */

/* The document target names (NULL for none): the WSDL for ...?wsdl, else the one whose key is the
 * longest end of the path that begins behind a '/'. A path with an escape, a backslash, a control
 * character or a ".." names none. */
static const server_document_t *documents_find(const struct tessaro_server_documents *documents, const char *target,
                                               size_t length)
{
    const char *query = (const char *)memchr(target, '?', length);
    size_t path_length = query != NULL ? (size_t)(query - target) : length, at, i;

    if (documents == NULL || documents->count == 0)
        return NULL;
    if (query != NULL)
        return length - path_length == 5 && (memcmp(query, "?wsdl", 5) == 0 || memcmp(query, "?WSDL", 5) == 0) ? &documents->items[0] : NULL;
    for (at = 0; at < path_length; at++) {
        if (target[at] == '%' || target[at] == '\\' || (unsigned char)target[at] <= ' ' ||
            (target[at] == '.' && at + 1 < path_length && target[at + 1] == '.' && (at == 0 || target[at - 1] == '/') &&
             (at + 2 == path_length || target[at + 2] == '/')))
            return NULL;
    }
    for (at = 0; at < path_length; at++) {
        if (target[at] != '/')
            continue;
        for (i = 0; i < documents->count; i++)
            if (documents->items[i].key_length == path_length - at - 1 && memcmp(documents->items[i].key, target + at + 1, path_length - at - 1) == 0)
                return &documents->items[i];
    }
    return NULL;
}

/* Whether host (a Host value) is a name or address and a port, and nothing that could break out of
 * the attribute it is written into. */
static int documents_plain_host(const char *host, size_t length)
{
    size_t i;

    for (i = 0; i < length; i++)
        if (!((host[i] >= 'a' && host[i] <= 'z') || (host[i] >= 'A' && host[i] <= 'Z') || (host[i] >= '0' && host[i] <= '9') ||
              strchr(".-_:[]", host[i]) != NULL))
            return 0;
    return length > 0;
}

/* The address the socket was reached at, as a URL's host and port. */
static void documents_socket_host(tessaro_socket_t sock, char *host, size_t size)
{
    struct sockaddr_storage address;
    socklen_t length = sizeof(address);
    char name[64] = "localhost";
    unsigned int port = 0;

    if (getsockname(sock, (struct sockaddr *)&address, &length) == 0) {
        if (address.ss_family == AF_INET6) {
            struct sockaddr_in6 *six = (struct sockaddr_in6 *)&address;
            name[0] = '[';
            if (inet_ntop(AF_INET6, &six->sin6_addr, name + 1, sizeof(name) - 2) != NULL)
                strcat(name, "]");
            else
                strcpy(name, "localhost");
            port = ntohs(six->sin6_port);
        } else if (address.ss_family == AF_INET) {
            struct sockaddr_in *four = (struct sockaddr_in *)&address;
            if (inet_ntop(AF_INET, &four->sin_addr, name, sizeof(name)) == NULL)
                strcpy(name, "localhost");
            port = ntohs(four->sin_port);
        }
    }
    snprintf(host, size, port != 0 ? "%s:%u" : "%s", name, port);
}

/* The address the WSDL names for a request to target that came to host: the public address when one is
 * set, else the scheme, host and path the request was sent to; XML-escaped into out (NUL-ended) */
static char *documents_address(const struct tessaro_server_documents *documents, const tessaro_server_document_request_t *request)
{
    char socket_host[96], *plain, *out, *to;
    const char *from;
    size_t path_length = request->target_length, length;

    if (documents->public_address != NULL) {
        plain = documents_copy(documents->public_address, strlen(documents->public_address));
    } else {
        const char *query = (const char *)memchr(request->target, '?', request->target_length);
        int own = request->host != NULL && documents_plain_host(request->host, request->host_length);
        if (!own)
            documents_socket_host(request->socket, socket_host, sizeof(socket_host));
        if (query != NULL)
            path_length = (size_t)(query - request->target);
        length = 8 + (own ? request->host_length : strlen(socket_host)) + path_length + 2;
        if ((plain = (char *)malloc(length)) != NULL)
            snprintf(plain, length, "%s://%.*s%.*s", request->tls ? "https" : "http", own ? (int)request->host_length : (int)strlen(socket_host),
                     own ? request->host : socket_host, (int)path_length, request->target);
    }
    if (plain == NULL || (out = (char *)malloc(strlen(plain) * 6 + 1)) == NULL) {
        free(plain);
        return NULL;
    }
    for (from = plain, to = out; *from != '\0'; from++) {
        const char *entity = *from == '&' ? "&amp;" : *from == '<' ? "&lt;" : *from == '"' ? "&quot;" : *from == '\'' ? "&apos;" : NULL;
        if (entity != NULL) {
            strcpy(to, entity);
            to += strlen(entity);
        } else {
            *to++ = *from;
        }
    }
    *to = '\0';
    free(plain);
    return out;
}

/* The length of the WSDL with each address's location holding address_length bytes. */
static size_t documents_wsdl_length(const struct tessaro_server_documents *documents, size_t address_length)
{
    size_t length = documents->wsdl_length, i;

    for (i = 0; i < documents->spot_count; i++)
        length = length - documents->spots[i * 2 + 1] + address_length;
    return length;
}

/* Writes the WSDL with address at each address's location into to. */
static void documents_wsdl_write(const struct tessaro_server_documents *documents, const char *address, size_t address_length, char *to)
{
    size_t i, from = 0;

    for (i = 0; i < documents->spot_count; i++) {
        memcpy(to, documents->wsdl + from, documents->spots[i * 2] - from);
        to += documents->spots[i * 2] - from;
        memcpy(to, address, address_length);
        to += address_length;
        from = documents->spots[i * 2] + documents->spots[i * 2 + 1];
    }
    memcpy(to, documents->wsdl + from, documents->wsdl_length - from);
}

/* A status answer with a line of text that closes the connection. */
static int documents_status(int status, const char *reason, const char *text, char **answer, tessaro_size_t *length)
{
    size_t size = strlen(reason) + strlen(text) + 160;

    if ((*answer = (char *)malloc(size)) == NULL)
        return TESSARO_ERROR;
    *length = (tessaro_size_t)snprintf(*answer, size,
                                       "HTTP/1.1 %d %s\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: %u\r\n"
                                       "Connection: close\r\n\r\n%s",
                                       status, reason, (unsigned int)strlen(text), text);
    return 0;
}

/* Whether target's path (its query aside) is the documents' metrics path. */
static int documents_asks_metrics(const struct tessaro_server_documents *documents, const char *target, size_t length)
{
    const char *query = (const char *)memchr(target, '?', length);
    size_t path_length = query != NULL ? (size_t)(query - target) : length;

    return documents != NULL && documents->metrics_path != NULL && strlen(documents->metrics_path) == path_length &&
           memcmp(documents->metrics_path, target, path_length) == 0;
}

/* The server's counters as text (malloc): NULL when no memory is left. */
static char *documents_metrics_text(const struct tessaro_server_documents *documents, size_t *size)
{
    tessaro_server_counters_t counters;
    char *text = (char *)malloc(2048);
    int length;

    tessaro_server_counters(documents->metrics_server, &counters);
    if (text == NULL || (length = tessaro_server_metrics_text(&counters, text, 2048)) < 0) {
        free(text);
        return NULL;
    }
    *size = (size_t)length;
    return text;
}

/* The head of a 200 answer of size bytes of the media type given into head: its length. */
static size_t documents_ok_head(const char *type, size_t size, tessaro_server_document_request_t *request, char *head, size_t room)
{
    request->status = 200;
    return (size_t)snprintf(head, room, "HTTP/1.1 200 OK\r\nContent-Type: %s\r\nContent-Length: %lu\r\n%s\r\n", type, (unsigned long)size,
                            request->keep ? "" : "Connection: close\r\n");
}

/* Room for an answer of a head and size bytes of body (none for HEAD), the head written: the body's
 * place, or NULL when no memory is left. */
static char *documents_ok_room(const char *type, size_t size, tessaro_server_document_request_t *request, char **answer, tessaro_size_t *length)
{
    char head[192];
    size_t head_length = documents_ok_head(type, size, request, head, sizeof(head));

    if ((*answer = (char *)malloc(head_length + (request->head ? 0 : size) + 1)) == NULL)
        return NULL;
    memcpy(*answer, head, head_length);
    *length = (tessaro_size_t)(head_length + (request->head ? 0 : size));
    return *answer + head_length;
}

/* A 200 answer of body[0..size) (HEAD: its head alone), of the media type given: 0, or TESSARO_ERROR when no
 * memory is left. */
static int documents_ok(const char *type, const char *body, size_t size, tessaro_server_document_request_t *request,
                        char **answer, tessaro_size_t *length)
{
    char *to = documents_ok_room(type, size, request, answer, length);

    if (to == NULL)
        return TESSARO_ERROR;
    if (!request->head)
        memcpy(to, body, size);
    return 0;
}

#define DOCUMENTS_XML "text/xml; charset=utf-8"

/* The WSDL's answer, each address's location naming the request's address, written into the answer
 * itself: a large WSDL is copied once for each request. 1 and the answer, 0 when the WSDL cannot be
 * answered, TESSARO_ERROR when no memory is left. */
static int documents_wsdl_answer(const struct tessaro_server_documents *documents, tessaro_server_document_request_t *request,
                                 char **answer, tessaro_size_t *length)
{
    char *address = documents->spot_count > 0 ? documents_address(documents, request) : NULL, *to;
    size_t address_length = address != NULL ? strlen(address) : 0;
    int result = 1;

    if (documents->wsdl == NULL || (documents->spot_count > 0 && address == NULL)) {
        free(address);
        return 0;
    }
    to = documents_ok_room(DOCUMENTS_XML, documents_wsdl_length(documents, address_length), request, answer, length);
    if (to == NULL)
        result = TESSARO_ERROR;
    else if (!request->head)
        documents_wsdl_write(documents, address, address_length, to);
    free(address);
    return result;
}

int tessaro_server_document_answer(const tessaro_server_documents_t *documents, tessaro_server_document_request_t *request,
                                   char **answer, tessaro_size_t *length)
{
    const int metrics = documents_asks_metrics(documents, request->target, request->target_length);
    const server_document_t *document = metrics ? NULL : documents_find(documents, request->target, request->target_length);
    char *body = NULL;
    size_t size = 0;
    int result = 0;

    *answer = NULL;
    *length = 0;
    if (document != NULL && document == &documents->items[0] && (result = documents_wsdl_answer(documents, request, answer, length)) != 0)
        return result < 0 ? TESSARO_ERROR : 0;
    body = metrics ? documents_metrics_text(documents, &size)
           : document == NULL || document == &documents->items[0] ? NULL
                                                                : documents_read_file(document->path, &size);
    if (body == NULL && metrics)
        return TESSARO_ERROR;
    if (body == NULL) {
        request->keep = 0;
        request->status = 404;
        return documents_status(404, "Not Found", document == NULL ? "no such document of the service\n" : "the document cannot be read\n",
                                answer, length);
    }
    result = documents_ok(metrics ? "text/plain; version=0.0.4" : DOCUMENTS_XML, body, size, request, answer, length);
    free(body);
    return result;
}

/* Gives bytes[0..len), which outlive the connection, to the server's sends on the connection as they are,
 * else sends them: 0, or the send's failure. */
static int documents_give(tessaro_server_connection_t *connection, const char *bytes, size_t len)
{
    tessaro_size_t sent;

    if (len == 0 || tessaro_socket_sink_adopt(connection->socket, bytes, (tessaro_size_t)len, NULL, NULL))
        return 0;
    return tessaro_socket_send_all(connection->socket, bytes, (tessaro_size_t)len, &sent, connection->deadline - tessaro_clock_usec());
}

/* Sends text[0..len), copied as a send is: 0, or the send's failure. */
static int documents_copy_send(tessaro_server_connection_t *connection, const char *text, size_t len)
{
    tessaro_size_t sent;

    return tessaro_socket_send_all(connection->socket, text, (tessaro_size_t)len, &sent, connection->deadline - tessaro_clock_usec());
}

/* The WSDL's answer on a plain connection: its head and each address copied, the WSDL's own bytes between
 * them given as they are. 1 once sent (0 in *result, or the send's failure), 0 when it cannot be answered so. */
static int documents_wsdl_send(const struct tessaro_server_documents *documents, tessaro_server_document_request_t *request,
                               tessaro_server_connection_t *connection, int *result)
{
    char head[192], *address;
    size_t address_length, head_length, i, from = 0;

    if (documents->wsdl == NULL || request->head || request->tls)
        return 0;
    address = documents->spot_count > 0 ? documents_address(documents, request) : NULL;
    if (documents->spot_count > 0 && address == NULL)
        return 0;
    address_length = address != NULL ? strlen(address) : 0;
    head_length = documents_ok_head(DOCUMENTS_XML, documents_wsdl_length(documents, address_length), request, head, sizeof(head));
    *result = documents_copy_send(connection, head, head_length);
    for (i = 0; *result == 0 && i < documents->spot_count; i++) {
        *result = documents_give(connection, documents->wsdl + from, documents->spots[i * 2] - from);
        if (*result == 0)
            *result = documents_copy_send(connection, address, address_length);
        from = documents->spots[i * 2] + documents->spots[i * 2 + 1];
    }
    if (*result == 0)
        *result = documents_give(connection, documents->wsdl + from, documents->wsdl_length - from);
    free(address);
    return 1;
}

int tessaro_server_document_send(const tessaro_server_documents_t *documents, tessaro_server_document_request_t *request,
                                 tessaro_server_connection_t *connection)
{
    char *answer;
    tessaro_size_t length;
    int result;

    request->socket = connection->socket;
    request->tls = connection->tls != NULL;
    if (documents != NULL && documents->count > 0 && !documents_asks_metrics(documents, request->target, request->target_length) &&
        documents_find(documents, request->target, request->target_length) == &documents->items[0] &&
        documents_wsdl_send(documents, request, connection, &result))
        return result;
    if (tessaro_server_document_answer(documents, request, &answer, &length) != 0)
        return TESSARO_ERROR;
    return tessaro_server_send_block(connection, answer, length);
}
