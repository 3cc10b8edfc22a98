#include "CurlHttp.h"

#include "CurlLibrary.h"

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <mutex>
#include <set>

// The extra level makes the preprocessor expand the argument first; a direct # would give the
// macro's name instead of its value.
#define FLOEMARK_STR2(x) #x
#define FLOEMARK_STR(x) FLOEMARK_STR2(x)

namespace engine {

namespace {

// The body as it comes in, up to Http::kMaxBodyBytes.
struct Body {
    std::string text;
    bool tooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    // The text never exceeds the limit, so the subtraction cannot wrap. With a limit of 100 and 90
    // bytes held, 10 more fit and 11 end the transfer.
    if (n > Http::kMaxBodyBytes - body->text.size()) {
        // Returning less than was handed over ends the transfer.
        body->tooLarge = true;
        return 0;
    }
    body->text.append(data, n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Non-zero aborts the transfer: the client is going away.
    return static_cast<std::atomic<bool>*>(user)->load(std::memory_order_relaxed) ? 1 : 0;
}

struct Slist {
    const CurlLibrary& curl;
    curl_slist* list = nullptr;
    ~Slist() { curl.slist_free_all(list); }
    bool Add(const std::string& line) {
        curl_slist* next = curl.slist_append(list, line.c_str());
        if (!next) return false;
        list = next;
        return true;
    }
};

struct Easy {
    const CurlLibrary& curl;
    CURL* handle = curl.easy_init();
    ~Easy() {
        if (handle) curl.easy_cleanup(handle);
    }
};

}  // namespace

// The caches every request of the process shares, with the locks libcurl asks for, and
// the sockets open now, so that going away can end every exchange at once. The caches
// are made with the first request, once libcurl is loaded.
struct CurlHttp::Shared {
    std::once_flag made;
    const CurlLibrary* curl = nullptr;
    std::string why;  // why libcurl cannot serve, when it cannot
    CURLSH* share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
    std::mutex socketsLock;
    std::set<curl_socket_t> sockets;
    bool closing = false;

    static curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
        auto* self = static_cast<Shared*>(user);
        std::lock_guard lock(self->socketsLock);
        // Checked under the lock that CutAll takes, so no socket can open after the cut and escape
        // it.
        if (self->closing) return CURL_SOCKET_BAD;
        curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (fd != CURL_SOCKET_BAD) self->sockets.insert(fd);
        return fd;
    }
    static int CloseSocket(void* user, curl_socket_t fd) {
        auto* self = static_cast<Shared*>(user);
        std::lock_guard lock(self->socketsLock);
        // Erased and closed under one lock: once closed, the number may be reused, and CutAll
        // could otherwise shut down a stranger's descriptor.
        self->sockets.erase(fd);
        return ::close(fd);
    }
    // Every exchange still on the wire fails now, whatever it waits for.
    void CutAll() {
        std::lock_guard lock(socketsLock);
        closing = true;
        // Shuts down without closing. That wakes a worker blocked on the socket, while libcurl
        // still owns the descriptor and closes it through CloseSocket.
        for (curl_socket_t fd : sockets) ::shutdown(fd, SHUT_RDWR);
    }

    // libcurl and the caches, made by the first request that needs them; false (and
    // `why` says why) when libcurl cannot be had.
    bool Ready() {
        std::call_once(made, [this] {
            curl = CurlLibrary::Get(&why);
            if (!curl) return;
            share = curl->share_init();
            if (!share) return;
            curl->share_setopt(share, CURLSHOPT_LOCKFUNC, &Lock);
            curl->share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Unlock);
            curl->share_setopt(share, CURLSHOPT_USERDATA, this);
            curl->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
            curl->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
            curl->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        });
        return curl != nullptr;
    }
    ~Shared() {
        if (share) curl->share_cleanup(share);
    }
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Shared*>(user)->locks[static_cast<size_t>(data)].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<Shared*>(user)->locks[static_cast<size_t>(data)].unlock();
    }
};

CurlHttp::CurlHttp(unsigned workers) : shared_(std::make_unique<Shared>()), pool_(workers) {}

CurlHttp::~CurlHttp() {
    // Raised first: requests still queued then fail at the top of Perform, and Progress aborts the
    // running ones.
    closing_ = true;
    shared_->CutAll();
    pool_.Drain();
}

Task<HttpResponse> CurlHttp::Send(HttpRequest request) {
    // The request moves into the job, so the caller's copy need not outlive Send. The job also
    // holds this.
    return pool_.Run([this, request = std::move(request)]() { return Perform(request); });
}

void CurlHttp::SetTimeout(std::chrono::milliseconds limit) {
    // Zero or less restores the default, as libcurl would read 0 as no limit at all. Transfers
    // already running keep the limit they started with.
    timeoutMs_ = limit.count() > 0 ? limit.count() : kDefaultTimeout.count();
}

void CurlHttp::WaitIdle() { pool_.Drain(); }

HttpResponse CurlHttp::Perform(const HttpRequest& request) {
    if (closing_) return Failure(HttpError::Other, "the client is shutting down");
    if (!shared_->Ready()) return Failure(HttpError::Other, "no HTTP library: " + shared_->why);
    const CurlLibrary& curl = *shared_->curl;
    Easy easy{curl};
    if (!easy.handle || !shared_->share) return Failure(HttpError::Other, "cannot set up a transfer");
    CURL* h = easy.handle;

    if (auto why = RefusedUrl(request.url)) return Failure(HttpError::Other, *why);
    Slist headers{curl};
    for (const HttpHeader& header : request.headers) {
        if (MalformedHeader(header)) return Failure(HttpError::Other, "a request header is malformed");
        // "Name;" is libcurl's way of sending a header with an empty value.
        if (!headers.Add(header.value.empty() ? header.name + ";" : header.name + ": " + header.value))
            return Failure(HttpError::Other, "out of memory");
    }
    if (request.body) {
        if (!headers.Add("Content-Type: application/json") || !headers.Add("Expect:"))
            return Failure(HttpError::Other, "out of memory");
    }

    std::string url = EncodeUrl(request.url);
    HttpResponse response;
    Body body;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl.easy_setopt(h, CURLOPT_SHARE, shared_->share);
    curl.easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, &Shared::OpenSocket);
    curl.easy_setopt(h, CURLOPT_OPENSOCKETDATA, shared_.get());
    curl.easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &Shared::CloseSocket);
    curl.easy_setopt(h, CURLOPT_CLOSESOCKETDATA, shared_.get());
    curl.easy_setopt(h, CURLOPT_URL, url.c_str());
    curl.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl.easy_setopt(h, CURLOPT_USERAGENT, "Floemark/" FLOEMARK_STR(FLOEMARK_VERSION_NUMBER));
    curl.easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs_.load()));
    curl.easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl.easy_setopt(h, CURLOPT_XFERINFODATA, &closing_);
    curl.easy_setopt(h, CURLOPT_WRITEFUNCTION, &Collect);
    curl.easy_setopt(h, CURLOPT_WRITEDATA, &body);
    // An answer that announces a larger body is refused before any of it is read.
    curl.easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    curl.easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl.easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);

    switch (request.method) {
        case HttpMethod::Get: curl.easy_setopt(h, CURLOPT_HTTPGET, 1L); break;
        case HttpMethod::Post: curl.easy_setopt(h, CURLOPT_POST, 1L); break;
        case HttpMethod::Put: curl.easy_setopt(h, CURLOPT_CUSTOMREQUEST, "PUT"); break;
        case HttpMethod::Delete: curl.easy_setopt(h, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    }
    if (request.method == HttpMethod::Post || request.method == HttpMethod::Put || request.body) {
        // libcurl reads the body during the transfer: it must outlive curl_easy_perform.
        static const std::string kNoBody;
        const std::string& sent = request.body ? *request.body : kNoBody;
        curl.easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sent.size()));
        curl.easy_setopt(h, CURLOPT_POSTFIELDS, sent.c_str());
    }

    CURLcode rc = curl.easy_perform(h);
    if (body.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        return Failure(HttpError::Other, "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes");
    if (rc != CURLE_OK) {
        // libcurl's message names the host and the cause; never the headers or the body.
        std::string why = errorBuffer[0] ? errorBuffer : curl.easy_strerror(rc);
        return Failure(rc == CURLE_COULDNT_CONNECT ? HttpError::ConnectFailed : HttpError::Other, std::move(why));
    }
    long status = 0;
    curl.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.body = std::move(body.text);
    return response;
}

}  // namespace engine
