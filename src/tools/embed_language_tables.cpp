// Build step: checks the game's language tables and writes them out as a C++ source of
// static data for the game library (LanguageTables).
//
//   embed_language_tables <output.cpp> <code>=<table.json> [<code>=<table.json> ...]
//
// The first table is the reference (English): every other table must hold exactly its
// keys, each once, in its order. Every table must be valid UTF-8 and one JSON object whose
// values are non-empty texts without control characters other than line breaks. Any
// fault is reported as "<file>: error: ..." naming the key, the output is removed and the
// program exits with 1, which fails the build.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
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

bool IsCode(std::string_view code) {
    if (code.empty() || code.size() > 8) return false;
    for (const char c : code)
        if (c < 'a' || c > 'z') return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: embed_language_tables <output.cpp> <code>=<table.json> [<code>=<table.json> ...]\n"
                     "The first table is the reference; the others must follow its keys.\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    std::error_code ignored;
    std::filesystem::remove(output, ignored);  // never leave stale tables behind a failed check

    std::vector<Table> tables;
    std::unordered_set<std::string> codes;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const size_t eq = arg.find('=');
        const std::string code(arg.substr(0, eq == std::string_view::npos ? 0 : eq));
        if (eq == std::string_view::npos || !IsCode(code) || eq + 1 == arg.size()) {
            std::cerr << "embed_language_tables: error: '" << arg
                      << "' is not <code>=<table.json> with a lower-case code\n";
            return 2;
        }
        if (!codes.insert(code).second) {
            std::cerr << "embed_language_tables: error: language '" << code << "' is given twice\n";
            return 2;
        }
        tables.push_back({code, std::string(arg.substr(eq + 1)), {}});
    }

    bool ok = true;
    std::vector<Faults> faults;
    faults.reserve(tables.size());
    for (Table& table : tables) {
        faults.emplace_back(table.path);
        LoadTable(table, faults.back());
    }
    const bool referenceOk = faults.front().Empty() && !tables.front().entries.empty();
    if (faults.front().Empty() && tables.front().entries.empty()) faults.front().Add("the reference table has no keys");
    for (size_t i = 1; i < tables.size(); ++i)
        if (referenceOk && faults[i].Empty())
            language_tables::CompareWithReference(tables[i], tables.front(), faults[i]);
    for (const Faults& f : faults) {
        if (!f.Empty()) ok = false;
        f.Print();
    }
    if (!ok) {
        std::cerr << "embed_language_tables: the language tables were not built in; fix the errors above\n";
        return 1;
    }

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
