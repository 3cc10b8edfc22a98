// The language tables' build check, apart from the program that runs it, so that the
// reading of a table can be tried on its own: every fault of a table's text is collected,
// and a table that passes is written out as static data for the game library.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace language_tables {

struct Entry {
    std::string key;
    std::string text;
};

struct Table {
    std::string code;
    std::string path;
    std::vector<Entry> entries;
    std::string name;  // the language's own name, as the language window shows it
};

// Collects every fault of one file; each is printed on a line of its own.
class Faults {
public:
    explicit Faults(std::string path) : path_(std::move(path)) {}
    void Add(const std::string& what) { lines_.push_back(path_ + ": error: " + what); }
    bool Empty() const { return lines_.empty(); }
    void Print() const;

private:
    std::string path_;
    std::vector<std::string> lines_;
};

// Reads the game's list of languages (languages.json): one JSON array of objects
// {"code": ..., "name": ...} in the order of the language window, the reference first.
// A code is 1 to 8 lower-case letters, given once; a name is a text of its own, not
// empty and without control characters. Appends a table (code and name) per language.
void ReadLanguageList(std::string_view bytes, std::vector<Table>& tables, Faults& faults);

// Whether `code` has the form of a language code: 1 to 8 lower-case letters.
bool IsCode(std::string_view code);

// Reads and checks the text of one table on its own: encoding, shape, duplicates, empty
// texts, control characters. The entries read are appended to `table.entries`.
void CheckTable(std::string_view bytes, Table& table, Faults& faults);

// Compares a checked table with the reference: the same keys, in the same order.
void CompareWithReference(const Table& table, const Table& reference, Faults& faults);

// A C++ string literal for any text.
std::string Literal(std::string_view s);

// The C++ source of the checked tables, the reference first.
std::string Generate(const std::vector<Table>& tables);

}  // namespace language_tables
