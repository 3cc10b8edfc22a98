/*
 * Holds the language tables to rules that the compiler cannot check. The tests pin chosen English
 * texts, compare the set of languages with the JSON list, and then use English as the yardstick
 * for each other table: same keys in the same order, same line breaks, same numbers. Further tests
 * look at stray characters, French spacing and the names of the languages. The small helpers at
 * the top reduce a text to one comparable property, and most failure messages carry the language
 * code or the key, because the checks run in loops.
 */
#include "game/localisation/LanguageTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace floemark {
namespace {

using namespace std::string_view_literals;

// A key that is absent gives "<missing>" instead of an empty optional, so a comparison with the
// expected text fails and prints something readable.
std::string_view English(std::string_view key) { return LanguageTables::Text("en", key).value_or("<missing>"); }

// Counting bytes is enough, as a line feed byte is never part of a longer UTF-8 character.
// std::count returns a signed number, hence the cast to match the unsigned expectations.
size_t LineBreaks(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// The empty check comes first because back() on an empty view is undefined.
bool EndsWithBlank(std::string_view text) { return !text.empty() && text.back() == ' '; }

// The runs of digits in a text, in order: levels, percentages, multipliers, years.
std::vector<std::string_view> Numbers(std::string_view text) {
    // The views point into the caller's text and hold no copy, so they are valid only as long as
    // that text is.
    std::vector<std::string_view> numbers;
    size_t i = 0;
    while (i < text.size()) {
        // Only the ASCII digits count. Bytes of accented or Cyrillic letters lie outside this
        // range and are stepped over one by one.
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        // In "Level\n15" the run starts at byte 6 and the scan stops at 8, giving "15". A
        // separator splits a number: "2 350" gives "2" and "350", which does not equal the single
        // run "2350".
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        numbers.push_back(text.substr(start, i - start));
    }
    return numbers;
}

TEST(LanguageTables, EnglishTextsAreExact) {
    struct Case {
        std::string_view key;
        std::string_view text;
    };
    // A blank at the end, as in "Level " or "Speed: ", is part of the expected text, and so are
    // the line breaks. Trimming one here or in the table makes the case fail.
    const Case cases[] = {
        {"update_title", "Update game"},
        {"menu_gamename", "Floemark"},
        {"menu_selectmission", "Start next mission..."},
        {"menu_wbslevel", "Level "},
        {"menu_wbsbonuslock1", "Level\n15"},
        {"menu_wbsbonuslock4", "Level\n45"},
        {"game_speed", "Speed: "},
        {"over_continuefor", "Continue for"},
        {"spaceships_notlevel", "Your level is too low to buy this spaceship, required: "},
        {"lang_info",
         "Languages with a \u2022 in the name have been translated by the translator. Check in-game settings for "
         "more details."},
        {"tutorial0_info5",
         "I think you're mission ready. Let\u2019s Haul Ice Across the Universe. Talk to you soon, "},
        {"tutorial0_intro",
         "It is the Year 2350\n\nHumanity has colonized the Solar System.\nThe most precious resource in the Solar "
         "System is water. Ice, the \u2018white gold\u2019, must be transported across the Solar System in order to "
         "melt it into water to sustain life.\nYou have been chosen to be a\n\nFloemark\n\n\nTap to continue..."},
        {"tutorial0_nameinfo", "Name must have at least 3 and at most 20 characters"},
        {"tutorial0_info1",
         "Your rig has two spaceships to move the ice. Drag your fingers up and down on both spaceships to move the "
         "ice "
         "from side to side. Collect all the white and red targets."},
        {"tutorial0_info2",
         "You have to deliver your ice to space stations. Every time you hit an asteroid, part of your life-giving "
         "cargo is destroyed. Let's try a test run."},
        {"tutorial2_info",
         "We have new Quantum power shields, which allow you to protect your precious ice cargo for a few seconds."},
        {"settings_infolang",
         "If you want to help translate the game, or you have an idea, write to the e-mail address below."},
        {"spaceships_buyinfo", "Do you want to buy this spaceship?"},
        {"info_bonuscoins", "Thank you!\n\nBonus coins: "},
        {"banned_info", "You are banned!\n\nReason: "},
        {"info_notenoughcoins", "Not enough coins"},
        {"unit_km", "km"},
        {"unit_kms", "km/s"},
        {"info_notunlocked", "Not\nunlocked\nyet"},
        {"info_loading", "Loading..."},
        {"info_profiledamaged",
         "Your saved profile could not be read. The game starts a new one; the old save is kept on this device."},
        {"info_notsaved", "Your progress cannot be saved on this device. Trying again..."},
    };
    for (const Case& c : cases) EXPECT_EQ(English(c.key), c.text) << c.key;

    // The policy text is checked by shape and one word, so its wording may change. Three line
    // breaks with no two adjacent mean four lines without a gap between them.
    const std::string_view policy = English("policy_info");
    EXPECT_EQ(LineBreaks(policy), 3u) << "four lines";
    EXPECT_EQ(policy.find("\n\n"), std::string_view::npos) << "no empty line";
    EXPECT_NE(policy.find("Accept"), std::string_view::npos) << "the last line names the Accept button";

    // Adding or removing a key means changing this count. A key placed before the first or after
    // the last also changes the two expectations below.
    ASSERT_EQ(LanguageTables::KeyCount(), 123u);
    const auto english = LanguageTables::Table("en");
    EXPECT_EQ(english.front().key, "update_title");
    EXPECT_EQ(english.back().key, "policy_nopage");
}

// The languages are the ones of the game's one list (languages.json), in its order and
// under its names, as both language windows show them; English, the reference, first.
TEST(LanguageTables, CodesAreExactAndCaseSensitive) {
    // The path comes from a macro that the build must define. If the file cannot be read, parse
    // throws and the test fails, so an unreadable list is never taken for an empty one.
    std::ifstream file(FLOEMARK_LANGUAGE_LIST);
    const nlohmann::json list = nlohmann::json::parse(file);
    std::vector<std::string> listed;
    for (const nlohmann::json& language : list) listed.push_back(language.at("code"));
    const auto codes = LanguageTables::Codes();
    // The codes are copied into strings so that both sides have the same type. Vector equality
    // covers order as well as content, so swapping two languages in only one place fails.
    EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.end()), listed);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), "en");
    for (const nlohmann::json& language : list) {
        const std::string code = language.at("code");
        EXPECT_TRUE(LanguageTables::Has(code)) << code;
        EXPECT_EQ(LanguageTables::Table(code).size(), LanguageTables::KeyCount()) << code;
        EXPECT_EQ(LanguageTables::DisplayName(code), language.at("name").get<std::string>()) << code;
    }

    // Near misses such as another case, a trailing blank or a shortened code must match nothing.
    // All four lookups have to answer with an empty result, so an unknown code does not fall back
    // to English.
    for (const std::string_view code : {"EN"sv, "En"sv, "pt"sv, ""sv, "e"sv, "en "sv, "eng"sv, "jp"sv, "ko"sv}) {
        EXPECT_FALSE(LanguageTables::Has(code)) << '"' << code << '"';
        EXPECT_TRUE(LanguageTables::Table(code).empty()) << '"' << code << '"';
        EXPECT_TRUE(LanguageTables::DisplayName(code).empty()) << '"' << code << '"';
        EXPECT_FALSE(LanguageTables::Text(code, "menu_yes").has_value()) << '"' << code << '"';
    }
    // The same exactness holds for keys: within a known language, an unknown key and a known key
    // in capitals both give no value.
    EXPECT_FALSE(LanguageTables::Text("en", "menu_maybe").has_value());
    EXPECT_FALSE(LanguageTables::Text("en", "MENU_YES").has_value());
}

// Every translated text keeps what the game relies on: the key order, a trailing blank
// exactly where a value is appended, the layout's line breaks, the numbers the text names
// (levels, percentages, multipliers) and the game's name.
TEST(LanguageTables, TranslationsKeepTheShapeOfEnglish) {
    const auto english = LanguageTables::Table("en");
    for (const std::string_view code : LanguageTables::Codes()) {
        const auto table = LanguageTables::Table(code);
        // The loop below indexes both tables with the same i, so a difference in length has to end
        // the test before english[i] could run past its end.
        ASSERT_EQ(table.size(), english.size()) << code;
        for (size_t i = 0; i < table.size(); ++i) {
            const LanguageEntry& entry = table[i];
            const std::string_view en = english[i].text;
            const std::string where = std::string(code) + " " + std::string(entry.key);
            // Entries are paired by position. Once a key differs, the comparisons after it would
            // set unrelated texts against each other, so this one stops the test.
            ASSERT_EQ(entry.key, english[i].key) << where;
            EXPECT_FALSE(entry.text.empty()) << where;
            // The rule works both ways: "Level " needs a blank at the end of its translation, as
            // in "Poziom ", and a text whose English has none must not gain one.
            EXPECT_EQ(EndsWithBlank(entry.text), EndsWithBlank(en)) << where << ": \"" << entry.text << '"';
            EXPECT_FALSE(entry.text.front() == ' ' || entry.text.ends_with("  ") || entry.text.ends_with("\n"))
                << where << ": stray blank or line break at an end";
            EXPECT_EQ(LineBreaks(entry.text), LineBreaks(en)) << where;
            // The order counts too, so a translation that names the same numbers in another
            // sequence fails.
            EXPECT_EQ(Numbers(entry.text), Numbers(en)) << where;
            if (en.find("Floemark") != std::string_view::npos) {
                EXPECT_NE(entry.text.find("Floemark"), std::string_view::npos) << where;
            }
        }
        EXPECT_EQ(LanguageTables::Text(code, "menu_gamename"), "Floemark") << code;
    }
}

// Nothing in a text that the screens would show as a stray mark or act upon: no markup
// or placeholder characters ("#" is the typed text's pause), no invisible characters, no
// blank doubled or next to a line break, "%" only where English has it, and the no-break
// spaces only where French holds a mark to its word.
TEST(LanguageTables, TextsCarryNoStrayFormatting) {
    // Most of these marks take several bytes in UTF-8, so each is searched for as a whole string.
    // Putting them in one find_first_of set would match single bytes that also occur in ordinary
    // letters.
    const std::string_view invisible[] = {"\u00ad", "\u200b", "\u200c", "\u200d", "\u200e", "\u200f",
                                          "\u2028", "\u2029", "\u2060", "\ufeff", "\t",     "\r"};
    for (const std::string_view code : LanguageTables::Codes()) {
        for (const LanguageEntry& entry : LanguageTables::Table(code)) {
            const std::string_view t = entry.text;
            const std::string where = std::string(code) + " " + std::string(entry.key) + ": \"" + std::string(t) + '"';
            // A character set is fine here because each of these is a single ASCII byte, which
            // cannot turn up inside a longer character.
            EXPECT_EQ(t.find_first_of("{}<>[]\\|^~`_*#$@"), std::string_view::npos) << where;
            for (const std::string_view mark : invisible) EXPECT_EQ(t.find(mark), std::string_view::npos) << where;
            for (const std::string_view blank : {"  "sv, " \n"sv, "\n "sv})
                EXPECT_EQ(t.find(blank), std::string_view::npos) << where;
            // English is looked up by key, so this check does not depend on the tables sharing an
            // order.
            const std::string_view en = English(entry.key);
            EXPECT_EQ(std::count(t.begin(), t.end(), '%'), std::count(en.begin(), en.end(), '%')) << where;
            if (code != "fr") {
                EXPECT_EQ(t.find("\u00a0"), std::string_view::npos) << where;
                EXPECT_EQ(t.find("\u202f"), std::string_view::npos) << where;
            }
        }
    }
}

// French holds its marks to their words as French printing does: a narrow no-break space
// (U+202F) before "!", "?", ";" and "%", a no-break space (U+00A0) before ":" and inside
// the quotes "« »"; and no other blank stands before a mark, so a line never starts with
// one. Both fonts draw both spaces as blanks, and neither is a place to wrap.
TEST(LanguageTables, FrenchSpacesItsMarks) {
    // In UTF-8 the first takes two bytes and the second three, so the code below steps over them
    // by their size().
    const std::string_view nbsp = "\u00a0", narrow = "\u202f";
    for (const LanguageEntry& entry : LanguageTables::Table("fr")) {
        const std::string_view t = entry.text;
        const std::string where = std::string(entry.key) + ": \"" + std::string(t) + '"';
        // The walk goes byte by byte, which suits ASCII marks. The position in a failure message
        // is therefore a byte offset, not a count of characters.
        for (size_t at = 0; at < t.size(); ++at) {
            const char c = t[at];
            const std::string_view before = t.substr(0, at);
            // In a run such as "?!" only the first mark needs the narrow space, as the second may
            // follow "!" or "?" directly. A mark at the very start fails, because nothing stands
            // before it.
            if (c == '!' || c == '?' || c == ';' || c == '%') {
                EXPECT_TRUE(before.ends_with(narrow) || before.ends_with("!") || before.ends_with("?"))
                    << where << " at " << at;
            }
            // This holds for every colon, so one between digits, as in "12:30", would fail as
            // well.
            if (c == ':') {
                EXPECT_TRUE(before.ends_with(nbsp)) << where << " at " << at;
            }
        }
        // Now the other direction: having found that marks have their spaces, make sure each such
        // space has its mark. One left between two plain words fails here.
        for (size_t at = t.find(nbsp); at != std::string_view::npos; at = t.find(nbsp, at + 1)) {
            const std::string_view after = t.substr(at + nbsp.size());
            EXPECT_TRUE(after.starts_with(":") || after.starts_with("\u00bb") || t.substr(0, at).ends_with("\u00ab"))
                << where << " at " << at;
        }
        for (size_t at = t.find(narrow); at != std::string_view::npos; at = t.find(narrow, at + 1)) {
            const std::string_view after = t.substr(at + narrow.size());
            EXPECT_TRUE(after.starts_with("!") || after.starts_with("?") || after.starts_with(";") ||
                        after.starts_with("%"))
                << where << " at " << at;
        }
        for (const std::string_view mark : {" !"sv, " ?"sv, " ;"sv, " :"sv, " %"sv})
            EXPECT_EQ(t.find(mark), std::string_view::npos) << where;
    }
}

// Samples a few keys to catch a table that was copied from English and left untranslated, then
// pins one exact text in each of three languages.
TEST(LanguageTables, TranslatedTablesAreNotEnglish) {
    for (const std::string_view code : LanguageTables::Codes()) {
        if (code == "en") continue;
        for (const std::string_view key :
             {"menu_selectmission"sv, "game_goodluck"sv, "settings_title"sv, "tutorial0_intro"sv, "info_loading"sv})
            EXPECT_NE(LanguageTables::Text(code, key), English(key)) << code << " " << key;
    }
    EXPECT_EQ(LanguageTables::Text("pl", "menu_wbslevel"), "Poziom ");
    EXPECT_EQ(LanguageTables::Text("ru", "menu_wbsbonuslock1"), "Уровень\n15");
    EXPECT_EQ(LanguageTables::Text("de", "menu_selectmission"), "Nächste Mission starten...");
}

// The language window marks the translated languages with "•", and every table's
// lang_info explains that mark.
TEST(LanguageTables, TranslatedLanguagesCarryTheMark) {
    std::vector<std::string_view> names;
    for (const std::string_view code : LanguageTables::Codes()) {
        const std::string_view name = LanguageTables::DisplayName(code);
        ASSERT_FALSE(name.empty()) << code;
        // Comparing two booleans tests both sides at once: each language other than English must
        // end with a blank and the mark, and English must not.
        EXPECT_EQ(name.ends_with(" \u2022"), code != "en") << code << ": " << name;
        EXPECT_NE(LanguageTables::Text(code, "lang_info")->find("\u2022"), std::string_view::npos) << code;
        names.push_back(name);
    }
    // adjacent_find compares only neighbours, so the names are sorted first to bring equal ones
    // together.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "two languages share a name";
}

}  // namespace
}  // namespace floemark
