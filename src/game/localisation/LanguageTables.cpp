/*
 * Looks languages up by a linear walk over the embedded list; Has and Text build on Table, whose
 * empty span stands for an unknown code.
 */
#include "game/localisation/LanguageTables.h"

namespace floemark {

std::span<const std::string_view> LanguageTables::Codes() { return EmbeddedCodes(); }

// A listed language without entries would count as absent too.
bool LanguageTables::Has(std::string_view code) { return !Table(code).empty(); }

std::span<const LanguageEntry> LanguageTables::Table(std::string_view code) {
    for (const Embedded& language : EmbeddedLanguages())
        if (language.code == code) return language.entries;
    return {};
}

std::size_t LanguageTables::KeyCount() {
    const std::span<const Embedded> languages = EmbeddedLanguages();
    // Measures the first table only, so the count relies on all tables being equally long.
    return languages.empty() ? 0 : languages.front().entries.size();
}

std::optional<std::string_view> LanguageTables::Text(std::string_view code, std::string_view key) {
    for (const LanguageEntry& entry : Table(code))
        if (entry.key == key) return entry.text;
    return std::nullopt;
}

std::string_view LanguageTables::DisplayName(std::string_view code) {
    for (const Embedded& language : EmbeddedLanguages())
        if (language.code == code) return language.name;
    return {};
}

}  // namespace floemark
