// getrandom() for a C library that declares it but has only getentropy(), which draws on
// the browser's crypto.getRandomValues.
#include <cstddef>

#include <sys/random.h>
#include <unistd.h>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned) {
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < length) {
        const size_t n = length - done < 256 ? length - done : 256;  // getentropy's limit
        if (getentropy(out + done, n) != 0) return done ? static_cast<ssize_t>(done) : -1;
        done += n;
    }
    return static_cast<ssize_t>(done);
}
