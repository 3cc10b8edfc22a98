// The game's language tables, built into the program: for each language code an ordered
// list of (key, text) pairs, every table holding the same keys in the order of the English
// one. The languages are the ones of languages.json (code and name, in the order of the
// language window), the one list of them; their tables are kept as JSON files in tables/
// and checked when the game is built (a missing, extra, repeated or misplaced key, or a
// table of no listed language, fails the build), so a table found here is always
// complete. Texts that end in a blank are followed by a value in the game.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace floemark {

struct LanguageEntry {
    std::string_view key;
    std::string_view text;
};

class LanguageTables {
public:
    // The codes in the order of the language window (languages.json), English first.
    static std::span<const std::string_view> Codes();
    // Exact and case-sensitive: "en" is a code; "EN", "pt" and "" are not.
    static bool Has(std::string_view code);
    // The table of a language in key order; empty for anything that is not a code.
    static std::span<const LanguageEntry> Table(std::string_view code);
    // How many keys every table holds.
    static std::size_t KeyCount();
    // One text, or nothing when the code or the key is unknown. Walks the table: for
    // building a lookup map or for tools, not for every frame.
    static std::optional<std::string_view> Text(std::string_view code, std::string_view key);
    // The language's own name for the language window ("English", "Polski •", ...), as
    // languages.json gives it. The translated languages, every one but English, carry the
    // "•" that lang_info speaks of. Empty for anything that is not a code.
    static std::string_view DisplayName(std::string_view code);

private:
    struct Embedded {
        std::string_view code;
        std::string_view name;
        std::span<const LanguageEntry> entries;
    };
    // The languages in the order of the list, English first, and their codes alone; defined
    // in the source written by the build step (tools/embed_language_tables.cpp).
    static std::span<const Embedded> EmbeddedLanguages();
    static std::span<const std::string_view> EmbeddedCodes();
};

}  // namespace floemark
