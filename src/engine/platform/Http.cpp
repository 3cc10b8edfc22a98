/*
 * Holds what HTTP clients share whatever carries their requests. Get, Post and Put only fill in an
 * HttpRequest and pass it to the virtual Send, while the static helpers check headers, build
 * failed responses and percent-encode text without touching any state.
 */
#include "Http.h"

namespace engine {

Task<HttpResponse> Http::Get(std::string url, std::vector<HttpHeader> headers) {
    return Send(HttpRequest{HttpMethod::Get, std::move(url), std::move(headers), std::nullopt});
}

// The body is always present here, even as an empty string, unlike Get's nullopt.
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

// Takes an unsigned byte because a negative char would index outside kHex. A two-byte UTF-8
// character becomes two escapes, as in %C3%A9.
void Escape(std::string& out, unsigned char c) {
    out.push_back('%');
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
}

}  // namespace

// A colon is refused only in the name; values such as URLs may hold one.
bool Http::MalformedHeader(const HttpHeader& header) {
    auto hasLineBreak = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
    return header.name.empty() || hasLineBreak(header.name) || hasLineBreak(header.value) ||
           header.name.find(':') != std::string::npos;
}

HttpResponse Http::Failure(HttpError error, std::string why) {
    HttpResponse r;
    r.error = error;
    r.errorText = std::move(why);
    return r;
}

// "a&b=c" becomes "a%26b%3Dc". EncodeUrl leaves these escapes alone, so the result can go into a
// URL that is encoded again when sent.
std::string Http::EncodeComponent(std::string_view value) {
    std::string out;
    // Room for the worst case, every byte growing to three.
    out.reserve(value.size() * 3);
    for (char ch : value) {
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) out.push_back(ch);
        else Escape(out, c);
    }
    return out;
}

std::string Http::EncodeUrl(std::string_view url) {
    static constexpr std::string_view kKept = ":/?#[]@!$&'()*+,;=";
    std::string out;
    out.reserve(url.size() + url.size() / 2);
    for (size_t i = 0; i < url.size(); ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        // A percent sign stays only ahead of two hex digits: "%20" passes unchanged, while "100%"
        // becomes "100%25".
        if (IsUnreserved(c) || kKept.find(url[i]) != std::string_view::npos) out.push_back(url[i]);
        else if (c == '%' && i + 2 < url.size() && IsHex(url[i + 1]) && IsHex(url[i + 2])) out.push_back('%');
        else Escape(out, c);
    }
    return out;
}

}  // namespace engine
