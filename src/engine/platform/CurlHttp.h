// The process's one HTTP client, on libcurl. Requests run on a small pool of workers;
// they share one connection cache, DNS cache and TLS session cache, so requests to the
// same server reuse their connections. Certificates are checked (peer and host name), only
// http and https are spoken, redirects are not followed (a redirect would carry the
// request's key headers to another host; its answer comes back as it is).
//
// Each exchange ends after the client's time limit (Http::kDefaultTimeout unless set)
// and when its body grows past Http::kMaxBodyBytes. Destroying the client cancels what is
// still running at once, without waiting for any answer; the cancelled requests answer
// Other.
#pragma once

#include <atomic>
#include <memory>

#include "Http.h"

namespace engine {

class CurlHttp final : public Http {
public:
    static constexpr unsigned kDefaultWorkers = 4;

    explicit CurlHttp(unsigned workers = kDefaultWorkers);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    Task<HttpResponse> Send(HttpRequest request) override;
    void SetTimeout(std::chrono::milliseconds limit) override;
    void WaitIdle() override;

private:
    struct Shared;
    HttpResponse Perform(const HttpRequest& request);

    std::unique_ptr<Shared> shared_;
    std::atomic<bool> closing_{false};
    std::atomic<long long> timeoutMs_{kDefaultTimeout.count()};
    WorkerPool pool_;  // last: its workers stop before anything they use goes away
};

}  // namespace engine
