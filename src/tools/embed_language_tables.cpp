// Build step: checks the game's language tables and writes them out as a C++ source of
// static data for the game library (LanguageTables).
//
//   embed_language_tables <output.cpp> <languages.json>
//
// The list (languages.json) names every language of the game, its code and its own name,
// in the order of the language window; the table of a language is tables/<code>.json
// beside the list, and every table there is a listed language's. The first language is
// the reference (English): every other table must hold exactly its keys, each once, in
// its order. Every table must be valid UTF-8 and one JSON object whose values are
// non-empty texts without control characters other than line breaks. Any fault is
// reported as "<file>: error: ..." naming the key or the language, the output is removed
// and the program exits with 1, which fails the build.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "LanguageTableCheck.h"

namespace {

using language_tables::Faults;
using language_tables::Table;

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

// Reads one table's file and checks it.
void LoadTable(Table& table, Faults& faults) {
    std::string bytes;
    if (!ReadFile(table.path, bytes)) {
        faults.Add("cannot be read");
        return;
    }
    language_tables::CheckTable(bytes, table, faults);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr
            << "usage: embed_language_tables <output.cpp> <languages.json>\n"
               "The list names the languages; each one's table is tables/<code>.json beside it. The first is the\n"
               "reference; the others must follow its keys.\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::filesystem::path listPath = argv[2];
    std::error_code ignored;
    std::filesystem::remove(output, ignored);  // never leave stale tables behind a failed check
    const auto refuse = [] {
        std::cerr << "embed_language_tables: the language tables were not built in; fix the errors above\n";
        return 1;
    };

    std::vector<Table> tables;
    Faults listFaults(listPath.string());
    std::string listText;
    if (!ReadFile(listPath.string(), listText)) listFaults.Add("cannot be read");
    else language_tables::ReadLanguageList(listText, tables, listFaults);
    // Every table in the folder belongs to a listed language: one left out of the list
    // would never be shown.
    const std::filesystem::path folder = listPath.parent_path() / "tables";
    std::vector<std::filesystem::path> found;
    for (const auto& file : std::filesystem::directory_iterator(folder, ignored))
        if (file.path().extension() == ".json") found.push_back(file.path());
    std::sort(found.begin(), found.end());
    bool listed = listFaults.Empty();
    listFaults.Print();
    for (const std::filesystem::path& file : found) {
        const std::string code = file.stem().string();
        if (std::any_of(tables.begin(), tables.end(), [&](const Table& t) { return t.code == code; })) continue;
        Faults unlisted(file.string());
        unlisted.Add("not a language of " + listPath.filename().string() + "; list it there or remove the table");
        unlisted.Print();
        listed = false;
    }
    if (!listed) return refuse();

    std::vector<Faults> faults;
    faults.reserve(tables.size());
    for (Table& table : tables) {
        table.path = (folder / (table.code + ".json")).string();
        faults.emplace_back(table.path);
        LoadTable(table, faults.back());
    }
    const bool referenceOk = faults.front().Empty() && !tables.front().entries.empty();
    if (faults.front().Empty() && tables.front().entries.empty()) faults.front().Add("the reference table has no keys");
    for (size_t i = 1; i < tables.size(); ++i)
        if (referenceOk && faults[i].Empty())
            language_tables::CompareWithReference(tables[i], tables.front(), faults[i]);
    bool ok = true;
    for (const Faults& f : faults) {
        if (!f.Empty()) ok = false;
        f.Print();
    }
    if (!ok) return refuse();

    const std::filesystem::path temporary = output.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << language_tables::Generate(tables);
        if (!out) {
            std::cerr << "embed_language_tables: error: cannot write " << temporary.string() << '\n';
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, output, error);
    if (error) {
        std::cerr << "embed_language_tables: error: cannot write " << output.string() << ": " << error.message()
                  << '\n';
        return 1;
    }
    return 0;
}
