// HTTP for the game: GET, POST and PUT (and DELETE) with headers and a JSON body, each sent on a
// background worker and answered through a task that a routine awaits on the main thread:
//
//     Routine Board::FetchRoutine() {
//         HttpResponse r = co_await Platform::http().Get(url, headers);  // a named list
//         if (r.error == HttpError::ConnectFailed) ...   // refused or unreachable
//         else if (r.ok()) Show(r.body);                 // any status, 404 included
//     }
//
// (Inside a co_await expression, pass named objects rather than brace-built ones: GCC 12
// destroys aggregate temporaries made there twice.)
//
// An answer is an answer whatever its status: its whole body comes back as text with the
// status code. Failures to exchange anything are told apart: a connection that was
// refused or could not reach the host is ConnectFailed; everything else (name resolution,
// a broken transfer, a time-out, TLS, an answer larger than kMaxBodyBytes) is Other.
//
// Every exchange has a time limit: kDefaultTimeout until SetTimeout sets another (the
// game host sets the configuration's requestTimeoutSeconds), so a server that takes the
// connection and never answers cannot hold the game.
//
// Plain HTTP goes only to this machine; anywhere else a request needs HTTPS, and one that
// asks for less fails at once (RefusedUrl says why) without anything sent.
//
// Characters that a URL cannot carry as they are (blanks, double quotes, braces, bytes
// beyond ASCII) are percent-encoded when the request is sent, so a query such as
// ?where={"deviceId":"abc"} may be written as it reads. A query value that may hold '&',
// '+', '#' or '=' of its own is encoded by the caller with EncodeComponent.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

enum class HttpMethod { Get, Post, Put, Delete };

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    // Sent as it is (UTF-8 JSON), with the content type exactly "application/json".
    std::optional<std::string> body;
};

enum class HttpError { None, ConnectFailed, Other };

struct HttpResponse {
    int status = 0;  // 0 when nothing was answered
    std::string body;
    HttpError error = HttpError::None;
    // A short reason for diagnostics. It never holds header values or bodies.
    std::string errorText;

    // The server answered (with any status).
    bool ok() const { return error == HttpError::None; }
};

class Http {
public:
    virtual ~Http() = default;

    // The limit of each exchange until SetTimeout sets another.
    static constexpr std::chrono::milliseconds kDefaultTimeout{3000};
    // The largest answer body taken in; a longer one fails as Other. Real answers (a
    // leaderboard page, a record) are a few kilobytes.
    static constexpr size_t kMaxBodyBytes = size_t{2} << 20;

    // Sends on a worker; the task holds the answer once it is in.
    virtual Task<HttpResponse> Send(HttpRequest request) = 0;
    // The limit for the whole of each exchange sent from now on; zero or less restores
    // kDefaultTimeout.
    virtual void SetTimeout(std::chrono::milliseconds limit) = 0;
    // Blocks until every request sent so far has its answer (tests, the headless driver).
    virtual void WaitIdle() = 0;

    Task<HttpResponse> Get(std::string url, std::vector<HttpHeader> headers = {});
    Task<HttpResponse> Post(std::string url, std::vector<HttpHeader> headers, std::string jsonBody);
    Task<HttpResponse> Put(std::string url, std::vector<HttpHeader> headers, std::string jsonBody);

    // Every byte but letters, digits and "-._~" as %XX: for one query value or path part.
    static std::string EncodeComponent(std::string_view value);
    // Encodes what a URL cannot carry and keeps everything that has a meaning in one
    // (":/?#[]@!$&'()*+,;=" and existing %XX escapes). Encoding twice changes nothing.
    static std::string EncodeUrl(std::string_view url);

    // Where the game may send a request: HTTPS anywhere (the certificate is always
    // checked), plain HTTP only to this machine (localhost, 127.0.0.0/8, ::1), where
    // nothing crosses a network. Nothing when `url` may be used; otherwise why not, in
    // words for the player ("plain HTTP to example.org ..."). A URL with a user part or
    // characters a host cannot hold is refused, so no reading of it names another host.
    static std::optional<std::string> RefusedUrl(std::string_view url);
    // The host of an http(s) URL, lower-case, without port or brackets; empty when none.
    static std::string HostOf(std::string_view url);
    // localhost, an address of 127.0.0.0/8, or ::1.
    static bool IsLoopbackHost(std::string_view host);

    // What every client checks and answers alike: a header that would break the request
    // (no name, a colon in the name, a line break that would start a header of its own),
    // and an exchange that failed before any answer.
    static bool MalformedHeader(const HttpHeader& header);
    static HttpResponse Failure(HttpError error, std::string why);
};

}  // namespace engine
