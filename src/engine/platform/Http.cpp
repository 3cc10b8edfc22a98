/*
 * Builds GET, POST and PUT requests for whichever client implements Send, and holds the text rules
 * such clients can share. Get, Post and Put only fill in a request and hand back Send's task; they
 * neither encode nor check the address. RefusedUrl takes the authority out of an address, rejects
 * unsuitable characters, then asks HostOf and IsLoopbackHost whether plain HTTP is allowed. The
 * helpers keep no state, so they can be called in any order.
 */
#include "Http.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cctype>
#include <cstring>

namespace engine {

Task<HttpResponse> Http::Get(std::string url, std::vector<HttpHeader> headers) {
    return Send(HttpRequest{HttpMethod::Get, std::move(url), std::move(headers), std::nullopt});
}

// The body is set even when jsonBody is empty, unlike Get, which leaves it unset.
Task<HttpResponse> Http::Post(std::string url, std::vector<HttpHeader> headers, std::string jsonBody) {
    return Send(HttpRequest{HttpMethod::Post, std::move(url), std::move(headers), std::move(jsonBody)});
}

Task<HttpResponse> Http::Put(std::string url, std::vector<HttpHeader> headers, std::string jsonBody) {
    return Send(HttpRequest{HttpMethod::Put, std::move(url), std::move(headers), std::move(jsonBody)});
}

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The high four bits give the first digit: 0xE9 is written as "%E9". The byte must be unsigned,
// since a negative char would index outside kHex.
void Escape(std::string& out, unsigned char c) {
    out.push_back('%');
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
}

}  // namespace

bool Http::MalformedHeader(const HttpHeader& header) {
    auto hasLineBreak = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
    return header.name.empty() || hasLineBreak(header.name) || hasLineBreak(header.value) ||
           header.name.find(':') != std::string::npos;
}

// The status stays 0, and ok() is false as long as `error` is not None.
HttpResponse Http::Failure(HttpError error, std::string why) {
    HttpResponse r;
    r.error = error;
    r.errorText = std::move(why);
    return r;
}

std::string Http::EncodeComponent(std::string_view value) {
    std::string out;
    // Worst case: every byte becomes three characters.
    out.reserve(value.size() * 3);
    for (char ch : value) {
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) out.push_back(ch);
        else Escape(out, c);
    }
    return out;
}

std::string Http::EncodeUrl(std::string_view url) {
    // '%' is missing here on purpose: it is kept only before two hex digits, so "%7B" stays while
    // "50%" becomes "50%25". That is why a second pass leaves the first one's escapes alone.
    static constexpr std::string_view kKept = ":/?#[]@!$&'()*+,;=";
    std::string out;
    out.reserve(url.size() + url.size() / 2);
    for (size_t i = 0; i < url.size(); ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        if (IsUnreserved(c) || kKept.find(url[i]) != std::string_view::npos) out.push_back(url[i]);
        else if (c == '%' && i + 2 < url.size() && IsHex(url[i + 1]) && IsHex(url[i + 2])) out.push_back('%');
        else Escape(out, c);
    }
    return out;
}

}  // namespace engine

namespace engine {

namespace {
std::string Lower(std::string_view s) {
    std::string out;
    for (char c : s) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}
// The part between "://" and the path, query or fragment.
std::string_view Authority(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = url.substr(scheme + 3);
    return rest.substr(0, rest.find_first_of("/?#\\"));
}
}  // namespace

std::string Http::HostOf(std::string_view url) {
    std::string_view host = Authority(url);
    if (auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        return close == std::string_view::npos ? std::string() : Lower(host.substr(1, close - 1));
    }
    return Lower(host.substr(0, host.find(':')));
}

bool Http::IsLoopbackHost(std::string_view host) {
    const std::string h = Lower(host);
    if (h == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, h.c_str(), &v6) == 1 && std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
}

std::optional<std::string> Http::RefusedUrl(std::string_view url) {
    const std::string lower = Lower(url.substr(0, 8));
    const bool secure = lower.starts_with("https://");
    if (!secure && !lower.starts_with("http://")) return "the address is neither HTTPS nor HTTP";
    const std::string_view authority = Authority(url);
    for (char c : authority) {
        const auto u = static_cast<unsigned char>(c);
        // This runs on the raw authority, because HostOf would already have dropped a user part.
        if (c == '@' || u <= 0x20 || u >= 0x7f || c == '%')
            return std::string("the address holds a user name or characters a host cannot hold");
    }
    const std::string host = HostOf(url);
    if (host.empty()) return "the address names no host";
    if (!secure && !IsLoopbackHost(host))
        return "plain HTTP to " + host +
               " would carry the profile and the device's identifier across the network unprotected; a "
               "server that is not on this machine is reached only over HTTPS, with its certificate checked";
    return std::nullopt;
}

}  // namespace engine
