#include "Device.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

constexpr size_t kLongestIdFile = 4096;

// The folder's descriptor, closed with it: files in it are opened relative to it and never
// through a link planted in their place.
struct Folder {
    int fd = -1;
    explicit Folder(const fs::path& dir) : fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder() {
        if (fd >= 0) ::close(fd);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

enum class IdFile { Missing, Read, Unusable };

// Reads a short regular file of the folder's, not a link, into `text`.
IdFile ReadIdFile(const Folder& dir, const char* name, std::string& text) {
    int fd = ::openat(dir.fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? IdFile::Missing : IdFile::Unusable;
    struct stat st {};
    IdFile result = IdFile::Unusable;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
        static_cast<size_t>(st.st_size) <= kLongestIdFile) {
        char buf[kLongestIdFile + 1];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n >= 0 && static_cast<size_t>(n) <= kLongestIdFile) {
            text.assign(buf, static_cast<size_t>(n));
            result = IdFile::Read;
            // Written by an older build for everyone to read: the owner's alone from now on.
            if ((st.st_mode & 077) && st.st_uid == ::geteuid()) ::fchmod(fd, 0600);
        }
    }
    ::close(fd);
    return result;
}

// Writes `text` to the folder's file `name` through a temporary file of the owner's alone,
// synced and renamed into place, so a crash leaves the old file or the new one. Whatever
// stands at the temporary name (a link included) is removed first, never written through.
bool WriteWhole(const Folder& dir, const std::string& name, const std::string& text) {
    const std::string temporary = name + ".tmp";
    if (::unlinkat(dir.fd, temporary.c_str(), 0) != 0 && errno != ENOENT) return false;
    int fd = ::openat(dir.fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::renameat(dir.fd, temporary.c_str(), dir.fd, name.c_str()) == 0;
    if (!ok) {
        ::unlinkat(dir.fd, temporary.c_str(), 0);
        return false;
    }
    ::fsync(dir.fd);
    return true;
}

}  // namespace

Device::Device(const fs::path& dataDir) {
    if (dataDir.empty()) {
        id_ = NewUuid();
        return;
    }
    dataDir_ = dataDir;
    const fs::path file = dataDir / kIdFile;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    Folder dir(dataDir);
    std::string text;
    const IdFile found = dir.fd < 0 ? IdFile::Unusable : ReadIdFile(dir, kIdFile, text);
    if (found == IdFile::Read && IsUuid(Trimmed(text))) {
        id_ = Trimmed(text);
        return;
    }
    if (found != IdFile::Missing && dir.fd >= 0) {
        // Kept for whoever wants to look at it (a link is moved, not followed); the device
        // gets a new identity.
        const std::string kept = std::string(kIdFile) + ".damaged-" + Invariant::FileStamp();
        const bool moved = ::renameat(dir.fd, kIdFile, dir.fd, kept.c_str()) == 0;
        replaced_ = true;
        Console::Warn("device: the identifier file " + file.string() + " was unreadable; a new identifier is made" +
                      (moved ? ", the old file kept as " + (dataDir / kept).string() : std::string()));
    }
    id_ = NewUuid();
    if (dir.fd < 0 || !WriteWhole(dir, kIdFile, id_ + "\n"))
        Console::Warn("device: cannot write " + file.string() + "; the identifier lasts for this session only");
}

bool Device::TakeBackIdentifier(const std::string& id) {
    if (!IsUuid(id)) return false;
    id_ = id;
    replaced_ = false;
    if (dataDir_.empty()) return true;
    Folder dir(dataDir_);
    if (dir.fd < 0 || !WriteWhole(dir, kIdFile, id_ + "\n"))
        Console::Warn("device: cannot write " + (dataDir_ / kIdFile).string() +
                      "; the identifier lasts for this session only");
    return true;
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
