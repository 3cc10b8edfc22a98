#include "KeyValueStore.h"

#include <sqlite3.h>

#include <limits>
#include <system_error>

#include "Invariant.h"
#include "engine/core/Console.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Renames `file` (and the log files SQLite keeps beside it) to a free ".damaged-STAMP"
// name. Returns the new name, or empty when nothing could be moved.
fs::path MoveAside(const fs::path& file) {
    std::string base = file.string() + ".damaged-" + Invariant::FileStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) return {};
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        fs::path from = file.string() + side;
        if (fs::exists(from, ec)) fs::rename(from, target + side, ec);
    }
    return target;
}

int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    if (store->Connect(":memory:") != OpenResult::Ok) Console::Warn("store: cannot make a store in memory");
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    OpenResult r = store->Connect(file.string());
    if (r == OpenResult::Damaged) {
        store->Disconnect();
        fs::path kept = MoveAside(file);
        if (!kept.empty()) {
            Console::Warn("store: " + file.string() + " was damaged or unreadable; kept as " + kept.string() +
                          ", starting with an empty store");
            r = store->Connect(file.string());
        }
    }
    if (r == OpenResult::Ok) {
        store->file_ = file;
        return store;
    }
    Console::Warn("store: cannot use " + file.string() + "; keeping the profile in memory for this session");
    return InMemory();
}

KeyValueStore::~KeyValueStore() { Disconnect(); }

KeyValueStore::OpenResult KeyValueStore::Connect(const std::string& target) {
    bool memory = target == ":memory:";
    std::error_code ec;
    bool existed = !memory && fs::exists(target, ec);
    int rc = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return existed ? OpenResult::Damaged : OpenResult::Unavailable;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // The first statements read the file's header: a file that is no database fails here.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK)
        return existed ? OpenResult::Damaged : OpenResult::Unavailable;

    if (existed) {
        bool ok = false;
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            ok = text && std::string_view(text) == "ok";
        }
        sqlite3_finalize(check);
        if (!ok) return OpenResult::Damaged;
    }

    // A table of another shape fails to prepare these.
    if (sqlite3_prepare_v2(db_, "SELECT value FROM entries WHERE key = ?1", -1, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM entries WHERE key = ?1", -1, &delete_, nullptr) != SQLITE_OK)
        return existed ? OpenResult::Damaged : OpenResult::Unavailable;
    return OpenResult::Ok;
}

void KeyValueStore::Disconnect() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool KeyValueStore::Run(sqlite3_stmt* statement) const {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

void KeyValueStore::WriteFailed() const {
    // Keys and values stay out of the message: a value may be the player's whole profile.
    if (writeWarned_) return;
    writeWarned_ = true;
    Console::Warn(std::string("store: a write failed (") + (db_ ? sqlite3_errmsg(db_) : "no database") +
                  "); later failures are not reported");
}

bool KeyValueStore::HasKey(std::string_view key) const {
    if (!select_) return false;
    BindText(select_, 1, key);
    bool found = sqlite3_step(select_) == SQLITE_ROW;
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    if (!select_) return fallback;
    BindText(select_, 1, key);
    int result = fallback;
    if (sqlite3_step(select_) == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(select_, 0);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) result = static_cast<int>(v);
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    if (!select_) return std::string(fallback);
    BindText(select_, 1, key);
    std::string result(fallback);
    if (sqlite3_step(select_) == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_TEXT) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
        result.assign(text, static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    if (!upsert_) return WriteFailed();
    BindText(upsert_, 1, key);
    sqlite3_bind_int64(upsert_, 2, value);
    if (!Run(upsert_)) WriteFailed();
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (!upsert_) return WriteFailed();
    BindText(upsert_, 1, key);
    BindText(upsert_, 2, value);
    if (!Run(upsert_)) WriteFailed();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (!delete_) return WriteFailed();
    BindText(delete_, 1, key);
    if (!Run(delete_)) WriteFailed();
}

void KeyValueStore::DeleteAll() {
    if (!db_ || sqlite3_exec(db_, "DELETE FROM entries", nullptr, nullptr, nullptr) != SQLITE_OK) WriteFailed();
}

long long KeyValueStore::changes() const { return db_ ? sqlite3_total_changes64(db_) : 0; }

void KeyValueStore::Save() {
    // Each write was synced when it returned (synchronous=FULL); nothing waits here.
}

}  // namespace engine
