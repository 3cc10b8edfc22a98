// Builds the store target's seed files: each SQL script given becomes one small database
// file (512-byte pages, no journal left beside it) of the same name with .sqlite. The
// files are left as the scripts made them (no VACUUM), faults included.
//
//   make_store_seeds <output-folder> <script.sql> [<script.sql> ...]
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_store_seeds <output-folder> <script.sql> [...]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path script = argv[i];
        std::ifstream in(script);
        std::stringstream sql;
        sql << in.rdbuf();
        const std::filesystem::path file = out / script.filename().replace_extension(".sqlite");
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        sqlite3* db = nullptr;
        char* error = nullptr;
        const std::string all = "PRAGMA page_size=512; PRAGMA journal_mode=DELETE;" + sql.str();
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, all.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "make_store_seeds: %s: %s\n", script.c_str(), error ? error : sqlite3_errmsg(db));
            sqlite3_free(error);
            sqlite3_close(db);
            return 1;
        }
        sqlite3_close(db);
    }
    return 0;
}
