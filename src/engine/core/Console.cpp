/*
 * Writes prefixed lines to standard error unless the shared quiet flag is set.
 */
#include "Console.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace engine {

namespace {
// Atomic, so one thread may switch it while another is printing.
std::atomic<bool> quiet{false};
}

void Console::Info(std::string_view message) {
    if (quiet) return;
    std::string line = "floemark: " + std::string(message) + "\n";
    std::fputs(line.c_str(), stderr);
}

void Console::Warn(std::string_view message) {
    if (quiet) return;
    std::string line = "floemark: warning: " + std::string(message) + "\n";
    std::fputs(line.c_str(), stderr);
}

void Console::SetQuiet(bool q) { quiet = q; }

}  // namespace engine
