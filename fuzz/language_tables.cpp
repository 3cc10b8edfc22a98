// A language table's text as the build's check reads it (the tables are the translators'
// files), then compared with the English table and written out as C++ literals; and the
// game's look-ups by a language code that came from a record.
#include "FuzzCheck.h"

#include <string>

#include "LanguageTableCheck.h"
#include "game/localisation/LanguageTables.h"

namespace {

// The text a C++ literal written by the check stands for (its escapes: \" \\ \n \ooo).
std::string Unquote(std::string_view literal) {
    FUZZ_CHECK(literal.size() >= 2 && literal.front() == '"' && literal.back() == '"', "a literal is quoted");
    std::string out;
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        const char c = literal[i];
        FUZZ_CHECK(c >= 0x20 && c < 0x7F, "a literal holds printable characters only");
        if (c != '\\') {
            FUZZ_CHECK(c != '"', "a quote inside a literal is escaped");
            out += c;
            continue;
        }
        FUZZ_CHECK(i + 2 < literal.size(), "an escape is complete");
        const char e = literal[++i];
        if (e == '"' || e == '\\') {
            out += e;
        } else if (e == 'n') {
            out += '\n';
        } else {
            FUZZ_CHECK(i + 3 < literal.size(), "an octal escape has three digits");
            int value = 0;
            for (int k = 0; k < 3; ++k, ++i) {
                FUZZ_CHECK(literal[i] >= '0' && literal[i] <= '7', "an octal escape has three digits");
                value = value * 8 + (literal[i] - '0');
            }
            --i;
            out += static_cast<char>(value);
        }
    }
    return out;
}

const language_tables::Table& English() {
    static const language_tables::Table english = [] {
        language_tables::Table t{"en", "en.json", {}, "English"};
        for (const floemark::LanguageEntry& e : floemark::LanguageTables::Table("en"))
            t.entries.push_back({std::string(e.key), std::string(e.text)});
        return t;
    }();
    return english;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    English();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Text(data, size);

    language_tables::Table table{"xx", "xx.json", {}, "xx"};
    language_tables::Faults faults("xx.json");
    language_tables::CheckTable(bytes, table, faults);
    if (faults.Empty()) {
        for (const language_tables::Entry& e : table.entries) {
            FUZZ_CHECK(!e.text.empty(), "a table that passes has no empty text");
            FUZZ_CHECK(Unquote(language_tables::Literal(e.key)) == e.key, "a key is written as it was read");
            FUZZ_CHECK(Unquote(language_tables::Literal(e.text)) == e.text, "a text is written as it was read");
        }
        language_tables::Faults against("xx.json");
        language_tables::CompareWithReference(table, English(), against);
        if (against.Empty()) {
            FUZZ_CHECK(table.entries.size() == English().entries.size(), "a table that matches has every key");
            (void)language_tables::Generate({English(), table});
        }
    }

    // The first line as a language code, as a record may carry any.
    const std::string_view code = bytes.substr(0, bytes.find('\n'));
    const bool known = floemark::LanguageTables::Has(code);
    FUZZ_CHECK(known == !floemark::LanguageTables::Table(code).empty(), "a code has a table exactly when it is known");
    FUZZ_CHECK(known == !floemark::LanguageTables::DisplayName(code).empty(),
               "a code has a name exactly when it is known");
    (void)floemark::LanguageTables::Text(code, "menu_gamename");
    return 0;
}
