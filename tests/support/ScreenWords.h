// Which language the words on a screen are in, for the tests that look at the screens: a
// word of the English table that the chosen language's table does not use is English left
// on a screen of another language. Names (the player's, the languages' own in the language
// window) and numbers are no words of any table and are left out.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/localisation/LanguageTables.h"

namespace floemark::screen_test {

// The words of a text, lower case: runs of letters (any character outside ASCII counts as
// a letter, so "Zoë" and "Привет" stay whole), two letters or more.
inline std::vector<std::string> WordsOf(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    auto flush = [&] {
        if (word.size() >= 2) out.push_back(word);
        word.clear();
    };
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || (c >= 'a' && c <= 'z')) word += ch;
        else if (c >= 'A' && c <= 'Z') word += static_cast<char>(c - 'A' + 'a');
        else flush();
    }
    flush();
    return out;
}

// The code points of a UTF-8 text.
inline std::vector<char32_t> CodePointsOf(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        char32_t cp = n == 1 ? lead : n == 2 ? lead & 0x1F : n == 3 ? lead & 0x0F : lead & 0x07;
        for (size_t k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Every word of a language's table.
inline std::set<std::string> TableWords(std::string_view code) {
    std::set<std::string> out;
    for (const LanguageEntry& e : LanguageTables::Table(code))
        for (std::string& w : WordsOf(e.text)) out.insert(std::move(w));
    return out;
}

// The English words in `shown` on a screen of language `code`, once `names` are taken out.
inline std::vector<std::string> EnglishWordsIn(std::string_view code, std::string shown,
                                               const std::vector<std::string>& names) {
    if (code == "en") return {};
    static const std::set<std::string> english = TableWords("en");
    const std::set<std::string> own = TableWords(code);
    auto takeOut = [&shown](std::string_view name) {
        for (size_t at; !name.empty() && (at = shown.find(name)) != std::string::npos;)
            shown.replace(at, name.size(), " ");
    };
    for (const std::string& name : names) takeOut(name);
    for (std::string_view c : LanguageTables::Codes()) takeOut(LanguageTables::DisplayName(c));
    std::vector<std::string> out;
    for (std::string& w : WordsOf(shown))
        if (english.count(w) && !own.count(w)) out.push_back(std::move(w));
    return out;
}

}  // namespace floemark::screen_test
