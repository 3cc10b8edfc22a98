#include "Device.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <system_error>

#include "Invariant.h"
#include "engine/core/Console.h"

#define FLOEMARK_STR2(x) #x
#define FLOEMARK_STR(x) FLOEMARK_STR2(x)

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Trimmed(std::string s) {
    auto notBlank = [](char c) { return c != ' ' && c != '\n' && c != '\r' && c != '\t'; };
    while (!s.empty() && !notBlank(s.back())) s.pop_back();
    size_t start = 0;
    while (start < s.size() && !notBlank(s[start])) ++start;
    return s.substr(start);
}

// Writes `text` to `file` through a temporary file, synced and renamed into place, so a
// crash leaves the old file or the new one.
bool WriteWhole(const fs::path& file, const std::string& text) {
    fs::path temporary = file.string() + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    std::error_code ec;
    if (ok) fs::rename(temporary, file, ec);
    if (!ok || ec) {
        fs::remove(temporary, ec);
        return false;
    }
    int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

Device::Device(const fs::path& dataDir) {
    if (dataDir.empty()) {
        id_ = NewUuid();
        return;
    }
    fs::path file = dataDir / kIdFile;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text = Trimmed(std::move(text));
        if (in.good() || in.eof()) {
            if (IsUuid(text)) {
                id_ = text;
                return;
            }
        }
        // Kept for whoever wants to look at it; the device gets a new identity.
        fs::path kept = file.string() + ".damaged-" + Invariant::FileStamp();
        fs::rename(file, kept, ec);
        Console::Warn("device: the identifier file " + file.string() + " was unreadable; a new identifier is made" +
                      (ec ? std::string() : ", the old file kept as " + kept.string()));
    }
    id_ = NewUuid();
    fs::create_directories(dataDir, ec);
    if (!WriteWhole(file, id_ + "\n"))
        Console::Warn("device: cannot write " + file.string() + "; the identifier lasts for this session only");
}

std::string Device::versionString() { return FLOEMARK_STR(FLOEMARK_VERSION_NUMBER); }


std::string Device::NewUuid() {
    unsigned char b[16];
    size_t got = 0;
    while (got < sizeof b) {
        ssize_t n = getrandom(b + got, sizeof b - got, 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    if (got < sizeof b) {
        std::random_device rd;
        for (auto& byte : b) byte = static_cast<unsigned char>(rd());
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kHex[b[i] >> 4]);
        out.push_back(kHex[b[i] & 15]);
    }
    return out;
}

bool Device::IsUuid(std::string_view t) {
    if (t.size() != 36) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
