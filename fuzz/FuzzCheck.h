// What every fuzz target shares: a check that stops the run with a reason (libFuzzer keeps
// the input that broke it), a scratch folder of the process's own for targets that read
// files, and a quiet console.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Console.h"

#define FUZZ_CHECK(condition, what)                                                                                 \
    do {                                                                                                            \
        if (!(condition)) {                                                                                         \
            std::fprintf(stderr, "fuzz check failed: %s\n  (%s) at %s:%d\n", what, #condition, __FILE__, __LINE__); \
            std::abort();                                                                                           \
        }                                                                                                           \
    } while (0)

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The console's warnings are expected by the thousand here.
inline void Quiet() { engine::Console::SetQuiet(true); }

// A folder for this process alone (mode 0700), in memory where the machine has /dev/shm,
// removed when the process ends.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::string base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/floemark-fuzz-XXXXXX";
        char* made = ::mkdtemp(pattern.data());
        FUZZ_CHECK(made != nullptr, "a scratch folder can be made");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchDir(), ignored);
        });
        return std::filesystem::path(made);
    }();
    return dir;
}

// A fresh, empty folder inside the scratch folder for one input.
inline std::filesystem::path FreshDir(const char* name) {
    std::filesystem::path dir = ScratchDir() / name;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directory(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    return dir;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good(), "the input can be written to the scratch folder");
}

}  // namespace fuzz
