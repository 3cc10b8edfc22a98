// A proxy on 127.0.0.1 in front of the local Parse Server that spoils answers on purpose:
// every other request passes, the ones between get the fault of the moment (or every
// request of one kind: SpoilOnly). The first faults:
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
#include <zlib.h>

#include <atomic>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

class FaultProxy {
public:
    enum class Fault {
        None,
        Truncated,
        Silent,
        Html,
        Garbage,
        ServerError,
        OtherDevice,
        // The server's answer, one byte a second, until the game gives up.
        Trickle,
        // The connection reset once the request is in.
        Reset,
        // The server's "object not found", and its "too many requests".
        NotFound,
        TooMany,
        // The server's answer as an array, with every number as a string, with every
        // value null.
        ArrayForObject,
        NumbersAsStrings,
        Nulls,
        // A body of ten megabytes; one of a few kilobytes that unpacks to 64 MB.
        Huge,
        GzipBomb,
        // The server's own answer, sent in small chunks (no fault at all to a sound client).
        Chunked,
        // A redirect to another address of the server.
        Redirect,
        // The server's answer to another request (a board's list).
        OtherRequest,
    };
    // Every fault but the one for another device, which needs AnswerFor.
    static constexpr Fault kEveryFault[] = {
        Fault::Silent,           Fault::Trickle,     Fault::Truncated, Fault::Reset,   Fault::Html,
        Fault::Garbage,          Fault::ServerError, Fault::NotFound,  Fault::TooMany, Fault::ArrayForObject,
        Fault::NumbersAsStrings, Fault::Nulls,       Fault::Huge,      Fault::Chunked, Fault::GzipBomb,
        Fault::Redirect,         Fault::OtherRequest};
    static const char* Name(Fault f) {
        static const char* kNames[] = {"none",
                                       "cut off",
                                       "silent",
                                       "web page",
                                       "garbage",
                                       "500",
                                       "another device",
                                       "a byte a second",
                                       "reset",
                                       "404",
                                       "429",
                                       "array",
                                       "numbers as strings",
                                       "nulls",
                                       "10 MB body",
                                       "gzip bomb",
                                       "chunked",
                                       "redirect",
                                       "another request"};
        return kNames[static_cast<int>(f)];
    }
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
    // The fault that every request whose first line holds `holds` gets from now on (say
    // "GET /parse/classes/Statistics"); the others pass.
    void SpoilOnly(Fault fault, const std::string& holds) {
        {
            std::lock_guard lock(mu_);
            holds_ = holds;
        }
        every_ = 1;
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
            std::lock_guard lock(mu_);
            handlers_.emplace_back([this, fd, fault, holds = holds_] {
                Handle(fd, fault, holds);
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
                uuid =
                    (i == 8 || i == 13 || i == 18 || i == 23) ? c == '-' : std::isxdigit(static_cast<unsigned char>(c));
            }
            if (uuid) return request.replace(at, 36, other);
        }
        return request;
    }

    void Reply(int fd, const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    void Handle(int fd, Fault fault, const std::string& holds) {
        std::string request;
        if (!ReadRequest(fd, request)) return;
        if (!holds.empty() && request.substr(0, request.find("\r\n")).find(holds) == std::string::npos)
            fault = Fault::None;
        if (fault != Fault::None) ++spoiled_;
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
            case Fault::ServerError:
                Reply(fd, Answer("500 Internal Server Error", R"({"code":1,"error":"Internal server error."})"));
                return;
            case Fault::NotFound:
                Reply(fd, Answer("404 Not Found", R"({"code":101,"error":"Object not found."})"));
                return;
            case Fault::TooMany:
                Reply(fd, Answer("429 Too Many Requests", R"({"code":155,"error":"Too many requests."})"));
                return;
            case Fault::Trickle: {
                const std::string answer = AskServer(request);
                // A byte a second, for as long as the game listens (at most a minute).
                for (size_t i = 0; i < answer.size() && i < 60 && !stop_; ++i) {
                    if (::send(fd, answer.data() + i, 1, MSG_NOSIGNAL) != 1) return;
                    for (int wait = 0; wait < 50 && !stop_; ++wait) {
                        pollfd p{fd, POLLIN, 0};
                        if (::poll(&p, 1, 20) > 0) return;  // the game closed it
                    }
                }
                return;
            }
            case Fault::Reset: {
                linger hard{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                return;
            }
            case Fault::ArrayForObject:
            case Fault::NumbersAsStrings:
            case Fault::Nulls: {
                std::string status, body;
                if (!Split(AskServer(request), status, body)) return;
                auto j = nlohmann::json::parse(body, nullptr, false);
                if (j.is_discarded()) return Reply(fd, Answer(status, body));
                if (fault == Fault::ArrayForObject) j = nlohmann::json::array({j});
                else Rewrite(j, fault == Fault::Nulls);
                Reply(fd, Answer(status, j.dump()));
                return;
            }
            case Fault::Huge: {
                const std::string head =
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 10485760\r\nConnection: "
                    "close\r\n\r\n";
                if (::send(fd, head.data(), head.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(head.size())) return;
                const std::string block(64 * 1024, ' ');
                for (int i = 0; i < 160 && !stop_; ++i)
                    if (::send(fd, block.data(), block.size(), MSG_NOSIGNAL) <= 0) return;
                return;
            }
            case Fault::GzipBomb: {
                const std::string& bomb = Bomb();
                Reply(fd,
                      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n"
                      "Content-Length: " +
                          std::to_string(bomb.size()) + "\r\nConnection: close\r\n\r\n" + bomb);
                return;
            }
            case Fault::Chunked: {
                std::string status, body;
                if (!Split(AskServer(request), status, body)) return;
                std::string out = "HTTP/1.1 " + status +
                                  "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\nConnection: "
                                  "close\r\n\r\n";
                for (size_t at = 0; at < body.size(); at += 7) {
                    const std::string piece = body.substr(at, 7);
                    char size[16];
                    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                    out += size + piece + "\r\n";
                }
                Reply(fd, out + "0\r\n\r\n");
                return;
            }
            case Fault::Redirect: {
                const std::string target = "http://127.0.0.1:" + std::to_string(port_) + "/elsewhere";
                Reply(fd, "HTTP/1.1 302 Found\r\nLocation: " + target +
                              "\r\nContent-Type: text/plain\r\nContent-Length: 5\r\nConnection: close\r\n\r\nMoved");
                return;
            }
            case Fault::OtherRequest: {
                // The same headers, asking for the normal board instead.
                const size_t lineEnd = request.find("\r\n"), headEnd = request.find("\r\n\r\n");
                std::string head = request.substr(lineEnd, headEnd - lineEnd);
                std::string kept;
                for (const std::string& line : Lines(head)) {
                    std::string lower;
                    for (char c : line) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
                    if (!lower.starts_with("content-length:") && !lower.starts_with("content-type:") && !line.empty())
                        kept += "\r\n" + line;
                }
                Reply(fd, AskServer("GET /parse/classes/Player?keys=nickname,level&order=-level&limit=5 HTTP/1.1" +
                                    kept + "\r\n\r\n"));
                return;
            }
        }
    }

    static std::string Answer(const std::string& status, const std::string& body) {
        return "HTTP/1.1 " + status +
               "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
            out.push_back(text.substr(start, at - start));
        out.push_back(text.substr(start));
        return out;
    }
    // The status ("200 OK") and the whole body of the server's answer, chunks joined.
    static bool Split(const std::string& answer, std::string& status, std::string& body) {
        const size_t headEnd = answer.find("\r\n\r\n");
        if (headEnd == std::string::npos || answer.size() < 12) return false;
        status = answer.substr(9, answer.find("\r\n") - 9);
        std::string head;
        for (char c : answer.substr(0, headEnd))
            head.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        body = answer.substr(headEnd + 4);
        if (head.find("transfer-encoding: chunked") == std::string::npos) return true;
        std::string joined;
        for (size_t at = 0; at < body.size();) {
            const size_t lineEnd = body.find("\r\n", at);
            if (lineEnd == std::string::npos) break;
            const size_t n = std::strtoul(body.c_str() + at, nullptr, 16);
            if (n == 0) break;
            joined += body.substr(lineEnd + 2, n);
            at = lineEnd + 2 + n + 2;
        }
        body = joined;
        return true;
    }
    static void Rewrite(nlohmann::json& j, bool nulls) {
        if (j.is_object() || j.is_array()) {
            for (auto& v : j) Rewrite(v, nulls);
        } else if (nulls) {
            j = nullptr;
        } else if (j.is_number()) {
            j = j.dump();
        }
    }
    // 64 MB of zeros, packed by gzip once.
    static const std::string& Bomb() {
        static const std::string packed = [] {
            z_stream z{};
            deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
            const std::string zeros(1 << 20, '\0');
            std::string out;
            char buf[1 << 16];
            for (int i = 0; i < 64; ++i) {
                z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
                z.avail_in = static_cast<uInt>(zeros.size());
                do {
                    z.next_out = reinterpret_cast<Bytef*>(buf);
                    z.avail_out = sizeof buf;
                    deflate(&z, i == 63 ? Z_FINISH : Z_NO_FLUSH);
                    out.append(buf, sizeof buf - z.avail_out);
                } while (z.avail_out == 0);
            }
            deflateEnd(&z);
            return out;
        }();
        return packed;
    }

    const int upstream_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<Fault> fault_{Fault::None};
    std::atomic<int> every_{2};
    std::string otherDevice_;  // under mu_
    std::string holds_;        // under mu_
    std::atomic<int> spoiled_{0}, requests_{0};
    std::mutex mu_;
    std::vector<std::thread> handlers_;
    std::thread acceptor_;
};

}  // namespace testing_support
