// SPDX-License-Identifier: Apache-2.0
// A service call over the HTTP client: the envelope goes as a POST with the
// SOAP headers, and whatever HTTP answer comes back is the call's answer.
#include "net/SoapCall.h"

#include "net/DetachedThread.h"

#include <chrono>
#include <condition_variable>

namespace {

const char* const kAgent = "Kelvane call";

HttpClient::ConnectionOptions connectionOptions(const SoapCallRequest& request)
{
    HttpClient::ConnectionOptions options;
    options.caFile = request.caFile;
    options.verifyCertificate = request.verifyCertificate;
    options.proxy = request.proxy;
    options.proxyUser = request.proxyUser;
    options.proxyPassword = request.proxyPassword;
    if (request.auth == SoapCallRequest::AuthBasic)
        options.authentication = HttpClient::ConnectionOptions::AuthBasic;
    else if (request.auth == SoapCallRequest::AuthDigest)
        options.authentication = HttpClient::ConnectionOptions::AuthDigest;
    return options;
}

bool isSoap11(const std::string& contentType)
{
    return contentType.compare(0, 8, "text/xml") == 0;
}

std::vector<HttpClient::Header> requestHeaders(const SoapCallRequest& request)
{
    std::vector<HttpClient::Header> headers{{"Content-Type", request.contentType}};
    // SOAP 1.1 names the action in a header of its own, quoted, even when empty;
    // SOAP 1.2 carries it in the content type.
    if (isSoap11(request.contentType))
        headers.emplace_back("SOAPAction", "\"" + request.soapAction + "\"");
    return headers;
}

SoapCallResult::Outcome outcomeOf(HttpClient::FailureKind kind)
{
    switch (kind) {
    case HttpClient::FailureRefused: return SoapCallResult::Refused;
    case HttpClient::FailureHostNotFound: return SoapCallResult::HostNotFound;
    case HttpClient::FailureTls: return SoapCallResult::Tls;
    case HttpClient::FailureProxy: return SoapCallResult::Proxy;
    case HttpClient::FailureTimedOut: return SoapCallResult::TimedOut;
    case HttpClient::FailureCancelled: return SoapCallResult::Cancelled;
    default: return SoapCallResult::Failed;
    }
}

// The exchange itself, on the thread of its own: fills result.
void exchange(HttpClient& client, const SoapCallRequest& request, SoapCallResult& result);

SoapCallResult cancelledResult(const SoapCallRequest& request)
{
    SoapCallResult result;
    result.outcome = SoapCallResult::Cancelled;
    result.why = request.endpoint + ": cancelled";
    return result;
}

}  // namespace

struct SoapCall::Exchange {
    HttpClient client;
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    bool cancelled = false;
    SoapCallResult result;
};

// The order of steps matters. A cancel left over from idle time is used up first. Then current_ is
// published so cancel can reach this exchange. Then the worker starts, and send waits on the
// exchange alone, never holding lock_ while it sleeps.
SoapCallResult SoapCall::send(const SoapCallRequest& request)
{
    // Taken before anything else, so seconds also covers a send that returns Cancelled without any
    // network work.
    const auto start = std::chrono::steady_clock::now();
    auto running = std::make_shared<Exchange>();
    {
        std::lock_guard<std::mutex> lock(lock_);
        // A cancel that came while no send was under way ends this send before any connection is
        // made. Clearing the flag lets it end only this one send.
        if (cancelled_) {
            cancelled_ = false;
            return cancelledResult(request);
        }
        // Set under lock_ before the thread starts, so any cancel from this point on finds this
        // exchange rather than setting cancelled_.
        current_ = running;
    }
    // The thread holds the exchange as long as it runs, also after a cancel returned.
    startDetachedThread([running, request] {
        // The worker fills a local result and moves it in only under the exchange lock, so the
        // waiting side never sees it half filled.
        SoapCallResult result;
        exchange(running->client, request, result);
        running->client.close();
        std::lock_guard<std::mutex> lock(running->lock);
        running->result = std::move(result);
        running->done = true;
        running->changed.notify_all();
    });
    SoapCallResult result;
    {
        std::unique_lock<std::mutex> lock(running->lock);
        // The predicate covers a notify that comes before the wait begins, and spurious wakeups.
        running->changed.wait(lock, [&] { return running->done || running->cancelled; });
        // When the worker finished and a cancel also came, done wins and the real answer is
        // returned.
        result = running->done ? std::move(running->result) : cancelledResult(request);
    }
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Cleared so that a cancel arriving after this sets cancelled_ and ends the next send
        // instead.
        current_.reset();
    }
    // Measured on the caller's side, so for a cancel it is the time until the cancel, not until
    // the background exchange ends.
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

// lock_ is released before the exchange's lock is taken, so the two mutexes are never held
// together.
void SoapCall::cancel()
{
    std::shared_ptr<Exchange> running;
    {
        std::lock_guard<std::mutex> lock(lock_);
        running = current_;
        if (!running) {
            // Several cancels with no send under way still end only the next single send, because
            // this is a flag and not a count.
            cancelled_ = true;
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(running->lock);
        // Set and notified under the exchange lock, so the waiting send cannot miss it between
        // checking its predicate and going to sleep.
        running->cancelled = true;
        running->changed.notify_all();
    }
    // Ends the exchange's own work early where the transport can.
    running->client.cancel();
}

namespace {

void noteFailure(const HttpClient& client, const SoapCallRequest& request, SoapCallResult& result)
{
    result.outcome = outcomeOf(client.failureKind());
    const std::string cause = client.failure();
    // With endpoint "h" and an empty failure text this gives "h: the call failed".
    result.why = request.endpoint + ": " + (cause.empty() ? "the call failed" : cause);
}

// The answer's status, headers and body; outcome stays Failed when the body broke off.
void readAnswer(HttpClient& client, SoapCallResult& result)
{
    result.status = client.statusCode();
    result.reason = client.reasonPhrase();
    result.headers = client.responseHeaders();
    try {
        // Reads 16384-byte pieces until read returns 0; the response size limit is set on the
        // client in exchange.
        char piece[16384];
        while (const std::size_t count = client.read(piece, sizeof piece))
            result.body.append(piece, count);
    } catch (const std::exception&) {
        // outcome stays Failed while status, reason and headers are already filled; exchange then
        // adds the failure's kind and text.
        return;
    }
    result.outcome = SoapCallResult::Answered;
}

// 401 and 407 come as answers, but say that the call did not get through.
void noteRefusal(const SoapCallRequest& request, SoapCallResult& result)
{
    // The wording depends on whether this call sent credentials at all.
    if (result.status == 401) {
        result.outcome = SoapCallResult::Authentication;
        result.why = request.endpoint + (request.auth == SoapCallRequest::AuthNone
                                             ? ": the service asks for a user and password (HTTP 401)"
                                             : ": the service refused the user and password (HTTP 401)");
    } else if (result.status == 407) {
        result.outcome = SoapCallResult::Proxy;
        // request.proxy is named as written, and may be empty when the system's setting was used.
        result.why = request.endpoint + ": the proxy " + request.proxy + " refused the credentials (HTTP 407)";
    }
}

void exchange(HttpClient& client, const SoapCallRequest& request, SoapCallResult& result)
{
    const UrlParts parts = UrlParts::split(request.endpoint);
    const UrlScheme scheme = parts.schemeNumber();
    // Any other scheme, ftp included, returns with outcome left at Failed and status 0, before any
    // connection.
    if (scheme != SchemeHttp && scheme != SchemeHttps) {
        result.why = request.endpoint + ": not an http or https address";
        return;
    }
    client.setTimeout(request.timeoutSeconds);
    // 64 << 20 is 67108864 bytes.
    client.setMaximumResponseSize(SoapCall::kMaximumAnswerSize);
    client.setConnectionOptions(connectionOptions(request));
    // User and password go to openUrl only for Basic or Digest; with AuthNone they are passed as
    // null even when filled.
    const bool withCredentials = request.auth != SoapCallRequest::AuthNone;
    if (!client.openUrl(request.endpoint, withCredentials ? request.user.c_str() : nullptr,
                        withCredentials ? request.password.c_str() : nullptr, kAgent)
        || !client.post(parts.path, requestHeaders(request), request.envelope)) {
        noteFailure(client, request, result);
        return;
    }
    readAnswer(client, result);
    // Failed here can only mean that reading the body threw; any other outcome is an HTTP answer,
    // checked for 401 and 407.
    if (result.outcome == SoapCallResult::Failed)
        noteFailure(client, request, result);
    else
        noteRefusal(request, result);
}

}  // namespace
