#include "game/record/PlayerText.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/platform/RecordJson.h"
#include "game/progression/Boosters.h"

namespace floemark {

namespace {

int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

void Resize(std::vector<int>& v, size_t n, int lo, int hi) {
    v.resize(n, 0);
    for (int& e : v) e = Clamp(e, lo, hi);
}

// The length in bytes of the UTF-8 sequence led by `c`, 1 for a stray byte.
size_t SequenceLength(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

// Calls `keep(piece)` for each character of `text` that is not a control character.
template <class F>
void EachVisible(std::string_view text, F&& keep) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = std::min(SequenceLength(c), text.size() - i);
        const bool c0 = c < 0x20 || c == 0x7F;
        // U+0080 to U+009F are C2 80 to C2 9F.
        const bool c1 = c == 0xC2 && n == 2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (!c0 && !c1 && !keep(text.substr(i, n))) return;
        i += n;
    }
}

}  // namespace

void ValidateRecord(PlayerRecord& p) {
    p.level = Clamp(p.level, 1, kMaxLevel);
    p.money = Clamp(p.money, 0, kMaxCoins);
    // The two counters stay as they were read: the start-up's ban rule compares them with
    // the coins (without overflow), and they must not be made to agree by clamping.
    p.moneyExtra = Clamp(p.moneyExtra, 0, kMaxCoins);
    p.watchedAds = Clamp(p.watchedAds, 0, kMaxCount);
    if (!(p.levelendless >= 0)) p.levelendless = 0;  // negative or not a number
    p.levelendless = std::min(p.levelendless, kMaxDistance);
    Resize(p.boosters, kBoosterKinds, 0, kMaxCount);
    Resize(p.shipUnlocked, kShipsToBuy, 0, 1);
    p.shipSelected = Clamp(p.shipSelected, 0, static_cast<int>(kShipCount) - 1);
    if (HasControlCharacters(p.nickname)) p.nickname = WithoutControlCharacters(p.nickname);
}

bool ReadPlayerText(std::string_view text, PlayerRecord& record) {
    if (!engine::RecordJson::Read(text, record)) return false;
    ValidateRecord(record);
    return true;
}

bool HasControlCharacters(std::string_view text) {
    size_t visible = 0;
    EachVisible(text, [&visible](std::string_view piece) {
        visible += piece.size();
        return true;
    });
    return visible != text.size();
}

std::string WithoutControlCharacters(std::string_view text) { return ShownName(text, -1); }

bool HasFormatCharacters(std::string_view text) {
    // Unicode 15's format characters (category Cf), as ranges of code points.
    static constexpr std::pair<char32_t, char32_t> kFormat[] = {
        {0xAD, 0xAD},       {0x600, 0x605},     {0x61C, 0x61C},     {0x6DD, 0x6DD},     {0x70F, 0x70F},
        {0x890, 0x891},     {0x8E2, 0x8E2},     {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F}};
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t n = std::min(SequenceLength(lead), text.size() - i);
        if (n == 1 && lead >= 0x80) {  // a stray byte, no character
            ++i;
            continue;
        }
        char32_t c = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        for (auto [first, last] : kFormat)
            if (c >= first && c <= last) return true;
        i += n;
    }
    return false;
}

std::string ShownName(std::string_view text, int characters) {
    std::string out;
    int count = 0;
    EachVisible(text, [&](std::string_view piece) {
        if (characters >= 0 && count >= characters) return false;
        out += piece;
        ++count;
        return true;
    });
    return out;
}

}  // namespace floemark
