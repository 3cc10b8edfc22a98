// The process's one HTTP client in the browser: each request goes through the page's
// fetch(), answered on the main thread between frames, so no worker threads are needed.
// The request and the answer are those the desktop client exchanges: the same method,
// headers and JSON body (with the content type "application/json"), the whole answer's
// body as it came, any status. What the browser does not let a page choose stays the
// browser's own (the user agent, the connection).
//
// Failures are told apart as far as a page can see them: fetch() reports a refused or
// unreachable server, a failed name lookup and a request the server's CORS answer forbids
// alike, and all of them count as ConnectFailed; a time-out, a redirect (never followed,
// as on the desktop) and a broken answer are Other. The time limit covers the whole
// exchange, body included.
#pragma once

#include <atomic>
#include <map>
#include <memory>

#include "Http.h"

namespace engine {

class FetchHttp final : public Http {
public:
    FetchHttp();
    ~FetchHttp() override;
    FetchHttp(const FetchHttp&) = delete;
    FetchHttp& operator=(const FetchHttp&) = delete;

    Task<HttpResponse> Send(HttpRequest request) override;
    void SetTimeout(std::chrono::milliseconds limit) override;
    std::chrono::milliseconds timeout() const { return std::chrono::milliseconds(timeoutMs_); }
    // A page cannot block for its answers; what is still running ends on its own, and is
    // answered Other once the client is gone.
    void WaitIdle() override {}

    // Called by the page's script with a request's outcome.
    void Complete(int id, HttpResponse response);
    static FetchHttp* Current();

private:
    std::map<int, std::shared_ptr<TaskState<HttpResponse>>> pending_;
    int nextId_ = 1;
    long long timeoutMs_ = kDefaultTimeout.count();
};

}  // namespace engine
