// A proxy on 127.0.0.1 in front of the local Parse Server that spoils answers on purpose:
// every other request passes, the ones between get the fault of the moment. The faults:
// the server's answer cut off halfway through its body (the server did act), a connection
// taken and never answered, a web page, bytes that are no HTTP at all, the server's
// internal error, and the answer for another device (a look-up by device sent on with
// another device's identifier, as a wrong cache or a misrouted balancer answers). Each
// connection carries one request. It stops by itself after kMaxConnections and when it
// is destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class FaultProxy {
public:
    enum class Fault { None, Truncated, Silent, Html, Garbage, ServerError, OtherDevice };
    static constexpr Fault kFaults[] = {Fault::Truncated, Fault::Silent, Fault::Html, Fault::Garbage,
                                        Fault::ServerError};
    static constexpr int kMaxConnections = 2000;

    // In front of the server at 127.0.0.1:`upstreamPort`.
    explicit FaultProxy(int upstreamPort) : upstream_(upstreamPort) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = Loopback(0);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 64);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~FaultProxy() {
        stop_ = true;
        acceptor_.join();
        for (std::thread& t : handlers_) t.join();
        ::close(listener_);
    }
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int port() const { return port_; }
    // The fault that every `every`-th request (every other one unless told) gets from now
    // on; None lets everything pass.
    void Spoil(Fault fault, int every = 2) {
        every_ = every < 1 ? 1 : every;
        fault_ = fault;
    }
    // The device whose answers OtherDevice gives to look-ups by device.
    void AnswerFor(const std::string& deviceId) {
        std::lock_guard lock(mu_);
        otherDevice_ = deviceId;
    }
    // Requests that got a fault, and all requests, so far.
    int spoiled() const { return spoiled_; }
    int requests() const { return requests_; }

private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return a;
    }

    // Waits up to a poll's 20 ms at a time for `fd` to be readable, until stopped.
    bool Readable(int fd) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            int n = ::poll(&p, 1, 20);
            if (n > 0) return true;
            if (n < 0) return false;
        }
        return false;
    }

    void Accept() {
        int connections = 0;
        while (connections < kMaxConnections && Readable(listener_)) {
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++connections;
            const int number = requests_++;
            const int every = every_.load();
            const Fault fault = number % every == every - 1 ? fault_.load() : Fault::None;
            if (fault != Fault::None) ++spoiled_;
            std::lock_guard lock(mu_);
            handlers_.emplace_back([this, fd, fault] {
                Handle(fd, fault);
                ::close(fd);
            });
        }
    }

    static size_t ContentLength(const std::string& head) {
        std::string lower;
        for (char c : head) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        auto at = lower.find("\r\ncontent-length:");
        return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 17, nullptr, 10);
    }

    // The whole request: its head and as much body as it announces.
    bool ReadRequest(int fd, std::string& request) {
        char buf[8192];
        size_t headEnd = std::string::npos, need = 0;
        while (Readable(fd)) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            request.append(buf, static_cast<size_t>(n));
            if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos)
                need = headEnd + 4 + ContentLength(request.substr(0, headEnd + 2));
            if (headEnd != std::string::npos && request.size() >= need) return true;
        }
        return false;
    }

    // The server's whole answer to `request`, sent on a connection of its own that it closes.
    std::string AskServer(std::string request) {
        // One request per connection: the server closes it after the answer.
        auto headEnd = request.find("\r\n\r\n");
        request.insert(headEnd, "\r\nConnection: close");
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = Loopback(upstream_);
        std::string answer;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char buf[8192];
            while (Readable(fd)) {
                ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                answer.append(buf, static_cast<size_t>(n));
            }
        }
        ::close(fd);
        return answer;
    }

    // The request with the device of its look-up (the identifier after "deviceId" in its
    // first line, encoded or not) replaced by the other device's; others as they are.
    std::string ForOtherDevice(std::string request) {
        std::string other;
        {
            std::lock_guard lock(mu_);
            other = otherDevice_;
        }
        const size_t lineEnd = request.find("\r\n");
        const size_t key = request.find("deviceId");
        if (other.size() != 36 || key == std::string::npos || key > lineEnd) return request;
        for (size_t at = key + 8; at + 36 <= lineEnd; ++at) {
            bool uuid = true;
            for (size_t i = 0; i < 36 && uuid; ++i) {
                const char c = request[at + i];
                uuid = (i == 8 || i == 13 || i == 18 || i == 23) ? c == '-' : std::isxdigit(static_cast<unsigned char>(c));
            }
            if (uuid) return request.replace(at, 36, other);
        }
        return request;
    }

    void Reply(int fd, const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    void Handle(int fd, Fault fault) {
        std::string request;
        if (!ReadRequest(fd, request)) return;
        switch (fault) {
            case Fault::None: Reply(fd, AskServer(request)); return;
            case Fault::OtherDevice: Reply(fd, AskServer(ForOtherDevice(request))); return;
            case Fault::Truncated: {
                const std::string answer = AskServer(request);
                const size_t bodyAt = answer.find("\r\n\r\n");
                if (bodyAt == std::string::npos) return;
                Reply(fd, answer.substr(0, bodyAt + 4 + (answer.size() - bodyAt - 4) / 2));
                return;
            }
            case Fault::Silent: {
                // Until the game gives up and closes, or the proxy stops.
                char buf[512];
                while (Readable(fd) && ::recv(fd, buf, sizeof buf, 0) > 0) {}
                return;
            }
            case Fault::Html: {
                const std::string page = "<!DOCTYPE html><html><body><h1>Sign in to the network</h1></body></html>";
                Reply(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                              std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
                return;
            }
            case Fault::Garbage:
                Reply(fd, std::string("\x16\x03\x01\x00\xff garbage \x00\x7f\x80\r\n\r\n{]", 24));
                return;
            case Fault::ServerError: {
                const std::string body = R"({"code":1,"error":"Internal server error."})";
                Reply(fd, "HTTP/1.1 500 Internal Server Error\r\nContent-Type: application/json\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                return;
            }
        }
    }

    const int upstream_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<Fault> fault_{Fault::None};
    std::atomic<int> every_{2};
    std::string otherDevice_;  // under mu_
    std::atomic<int> spoiled_{0}, requests_{0};
    std::mutex mu_;
    std::vector<std::thread> handlers_;
    std::thread acceptor_;
};

}  // namespace testing_support
