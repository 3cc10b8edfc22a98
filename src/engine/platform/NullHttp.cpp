/*
 * Answers each request with an already finished task that carries a ConnectFailed error.
 */
#include "NullHttp.h"

namespace engine {

Task<HttpResponse> NullHttp::Send(HttpRequest) {
    HttpResponse r;
    r.error = HttpError::ConnectFailed;
    r.errorText = "no network client";
    return Task<HttpResponse>::Done(std::move(r));
}

}  // namespace engine
