/*
 * Answers look-ups by scanning two lists: the codes and names fixed here, and the tables embedded
 * by the build. Table searches the embedded list only for a code in kCodes, and Has and Text both
 * go through it, so an embedded table with an unlisted code stays out of their reach.
 */
#include "game/localisation/LanguageTables.h"

#include <algorithm>
#include <array>

namespace floemark {

namespace {

struct LanguageName {
    std::string_view code;
    std::string_view name;
};

// The language window's list: each language under its own name; the ones translated from
// English are marked with " •".
constexpr std::array<LanguageName, 8> kLanguages{{
    {"en", "English"},
    {"pl", "Polski •"},
    {"de", "Deutsch •"},
    {"po", "Português •"},
    {"fr", "Français •"},
    {"it", "Italiano •"},
    {"ru", "Русский •"},
    {"es", "Español •"},
}};

// Derived from kLanguages at compile time, so codes and order follow that one list; its static
// storage keeps the span from Codes() valid.
constexpr std::array<std::string_view, kLanguages.size()> kCodes = [] {
    std::array<std::string_view, kLanguages.size()> codes{};
    for (size_t i = 0; i < kLanguages.size(); ++i) codes[i] = kLanguages[i].code;
    return codes;
}();

}  // namespace

std::span<const std::string_view> LanguageTables::Codes() { return kCodes; }

bool LanguageTables::Has(std::string_view code) {
    // A listed code whose table is absent or empty counts as no language.
    return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end() && !Table(code).empty();
}

std::span<const LanguageEntry> LanguageTables::Table(std::string_view code) {
    if (std::find(kCodes.begin(), kCodes.end(), code) == kCodes.end()) return {};
    for (const Embedded& language : EmbeddedLanguages())
        if (language.code == code) return language.entries;
    return {};
}

std::size_t LanguageTables::KeyCount() {
    const std::span<const Embedded> languages = EmbeddedLanguages();
    // The first table speaks for all of them, which relies on every table holding the same keys.
    return languages.empty() ? 0 : languages.front().entries.size();
}

std::optional<std::string_view> LanguageTables::Text(std::string_view code, std::string_view key) {
    for (const LanguageEntry& entry : Table(code))
        if (entry.key == key) return entry.text;
    return std::nullopt;
}

std::string_view LanguageTables::DisplayName(std::string_view code) {
    for (const LanguageName& language : kLanguages)
        if (language.code == code) return language.name;
    return {};
}

}  // namespace floemark
