/*
 * Sends HTTP requests through the browser's fetch() and turns each outcome into a finished task.
 * Send checks the request, files a task state under a new id and starts the script with that id.
 * When the exchange ends, the script calls floemark_fetch_done, which builds the response and
 * passes it to the current client's Complete, and that finishes the state filed under the id. The
 * id is all that ties an answer to its request, so it must be in `pending_` until the answer
 * comes.
 */
#include <emscripten.h>

#include <cstdlib>

#include "FetchHttp.h"

namespace engine {

namespace {

// The script reports only an id, so this pointer is how the callback finds the client. The
// constructor sets it and the destructor clears it.
FetchHttp* current = nullptr;

const char* MethodName(HttpMethod m) {
    switch (m) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
        case HttpMethod::Delete: return "DELETE";
    }
    // Reached only by a value outside the enumeration.
    return "GET";
}

// Starts one exchange; its outcome comes back through floemark_fetch_done. `headers` is
// a JSON array of [name, value] pairs; `body` is null for none.
// The page's own script, laid out as JavaScript.
// clang-format off
EM_JS(void, StartFetch, (int id, const char* method, const char* url, const char* headers, const char* body,
                         int bodyLength, int timeoutMs, int maxBytes), {
    const init = {
        method: UTF8ToString(method),
        headers: JSON.parse(UTF8ToString(headers)),
        redirect: "manual",
        cache: "no-store",
        credentials: "omit",
    };
    if (body) init.body = HEAPU8.slice(body, body + bodyLength);
    let timedOut = false;
    const abort = new AbortController();
    init.signal = abort.signal;
    const timer = timeoutMs > 0 ? setTimeout(() => { timedOut = true; abort.abort(); }, timeoutMs) : null;
    let finished = false;
    const done = (status, bytes, kind, why) => {
        // Once only: an exchange given up (too large) may still report its abort.
        if (finished) return;
        finished = true;
        if (timer !== null) clearTimeout(timer);
        const n = bytes ? bytes.length : 0;
        const data = _malloc(n + 1);
        if (n) HEAPU8.set(bytes, data);
        const whyLength = lengthBytesUTF8(why) + 1;
        const whyText = _malloc(whyLength);
        stringToUTF8(why, whyText, whyLength);
        _floemark_fetch_done(id, status, data, n, kind, whyText);
        _free(data);
        _free(whyText);
    };
    let url_ = UTF8ToString(url);
    fetch(url_, init)
        .then((r) => {
            if (r.type === "opaqueredirect") return done(0, null, 2, "a redirect, not followed");
            // The answer is read up to maxBytes and given up past that, as on the desktop.
            const tooLarge = () => {
                done(0, null, 2, "the answer is larger than " + maxBytes + " bytes");
                abort.abort();
            };
            if (Number(r.headers.get("Content-Length")) > maxBytes) return tooLarge();
            if (!r.body) {
                // Without a stream to read piece by piece, the size can be checked only once the
                // whole body is in.
                return r.arrayBuffer().then((b) =>
                    b.byteLength > maxBytes ? tooLarge() : done(r.status, new Uint8Array(b), 0, ""));
            }
            const reader = r.body.getReader();
            const parts = [];
            let total = 0;
            const pump = () => reader.read().then((chunk) => {
                if (chunk.done) {
                    // Joins the pieces in order of arrival: pieces of 3 and 5 bytes make an array
                    // of 8, copied to offsets 0 and 3.
                    const all = new Uint8Array(total);
                    let at = 0;
                    for (const part of parts) { all.set(part, at); at += part.length; }
                    return done(r.status, all, 0, "");
                }
                total += chunk.value.length;
                if (total > maxBytes) return tooLarge();
                parts.push(chunk.value);
                return pump();
            });
            return pump();
        })
        .catch((e) => {
            if (timedOut) done(0, null, 2, "the exchange took longer than " + timeoutMs + " ms");
            else if (e && e.name === "TypeError") done(0, null, 1, "cannot reach the server");
            else done(0, null, 2, String(e && e.name ? e.name : e));
        });
});
// clang-format on

std::string HeadersJson(const std::vector<HttpHeader>& headers, bool jsonBody) {
    auto quoted = [](std::string_view s) {
        std::string out = "\"";
        for (char ch : s) {
            auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\') out += '\\', out += ch;
            else if (c < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else out += ch;
        }
        return out + "\"";
    };
    std::string out = "[";
    for (const HttpHeader& h : headers) {
        // A length above 1 means a pair already follows the opening bracket, so a comma is due.
        // One header A: b with a JSON body gives [["A","b"],["Content-Type","application/json"]].
        if (out.size() > 1) out += ",";
        out += "[" + quoted(h.name) + "," + quoted(h.value) + "]";
    }
    if (jsonBody) out += std::string(out.size() > 1 ? "," : "") + "[\"Content-Type\",\"application/json\"]";
    return out + "]";
}

}  // namespace

FetchHttp::FetchHttp() { current = this; }

FetchHttp::~FetchHttp() {
    // Cleared only if still this client, so destroying an older one leaves a newer one in place.
    if (current == this) current = nullptr;
    // Whoever waits on a request still running gets an answer now, since no outcome can reach
    // these states once the map is gone.
    for (auto& [id, state] : pending_) state->Set(Failure(HttpError::Other, "the client is shutting down"));
}

FetchHttp* FetchHttp::Current() { return current; }

Task<HttpResponse> FetchHttp::Send(HttpRequest request) {
    // A refused request gets an already finished task: it takes no id and the script never sees
    // it.
    if (auto why = RefusedUrl(request.url)) return Task<HttpResponse>::Done(Failure(HttpError::Other, *why));
    for (const HttpHeader& header : request.headers) {
        if (MalformedHeader(header))
            return Task<HttpResponse>::Done(Failure(HttpError::Other, "a request header is malformed"));
    }
    auto state = std::make_shared<TaskState<HttpResponse>>();
    const int id = nextId_++;
    // Filed before the script starts, because Complete drops an outcome whose id is not in the
    // map.
    pending_.emplace(id, state);
    // POST and PUT send a body even when the request has none: an empty one, passed as a non-null
    // pointer with length 0. The content type is added only when the request really carries a
    // body.
    const bool hasBody = request.method == HttpMethod::Post || request.method == HttpMethod::Put || request.body;
    const std::string body = request.body.value_or(std::string());
    // The pointers come from temporaries and locals that end with this call. That is enough,
    // because the script copies the strings and the body before it returns.
    StartFetch(id, MethodName(request.method), EncodeUrl(request.url).c_str(),
               HeadersJson(request.headers, request.body.has_value()).c_str(), hasBody ? body.c_str() : nullptr,
               static_cast<int>(body.size()), static_cast<int>(timeoutMs_), static_cast<int>(kMaxBodyBytes));
    return Task<HttpResponse>(state);
}

void FetchHttp::SetTimeout(std::chrono::milliseconds limit) {
    // Zero or a negative limit brings back the default. Exchanges already started keep the limit
    // they were given.
    timeoutMs_ = limit.count() > 0 ? limit.count() : kDefaultTimeout.count();
}

void FetchHttp::Complete(int id, HttpResponse response) {
    auto it = pending_.find(id);
    // An id no longer waiting is ignored.
    if (it == pending_.end()) return;
    // The state is taken out of the map before it is set, so anything that runs as a result finds
    // the request already gone.
    auto state = std::move(it->second);
    pending_.erase(it);
    state->Set(std::move(response));
}

}  // namespace engine

// The script calls this by its C name, hence the C linkage and the keep-alive mark that stops the
// linker from dropping it. `data` and `why` belong to the script, which frees them as soon as this
// returns, so neither pointer may be kept.
extern "C" EMSCRIPTEN_KEEPALIVE void floemark_fetch_done(int id, int status, const char* data, int length, int kind,
                                                         const char* why) {
    engine::FetchHttp* client = engine::FetchHttp::Current();
    if (!client) return;
    engine::HttpResponse r;
    r.status = status;
    // The body is taken by length, not up to a zero byte, so binary answers arrive whole. A failed
    // exchange leaves it empty.
    if (kind == 0) r.body.assign(data, static_cast<size_t>(length));
    // The kinds are those the script passes to done(): 0 for an answer of any status, 1 for a
    // server that could not be reached, 2 for the rest.
    r.error = kind == 0   ? engine::HttpError::None
              : kind == 1 ? engine::HttpError::ConnectFailed
                          : engine::HttpError::Other;
    r.errorText = why;
    client->Complete(id, std::move(r));
}
