// A listening aid, not a check: writes every effect and soundtrack track as a 16-bit WAV
// file, to hear them or to measure them (sox FILE -n stat). Run it by hand:
//
//     FLOEMARK_SOUNDS=/tmp/sounds build/debug/bin/game_tests
//         --gtest_also_run_disabled_tests --gtest_filter='*SoundFiles*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/GameSound.h"
#include "assets/Soundtrack.h"

using namespace floemark;

namespace {

void WriteWav(const engine::AudioClip& clip, const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto& s = clip.samples();
    const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(clip.channels()));
    u32(static_cast<uint32_t>(clip.frequency()));
    u32(static_cast<uint32_t>(clip.frequency() * clip.channels() * 2));
    u16(static_cast<uint16_t>(clip.channels() * 2));
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float v : s) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
}

}  // namespace

TEST(GameSoundDebug, DISABLED_SoundFiles) {
    const char* dir = std::getenv("FLOEMARK_SOUNDS");
    const std::string out = dir ? dir : "/tmp";
    std::filesystem::create_directories(out);
    for (const auto& clip : GameSound::Get().All()) WriteWav(*clip, out + "/" + clip->name() + ".wav");
    for (int i = 0; i < Soundtrack::kTracks; ++i)
        WriteWav(*Soundtrack::Get().Track(i), out + "/track" + std::to_string(i) + ".wav");
}
