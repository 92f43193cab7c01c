// SPDX-License-Identifier: Apache-2.0
// The transport-neutral half of the HTTP client: address splitting, request
// dispatch and the multipart body. The transports live in HttpClientWinInet.cpp
// and HttpClientCurl.cpp.
#include "net/HttpClient.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

// kMultipartContentTypeHeader repeats this text after boundary=, and multipartBody puts "--"
// before it on each delimiter line, so the two must always change together or a server finds no
// parts.
const char* const HttpClient::kBoundary = "--MULTI-PARTS-FORM-DATA-BOUNDARY";
const char* const HttpClient::kDefaultAcceptHeader = "Accept: */*;";
const char* const HttpClient::kDefaultContentTypeHeader =
    "Content-Type: application/x-www-form-urlencoded\r\n";
const char* const HttpClient::kGetAcceptHeader = "Accept: */*\r\n";
const char* const HttpClient::kMultipartContentTypeHeader =
    "Content-Type: multipart/form-data; boundary=--MULTI-PARTS-FORM-DATA-BOUNDARY\r\n";

namespace {

// Lets an empty piece of a split address mean "none" to connect. The pointer points into text, so
// it is valid only while that string lives, which in openUrl lasts until connect returns.
const char* nullWhenEmpty(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

// Null and "" both mean not given, as connect's contract for user and password says.
bool isGiven(const char* text)
{
    return text != nullptr && *text != '\0';
}

// Binary mode passes an uploaded file into the multipart body byte for byte. A file that cannot be
// opened throws, and attempt reports that as a failed request.
std::string fileBytes(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw std::runtime_error("request failed");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool HttpClient::connect(const std::string& host, int port, const char* user, const char* password,
                         int scheme, const std::string& agent)
{
    // The earlier connection and its failure text are dropped first, so a failed connect leaves
    // neither behind.
    close();
    setFailure(std::string(), FailureNone);
    try {
        openConnection(host, port, user, password, scheme, agent);
        // Recorded only after the transport opened, so host() and the rest describe the connection
        // in use.
        recordConnection(host, port, user, password, scheme);
        // Each new connection starts with no form arguments and the default headers.
        reset();
        return true;
    } catch (const std::exception& failure) {
        noteFailure(failure);
        close();
        return false;
    }
}

// The transport's own words when it has them, else the client's fixed text.
void HttpClient::noteFailure(const std::exception& failure)
{
    // Example: libcurl's refusal gives "connection refused" with FailureRefused; a throw the
    // transport left undescribed keeps its own text, such as "open internet failed...", with
    // FailureOther.
    const std::string cause = transportFailure();
    if (cause.empty())
        setFailure(failure.what(), FailureOther);
    else
        setFailure(cause, transportFailureKind());
}

void HttpClient::setFailure(const std::string& text, FailureKind kind)
{
    failure_ = text;
    failureKind_ = kind;
}

HttpClient::FailureKind HttpClient::failureKind() const
{
    if (!failure_.empty())
        return failureKind_;
    return transportFailure().empty() ? FailureNone : transportFailureKind();
}

std::string HttpClient::failure() const
{
    return failure_.empty() ? transportFailure() : failure_;
}

void HttpClient::recordConnection(const std::string& host, int port, const char* user,
                                  const char* password, int scheme)
{
    host_ = host;
    // A port of 0 is stored as the scheme's default, so port() reports the port in use.
    port_ = port != 0 ? port : UrlParts::defaultPort(scheme);
    scheme_ = scheme;
    user_ = isGiven(user) ? user : "";
    password_ = isGiven(password) ? password : "";
}

bool HttpClient::openUrl(const std::string& address, const char* user, const char* password,
                         const std::string& agent)
{
    const UrlParts parts = UrlParts::split(address);
    objectPath_ = parts.path;
    // A negative port is refused as "bad port" before any connection is tried.
    if (parts.port < 0) {
        setFailure("bad port", FailureOther);
        return false;
    }
    // Credentials passed in win over those in the address; empty ones from the address become
    // null.
    const char* const userName = isGiven(user) ? user : nullWhenEmpty(parts.user);
    const char* const secret = isGiven(password) ? password : nullWhenEmpty(parts.password);
    return connect(parts.host, parts.portOrDefault(), userName, secret, parts.schemeNumber(), agent);
}

bool HttpClient::request(const std::string& objectPath, int method, const char* referrer)
{
    return attempt(objectPath, [&] {
        switch (method) {
        case MethodGet: get(objectPath, referrer); break;
        case MethodPostUrlEncoded: postUrlEncoded(objectPath, referrer); break;
        case MethodPostMultipart: postMultipart(objectPath, referrer); break;
        default: throw std::runtime_error("request failed...");
        }
        // An error page is no document: the caller must not take it for one.
        const int status = statusCode();
        // Returning false keeps this text, since attempt clears failures only on success. Example:
        // 404 with reason "Not Found" gives "HTTP 404 Not Found". Closing the request makes a
        // later read throw instead of handing out the error page.
        if (status >= 400) {
            setFailure("HTTP " + std::to_string(status) + " " + statusReason(), FailureOther);
            closeRequest();
            return false;
        }
        return true;
    });
}

bool HttpClient::post(const std::string& objectPath, const std::vector<Header>& headers, const std::string& body)
{
    // No status check here, unlike request: a 500 counts as success.
    return attempt(objectPath, [&] {
        sendPost(objectPath, headers, body);
        return true;
    });
}

// Runs a request; its failures, thrown or returned, leave no request open.
bool HttpClient::attempt(const std::string& objectPath, const std::function<bool()>& send)
{
    try {
        if (!send())
            return false;
        // The path is recorded, and the failure cleared, only when the request succeeded.
        objectPath_ = objectPath;
        setFailure(std::string(), FailureNone);
        return true;
    } catch (const std::exception& failure) {
        noteFailure(failure);
        closeRequest();
        return false;
    }
}

void HttpClient::reset()
{
    formArguments_.clear();
    acceptHeader_ = kDefaultAcceptHeader;
    contentTypeHeader_ = kDefaultContentTypeHeader;
}

std::string HttpClient::headerLine(const Header& header)
{
    // Example: {"SOAPAction", "x"} gives "SOAPAction: x". Name and value are checked together.
    const std::string line = header.first + ": " + header.second;
    if (line.find_first_of("\r\n") != std::string::npos)
        throw std::runtime_error("additional header failed...");
    return line;
}

std::string HttpClient::multipartBody(const std::vector<FormArgument>& arguments)
{
    const std::string boundary = kBoundary;
    std::string body;
    for (const FormArgument& argument : arguments) {
        // Example: one text argument a=1 gives the delimiter line, Content-Disposition with
        // name="a", a blank line, 1, and then the closing line. A file part carries the local path
        // in filename. With no arguments, only the closing line is written.
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + argument.name + "\"";
        if (argument.isFile)
            body += "; filename=\"" + argument.value + "\"\r\n\r\n" + fileBytes(argument.value) + "\r\n";
        else
            body += "\r\n\r\n" + argument.value + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}
