// The HTTP client of a game without network: every request answers at once as a failed
// connection, and nothing is sent.
#pragma once

#include "Http.h"

namespace engine {

class NullHttp final : public Http {
public:
    Task<HttpResponse> Send(HttpRequest request) override;
    void SetTimeout(std::chrono::milliseconds) override {}
    void WaitIdle() override {}
};

}  // namespace engine
