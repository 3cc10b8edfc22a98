/*
 * Checks the game's language tables and turns them into C++ source that holds them as constant
 * arrays. ReadLanguageList makes one Table per listed language, CheckTable fills its entries from
 * that language's JSON, CompareWithReference holds its keys against a reference table, and
 * Generate writes the source. The order matters, since each step relies on what the one before has
 * established. Problems are not thrown or returned but gathered as lines in the caller's Faults,
 * so a step has succeeded only if it added none.
 */
#include "LanguageTableCheck.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace language_tables {

void Faults::Print() const {
    for (const std::string& line : lines_) std::cerr << line << '\n';
}

namespace {

std::string Quoted(std::string_view key) { return "key '" + std::string(key) + "'"; }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Returns the
// byte offset of the first bad sequence, or npos.
size_t FindBadUtf8(std::string_view s) {
    // i always stands on the first byte of a sequence, so the offset returned is that of the
    // sequence's lead byte, even when a later byte is the bad one.
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        uint32_t cp = 0;
        // min is the smallest code point that needs this length. The bytes C0 AF decode to 0x2F,
        // below the 0x80 of a two-byte form, and are refused as overlong.
        uint32_t min = 0;
        if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07, min = 0x10000;
        } else {
            // A stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 and above lands here.
            return i;
        }
        // A sequence cut off by the end of the text; this must come before the loop, which reads
        // s[i + k] without a bounds check.
        if (i + len > s.size()) return i;
        for (size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return i;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return std::string_view::npos;
}

// Where a byte offset lies, as "line L, column C" (columns count bytes, from 1).
std::string LineAndColumn(std::string_view s, size_t offset) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < s.size(); ++i) {
        if (s[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Reads one table through the streaming parser, so that keys keep their order and a key
// given twice is seen (a parsed object would silently keep only one of them).
class TableReader : public nlohmann::json_sax<nlohmann::json> {
public:
    // Holds references only, so the entries and the faults must outlive the reader.
    TableReader(std::vector<Entry>& entries, Faults& faults) : entries_(entries), faults_(faults) {}

    // In the callbacks a false return stops the parser. The kinds refused here all go through
    // Value, which adds the fault and returns false.
    bool null() override { return Value("null"); }
    bool boolean(bool) override { return Value("a true/false value"); }
    bool number_integer(number_integer_t) override { return Value("a number"); }
    bool number_unsigned(number_unsigned_t) override { return Value("a number"); }
    bool number_float(number_float_t, const string_t&) override { return Value("a number"); }
    bool binary(binary_t&) override { return Value("binary data"); }
    bool start_array(std::size_t) override { return Value("a list"); }
    // Not reached in a read, because start_array has already stopped it.
    bool end_array() override { return false; }

    bool string(string_t& text) override {
        // Depth 1 means inside the one top-level object, where key() has just stored the key this
        // text belongs to. A bare text as the whole file arrives at depth 0 and is refused.
        if (depth_ != 1) return Value("a text");
        entries_.push_back({key_, text});
        return true;
    }

    bool start_object(std::size_t) override {
        // A second level is refused, so depth_ is only ever 0 or 1 and end_object can simply reset
        // it.
        if (depth_ != 0) return Value("an object");
        depth_ = 1;
        return true;
    }

    bool end_object() override {
        depth_ = 0;
        return true;
    }

    bool key(string_t& key) override {
        key_ = key;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        std::string what = ex.what();
        // Keep nlohmann's own words ("parse error at line 3, column 7: ...") without its tag.
        if (const size_t tag = what.find("] "); tag != std::string::npos) what = what.substr(tag + 2);
        faults_.Add("not valid JSON: " + what);
        return false;
    }

private:
    // A value that is not a text where a text belongs; stops the reading.
    bool Value(const char* kind) {
        // At depth 0 no key has been read yet, so the message speaks of the file instead of a key.
        if (depth_ == 0) faults_.Add(std::string("the file must hold one JSON object of texts, not ") + kind);
        else faults_.Add(Quoted(key_) + ": the value is " + kind + ", not a text");
        return false;
    }

    std::vector<Entry>& entries_;
    Faults& faults_;
    int depth_ = 0;
    std::string key_;
};

}  // namespace

// Generate pastes the code into the array name table_CODE, so only letters that are valid in a C++
// identifier may pass.
bool IsCode(std::string_view code) {
    if (code.empty() || code.size() > 8) return false;
    for (const char c : code)
        if (c < 'a' || c > 'z') return false;
    return true;
}

void ReadLanguageList(std::string_view bytes, std::vector<Table>& tables, Faults& faults) {
    if (const size_t bad = FindBadUtf8(bytes); bad != std::string_view::npos) {
        faults.Add("not valid UTF-8 at " + LineAndColumn(bytes, bad));
        return;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value.
    const nlohmann::json list = nlohmann::json::parse(bytes, nullptr, false);
    if (list.is_discarded()) {
        faults.Add("not valid JSON");
        return;
    }
    if (!list.is_array() || list.empty()) {
        faults.Add("the file must hold one JSON list of the languages, {\"code\": ..., \"name\": ...} each");
        return;
    }
    std::unordered_set<std::string> codes, names;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& language = list[i];
        const std::string where = "language " + std::to_string(i + 1);
        // The order of the tests matters: the members are looked up only once the value is known
        // to be an object that contains them. Size 2 with both names present also rules out extra
        // members.
        if (!language.is_object() || language.size() != 2 || !language.contains("code") || !language.contains("name") ||
            !language["code"].is_string() || !language["name"].is_string()) {
            faults.Add(where + ": must be {\"code\": ..., \"name\": ...} with two texts");
            continue;
        }
        const std::string code = language["code"];
        const std::string name = language["name"];
        // "language N: " and the words that follow.
        const auto fault = [&](std::initializer_list<std::string_view> words) {
            std::string line = where;
            line += ": ";
            for (const std::string_view w : words) line += w;
            faults.Add(line);
        };
        // A malformed code is not put into the set, so repeating it reports its form again, not a
        // duplicate.
        if (!IsCode(code)) fault({"the code '", code, "' is not 1 to 8 lower-case letters"});
        else if (!codes.insert(code).second) fault({"the code '", code, "' is given twice"});
        bool control = false;
        // The cast keeps the bytes of non-ASCII letters, negative where char is signed, from
        // counting as below 0x20.
        for (const char c : name) control = control || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        if (name.empty() || control) fault({"the name must be a text without control characters"});
        else if (!names.insert(name).second) fault({"the name '", name, "' is given twice"});
        Table table;
        table.code = code;
        table.name = name;
        // The table is added even when its code or name was faulted, so the faults must be looked
        // at before the tables are used. Its entries stay empty until CheckTable.
        tables.push_back(std::move(table));
    }
}

void CheckTable(std::string_view bytes, Table& table, Faults& faults) {
    if (const size_t bad = FindBadUtf8(bytes); bad != std::string_view::npos) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned char>(bytes[bad]));
        faults.Add("not valid UTF-8 at " + LineAndColumn(bytes, bad) + " (byte " + hex + ")");
        return;
    }
    // The reader appends to table.entries, which should therefore be empty on entry.
    TableReader reader(table.entries, faults);
    try {
        nlohmann::json::sax_parse(bytes, &reader);
    } catch (const std::exception& ex) {
        faults.Add(std::string("not valid JSON: ") + ex.what());
    }
    // After a failed read the entries may be only the part before the error, so they are not
    // judged. Faults already in the list on entry end the check here too.
    if (!faults.Empty()) return;

    std::unordered_map<std::string, size_t> seen;
    for (size_t i = 0; i < table.entries.size(); ++i) {
        const Entry& entry = table.entries[i];
        // emplace keeps the first position, so a key at entries 1, 4 and 6 is reported as 1 and 4,
        // then 1 and 6.
        const auto [first, fresh] = seen.emplace(entry.key, i);
        if (!fresh)
            faults.Add(Quoted(entry.key) + ": appears twice (entries " + std::to_string(first->second + 1) + " and " +
                       std::to_string(i + 1) + ")");
        if (entry.text.empty()) faults.Add(Quoted(entry.key) + ": the text is empty");
        for (const char c : entry.text) {
            const auto u = static_cast<unsigned char>(c);
            if ((u < 0x20 && c != '\n') || u == 0x7F) {
                char code[8];
                std::snprintf(code, sizeof code, "U+%04X", u);
                faults.Add(Quoted(entry.key) + ": holds the control character " + code +
                           "; only line breaks (\\n) may appear in a text");
                // One control character is reported per text, the first.
                break;
            }
        }
    }
}

// Both tables must be free of duplicate keys, as CheckTable establishes. The sets hold views into
// the entries, which must not change meanwhile.
void CompareWithReference(const Table& table, const Table& reference, Faults& faults) {
    std::unordered_map<std::string_view, size_t> referencePosition;
    for (size_t i = 0; i < reference.entries.size(); ++i) referencePosition.emplace(reference.entries[i].key, i);
    std::unordered_set<std::string_view> present;
    for (const Entry& entry : table.entries) present.insert(entry.key);

    bool sameKeys = true;
    for (size_t i = 0; i < reference.entries.size(); ++i) {
        const std::string& key = reference.entries[i].key;
        if (present.count(key) == 0) {
            faults.Add(Quoted(key) + ": missing (" + reference.code + " has it as entry " + std::to_string(i + 1) +
                       ")");
            sameKeys = false;
        }
    }
    for (const Entry& entry : table.entries) {
        if (referencePosition.count(entry.key) == 0) {
            faults.Add(Quoted(entry.key) + ": not a key of " + reference.code);
            sameKeys = false;
        }
    }
    // Order is compared only between equal key sets. Without duplicates these also mean equal
    // lengths, which keeps reference.entries[i] below in range.
    if (!sameKeys) return;
    for (size_t i = 0; i < table.entries.size(); ++i) {
        if (table.entries[i].key != reference.entries[i].key) {
            faults.Add(Quoted(table.entries[i].key) + ": out of order: entry " + std::to_string(i + 1) + " is '" +
                       table.entries[i].key + "' where " + reference.code + " has '" + reference.entries[i].key +
                       "'; keys must follow the order of " + reference.code);
            // One misplaced key shifts its neighbours as well, so only the first mismatch is
            // reported: for b, a, c against a, b, c that is entry 1.
            return;
        }
    }
}

// Bytes outside printable ASCII become octal escapes
// (at most three digits, so a following digit can never join the escape).
std::string Literal(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        // Without the cast a negative char would be widened with its sign and print far more than
        // three octal digits.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u >= 0x7F) {
            // Room for the backslash, three digits and the closing null; the bytes C3 A9 become
            // \303\251.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Expects tables that passed the checks, as codes go unescaped into array names. The written
// arrays are static, so the spans the generated functions return stay valid after the call.
std::string Generate(const std::vector<Table>& tables) {
    std::ostringstream out;
    out << "// Written by embed_language_tables from the language tables at build time; not to be edited.\n"
           "#include \"game/localisation/LanguageTables.h\"\n\n"
           "namespace floemark {\n\n"
           "std::span<const LanguageTables::Embedded> LanguageTables::EmbeddedLanguages() {\n";
    for (const Table& table : tables) {
        out << "    static constexpr LanguageEntry table_" << table.code << "[] = {\n";
        for (const Entry& entry : table.entries)
            out << "        {" << Literal(entry.key) << ", " << Literal(entry.text) << "},\n";
        out << "    };\n";
    }
    // Written after the table arrays, because its rows refer to them by name.
    out << "    static constexpr Embedded languages[] = {\n";
    for (const Table& table : tables)
        out << "        {" << Literal(table.code) << ", " << Literal(table.name) << ", table_" << table.code << "},\n";
    out << "    };\n"
           "    return languages;\n"
           "}\n\n"
           "std::span<const std::string_view> LanguageTables::EmbeddedCodes() {\n"
           "    static constexpr std::string_view codes[] = {";
    // Same order as the languages array, so an index means the same language in both.
    for (size_t i = 0; i < tables.size(); ++i) out << (i ? ", " : "") << Literal(tables[i].code);
    out << "};\n"
           "    return codes;\n"
           "}\n\n"
           "}  // namespace floemark\n";
    return out.str();
}

}  // namespace language_tables
