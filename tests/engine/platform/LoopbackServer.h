// A tiny HTTP server on 127.0.0.1 for testing the client itself: it records each request
// as it arrived (request line, headers, body) and answers as told, closes without an
// answer, or keeps the connection open without answering until it is stopped.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform_test {

// Parse fills the request line and headers, and Handle adds the body. Headers stay raw lines in
// order of arrival, so a test can see repeats and spelling.
struct RecordedRequest {
    std::string requestLine;  // "PUT /path?query HTTP/1.1"
    std::vector<std::string> headers;
    std::string body;

    // The value of the one header called `name` (case-insensitive); "<missing>" or
    // "<repeated>" otherwise.
    std::string Header(std::string_view name) const {
        std::string found = "<missing>";
        for (const std::string& h : headers) {
            auto colon = h.find(':');
            // Comparing lengths first keeps name[i] within bounds below. A line without a colon
            // gives npos and is skipped here as well.
            if (colon != name.size()) continue;
            bool same = true;
            for (size_t i = 0; i < colon; ++i) same = same && std::tolower(h[i]) == std::tolower(name[i]);
            if (!same) continue;
            // A second match ends the search, so a client that sends a header twice cannot pass
            // for one that sends it once.
            if (found != "<missing>") return "<repeated>";
            found = h.substr(colon + 1);
            while (!found.empty() && found.front() == ' ') found.erase(0, 1);
        }
        return found;
    }
};

// One background thread accepts and handles connections one after another. Tests use the port and
// the list of requests from their own thread.
class LoopbackServer {
public:
    // NeverAnswer keeps the only server thread busy until the client leaves or the server stops,
    // so further connections wait in the listen queue meanwhile.
    enum class Behaviour { Answer, CloseWithoutAnswer, NeverAnswer };

    LoopbackServer(Behaviour behaviour = Behaviour::Answer, int status = 200, std::string body = "{}")
        : behaviour_(behaviour), status_(status), answer_(std::move(body)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, and getsockname reads the choice back. Servers
        // in parallel tests therefore do not collide.
        a.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 64);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, when the listener and every field that Serve uses are ready.
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: the flag ends the loops, join waits for the thread, and only then is the
    // listener closed. Closing it earlier would leave the thread polling a descriptor that might
    // already belong to something else.
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    int port() const { return port_; }
    std::string Url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
    }
    // Returns a copy made under the lock, so a test can walk through it while the server records
    // more.
    std::vector<RecordedRequest> requests() {
        std::lock_guard lock(mu_);
        return requests_;
    }

private:
    // Waits in slices of 20 ms so that a stop is noticed soon even when nothing arrives. False
    // means stopped or a poll error, and every caller then gives up.
    bool Readable(int fd) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            int n = ::poll(&p, 1, 20);
            if (n > 0) return true;
            if (n < 0) return false;
        }
        return false;
    }

    void Serve() {
        while (Readable(listener_)) {
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            Handle(fd);
            ::close(fd);
        }
    }

    void Handle(int fd) {
        std::string data;
        char buf[4096];
        size_t headerEnd = std::string::npos;
        size_t need = 0;
        while (Readable(fd)) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            // The client left or failed before its request was complete, so nothing is recorded.
            if (n <= 0) return;
            data.append(buf, static_cast<size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                RecordedRequest probe = Parse(data.substr(0, headerEnd));
                std::string length = probe.Header("Content-Length");
                // With the blank line at offset 100 and a Content-Length of 12, need = 100 + 4 +
                // 12 = 116 bytes. Header's "<missing>" and "<repeated>" both start with '<' and
                // count as no body.
                need = headerEnd + 4 + (length.front() == '<' ? 0 : std::stoul(length));
            }
            if (headerEnd != std::string::npos && data.size() >= need) break;
        }
        if (headerEnd == std::string::npos) return;
        RecordedRequest r = Parse(data.substr(0, headerEnd));
        r.body = data.substr(headerEnd + 4);
        {
            // Recorded before the answer is sent, so a client that has its answer will find its
            // request in the list.
            std::lock_guard lock(mu_);
            requests_.push_back(r);
        }
        if (behaviour_ == Behaviour::CloseWithoutAnswer) return;
        if (behaviour_ == Behaviour::NeverAnswer) {
            // Discards further input. The loop ends when the client closes or the server stops.
            while (Readable(fd) && ::recv(fd, buf, sizeof buf, 0) > 0) {}
            return;
        }
        std::string reply = "HTTP/1.1 " + std::to_string(status_) +
                            " Status\r\nContent-Type: application/json\r\n"
                            "Content-Length: " +
                            std::to_string(answer_.size()) + "\r\nConnection: close\r\n\r\n" + answer_;
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    static RecordedRequest Parse(const std::string& head) {
        RecordedRequest r;
        size_t start = 0;
        bool first = true;
        while (start <= head.size()) {
            size_t end = head.find("\r\n", start);
            if (end == std::string::npos) end = head.size();
            std::string line = head.substr(start, end - start);
            if (first) r.requestLine = line;
            else if (!line.empty()) r.headers.push_back(line);
            first = false;
            // Steps over the line break. After the last line `end` is the size, so start passes it
            // and the loop ends: for 23 characters start becomes 25.
            start = end + 2;
        }
        return r;
    }

    Behaviour behaviour_;
    int status_;
    std::string answer_;
    int listener_ = -1;
    int port_ = 0;
    // Atomic because the destructor sets it while the server thread reads it.
    std::atomic<bool> stop_{false};
    std::mutex mu_;
    std::vector<RecordedRequest> requests_;
    std::thread thread_;
};

// A loopback port nobody listens on: bound, then closed again.
inline int ClosedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    // Still valid after the close, since the address was read back before. Nothing reserves the
    // port from then on.
    return ntohs(a.sin_port);
}

}  // namespace platform_test
