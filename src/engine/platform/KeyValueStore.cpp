/*
 * Keeps integers and texts in an SQLite table behind a map of pending writes. Each setter records
 * its change in unsaved_ and calls Flush, which writes everything pending in one transaction and
 * empties the map only once it reads back. Reads ask unsaved_ first, then clearAll_, then the
 * table. Open and a failed Flush both go through Establish, which connects, makes a trial write
 * and, if need be, rebuilds the file. The prepared statements are shared by these paths, so each
 * use has to reset them and clear their bindings.
 */
#include "KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <system_error>

#include "Device.h"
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
    // A second file moved within the same second finds its name taken and gets "-2", the next one
    // "-3".
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) return {};
    // SQLite finds its logs by the database's name, so they move under the new name too; left
    // behind, they would sit beside the file that takes the old name.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        fs::path from = file.string() + side;
        if (fs::exists(from, ec)) fs::rename(from, target + side, ec);
    }
    return target;
}

int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // The length is passed because a view need not end in a null, and SQLITE_TRANSIENT makes
    // SQLite take its own copy, so the text may go away before the statement runs.
    return sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    // file_ stays empty here, which is what keeps Flush from trying to re-establish a file.
    store->writable_ = store->Connect(":memory:") == OpenResult::Ok;
    if (!store->writable_) Console::Warn("store: cannot make a store in memory");
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Taken before Establish, which may create the file itself. A dangling link counts as
    // existing.
    const bool existed = fs::symlink_status(file, ec).type() != fs::file_type::not_found;
    store->file_ = file;
    store->writable_ = store->Establish();
    if (store->writable_ || existed) {
        if (!store->writable_)
            Console::Warn("store: " + file.string() +
                          " does not keep what is written; writes are held in memory "
                          "and tried again at every save");
        // The warning above already told of the failure, so the first failing Flush stays quiet.
        store->failureReported_ = !store->writable_;
        return store;
    }
    Console::Warn("store: cannot use " + file.string() + "; keeping the profile in memory for this session");
    return InMemory();
}

KeyValueStore::~KeyValueStore() { Disconnect(); }

// Expects no open connection, since it overwrites db_ and the statements. On failure it leaves
// whatever it opened in place: Establish still reads entries through a damaged file's handle, and
// the caller has to call Disconnect. Unavailable is returned only when no file was there before,
// so there is nothing to rescue.
KeyValueStore::OpenResult KeyValueStore::Connect(const std::string& target) {
    bool memory = target == ":memory:";
    std::error_code ec;
    // A link counts as a file that is there: it is refused below and moved aside, never
    // followed to whatever it names.
    bool existed = !memory && fs::symlink_status(target, ec).type() != fs::file_type::not_found;
    if (!memory) {
        // The logs SQLite keeps beside the file are made afresh rather than through a link.
        for (const char* side : {"-wal", "-shm", "-journal"})
            if (fs::is_symlink(fs::symlink_status(target + side, ec))) fs::remove(target + side, ec);
        if (!existed) {
            // The owner's alone; SQLite gives its logs the same permissions.
            int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
        } else {
            struct stat st {};
            // 077 covers the group and other bits: 0644 leaves 044 and is tightened, 0600 leaves 0
            // and is not touched. The owner test is there because an ordinary user may only change
            // the mode of files they own.
            if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) &&
                st.st_uid == ::geteuid())
                ::chmod(target.c_str(), 0600);
        }
    }
    // NOMUTEX drops SQLite's own locking of the connection, so it must not be used from two
    // threads at once.
    int rc = sqlite3_open_v2(target.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc != SQLITE_OK) return existed ? OpenResult::Damaged : OpenResult::Unavailable;
    // Error codes now carry detail in their upper bits, which is why TakesWrites masks them.
    sqlite3_extended_result_codes(db_, 1);
    // A statement that meets another program's lock waits up to two seconds before it reports
    // busy.
    sqlite3_busy_timeout(db_, 2000);

    // The first statements read the file's header: a file that is no database fails here.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK)
        return existed ? OpenResult::Damaged : OpenResult::Unavailable;

    if (existed) {
        // The whole check, not the quick one: it finds keys out of order, which make
        // look-ups answer with another key's row.
        bool ok = false;
        sqlite3_stmt* check = nullptr;
        // The check answers with the single row "ok" when it finds nothing; otherwise its rows
        // describe problems, so reading the first is enough.
        if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            ok = text && std::string_view(text) == "ok";
        }
        sqlite3_finalize(check);
        if (!ok) return OpenResult::Damaged;
    }

    // A table of another shape fails to prepare these.
    if (sqlite3_prepare_v2(db_, "SELECT value FROM entries WHERE key = ?1", -1, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(
            db_, "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM entries WHERE key = ?1", -1, &delete_, nullptr) != SQLITE_OK)
        return existed ? OpenResult::Damaged : OpenResult::Unavailable;
    return OpenResult::Ok;
}

void KeyValueStore::Disconnect() {
    // Statements go before their connection. Finalizing a null one does nothing and each pointer
    // is cleared, so Disconnect may be called repeatedly or after a Connect that failed halfway.
    for (sqlite3_stmt** s : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool KeyValueStore::Exec(const char* sql) const {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

namespace {

// ReadAll skips this key, so a trial row left behind by an interrupted run is not carried into a
// fresh file.
constexpr std::string_view kTrialKey = "\x01store-trial";

bool Step(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    // The result is taken first, then the statement is made ready again; a statement left unreset
    // would refuse the next bind.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
}

int BindValue(sqlite3_stmt* s, int index, const std::variant<long long, std::string>& v) {
    // The value column has no declared type, so SQLite stores what is bound: the number 12 and the
    // text "12" stay distinct, and the getters rely on that.
    if (const long long* n = std::get_if<long long>(&v)) return sqlite3_bind_int64(s, index, *n);
    return BindText(s, index, std::get<std::string>(v));
}

}  // namespace

std::optional<KeyValueStore::Value> KeyValueStore::Lookup(std::string_view key) const {
    if (!select_) return std::nullopt;
    BindText(select_, 1, key);
    std::optional<Value> found;
    if (sqlite3_step(select_) == SQLITE_ROW) {
        int type = sqlite3_column_type(select_, 0);
        if (type == SQLITE_INTEGER) found = Value(static_cast<long long>(sqlite3_column_int64(select_, 0)));
        else if (type == SQLITE_TEXT) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
            // The byte count keeps texts with embedded nulls whole. The copy must be made before
            // the reset below, which invalidates SQLite's pointer.
            found = Value(std::string(text, static_cast<size_t>(sqlite3_column_bytes(select_, 0))));
        }  // a value of another kind reads as the default, as a missing one
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

bool KeyValueStore::TakesWrites() {
    if (!upsert_ || !delete_) return false;
    // A new value for each trial, so a row left by an earlier one cannot pass for this write.
    const std::string trial = Device::NewUuid();
    auto busy = [this] {
        // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, masks to 5, SQLITE_BUSY.
        const int why = sqlite3_errcode(db_) & 0xff;
        return why == SQLITE_BUSY || why == SQLITE_LOCKED;
    };
    trialBusy_ = false;
    // IMMEDIATE takes the write lock at once, so another writer shows up here and not halfway
    // through.
    if (!Exec("BEGIN IMMEDIATE")) {
        trialBusy_ = busy();
        return false;
    }
    BindText(upsert_, 1, kTrialKey);
    BindText(upsert_, 2, trial);
    bool ok = Step(upsert_) && Exec("COMMIT");
    if (!ok) {
        // Asked before the rollback, which would replace the error code.
        trialBusy_ = busy();
        Exec("ROLLBACK");
    }
    const std::optional<Value> back = Lookup(kTrialKey);
    ok = ok && back && std::holds_alternative<std::string>(*back) && std::get<std::string>(*back) == trial;
    BindText(delete_, 1, kTrialKey);
    return Step(delete_) && ok;
}

// Entries read before an error stay in the vector, so the caller must discard them when this
// returns false.
bool KeyValueStore::ReadAll(std::vector<Entry>& entries) {
    sqlite3_stmt* all = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT key, value FROM entries", -1, &all, nullptr) != SQLITE_OK) {
        sqlite3_finalize(all);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        if (sqlite3_column_type(all, 0) != SQLITE_TEXT) continue;
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(all, 0)));
        if (key == kTrialKey) continue;
        int type = sqlite3_column_type(all, 1);
        if (type == SQLITE_INTEGER)
            entries.emplace_back(key, Value(static_cast<long long>(sqlite3_column_int64(all, 1))));
        else if (type == SQLITE_TEXT)
            entries.emplace_back(key, Value(std::string(reinterpret_cast<const char*>(sqlite3_column_text(all, 1)),
                                                        static_cast<size_t>(sqlite3_column_bytes(all, 1)))));
    }
    sqlite3_finalize(all);
    // The loop also ends on an error; only SQLITE_DONE means the last row was reached.
    return rc == SQLITE_DONE;
}

bool KeyValueStore::Establish() {
    Disconnect();
    const std::string name = file_.string();
    const OpenResult first = Connect(name);
    if (first == OpenResult::Ok && TakesWrites()) return true;
    // Another program writing the file now (a second copy of the game): the file is sound,
    // the writes wait for it.
    if (first == OpenResult::Ok && trialBusy_) return false;
    if (first == OpenResult::Unavailable) {
        Disconnect();
        return false;
    }
    // The file cannot be used as it is. What it still holds goes into a fresh file, which
    // takes its place only once it has it all.
    std::vector<Entry> entries;
    if (!ReadAll(entries)) entries.clear();
    Disconnect();
    const std::string fresh = name + ".fresh";
    std::error_code ec;
    // Leftovers of an earlier attempt go first, so the copy starts from an empty file.
    for (const char* side : {"", "-wal", "-shm", "-journal"}) fs::remove(fresh + side, ec);
    bool ready = Connect(fresh) == OpenResult::Ok && TakesWrites() && Exec("BEGIN IMMEDIATE");
    if (ready) {
        for (const Entry& e : entries) {
            BindText(upsert_, 1, e.first);
            BindValue(upsert_, 2, e.second);
            ready = ready && Step(upsert_);
        }
        ready = ready && Exec("COMMIT");
        if (!ready) Exec("ROLLBACK");
    }
    // Closing the last connection folds the log into the main file, which lets a single rename
    // carry the entries over.
    Disconnect();
    fs::path kept = ready ? MoveAside(file_) : fs::path();
    // The second rename is tried only when the old file has moved aside; the comma then makes its
    // error code the condition.
    if (kept.empty() || (fs::rename(fresh, file_, ec), ec)) {
        for (const char* side : {"", "-wal", "-shm", "-journal"}) fs::remove(fresh + side, ec);
        // Still read what is there; the writes wait.
        if (first == OpenResult::Ok) Connect(name);
        else Disconnect();
        return false;
    }
    if (entries.empty())
        Console::Warn("store: " + name + " was damaged or unreadable; kept as " + kept.string() +
                      ", starting with an empty store");
    else
        Console::Warn("store: " + name + " could not be used as it was; kept as " + kept.string() + ", its " +
                      std::to_string(entries.size()) + " entries carried over to a fresh store");
    // The trial write already passed on this file under its other name, so connecting is enough,
    // integrity check included.
    return Connect(name) == OpenResult::Ok;
}

std::optional<KeyValueStore::Value> KeyValueStore::Find(std::string_view key) const {
    // A pending deletion is found here as an empty value and ends the search, hiding the row still
    // in the table.
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    if (clearAll_) return std::nullopt;
    return Lookup(key);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    // Unlike Find, the table query below counts a row whose value is neither integer nor text as
    // present.
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second.has_value();
    if (clearAll_ || !select_) return false;
    BindText(select_, 1, key);
    bool found = sqlite3_step(select_) == SQLITE_ROW;
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    std::optional<Value> v = Find(key);
    const long long* n = v ? std::get_if<long long>(&*v) : nullptr;
    // The table holds 64-bit numbers: 3000000000 exceeds the int maximum of 2147483647 and gives
    // the fallback, not a wrapped value.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(*n);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    std::optional<Value> v = Find(key);
    const std::string* text = v ? std::get_if<std::string>(&*v) : nullptr;
    return text ? *text : std::string(fallback);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    unsaved_.insert_or_assign(std::string(key), Value(static_cast<long long>(value)));
    Flush();
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    unsaved_.insert_or_assign(std::string(key), Value(std::string(value)));
    Flush();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    // An empty value marks the deletion; merely erasing the pending entry would let the old row
    // show again.
    unsaved_.insert_or_assign(std::string(key), std::nullopt);
    Flush();
}

void KeyValueStore::DeleteAll() {
    // Pending writes are older than this clear and die with it. Those made afterwards lie on top
    // of clearAll_.
    unsaved_.clear();
    clearAll_ = true;
    Flush();
}

void KeyValueStore::Save() { Flush(); }

bool KeyValueStore::WriteUnsaved() {
    if (!upsert_ || !delete_ || !Exec("BEGIN IMMEDIATE")) return false;
    // The clear runs before the pending writes, so keys set after a DeleteAll survive it.
    bool ok = !clearAll_ || Exec("DELETE FROM entries");
    for (const auto& [key, value] : unsaved_) {
        if (!ok) break;
        sqlite3_stmt* s = value ? upsert_ : delete_;
        BindText(s, 1, key);
        if (value) BindValue(s, 2, *value);
        ok = Step(s);
    }
    ok = ok && Exec("COMMIT");
    if (!ok) {
        Exec("ROLLBACK");
        return false;
    }
    // Read back: a file whose look-ups answer with other rows has not kept the write.
    for (const auto& [key, value] : unsaved_)
        if (Lookup(key) != value) return false;
    // Deleted keys had to read back as nothing, and values had to match in kind as well as
    // content. A mismatch returns false after the commit, yet repeating the same upserts and
    // deletes does no harm.
    return true;
}

void KeyValueStore::Flush() {
    if (keepsWrites()) return;
    // After an earlier failure writable_ is false, which skips the old connection and goes
    // straight to Establish.
    bool ok = writable_ && WriteUnsaved();
    // The connection may have gone bad under the game (the file replaced, made read-only):
    // once over a fresh one.
    if (!ok && !file_.empty() && Establish()) ok = WriteUnsaved();
    writable_ = ok;
    if (ok) {
        // Only success empties the pending state; on failure it stays, and reads keep seeing it.
        unsaved_.clear();
        clearAll_ = false;
        if (failureReported_) Console::Warn("store: " + file_.string() + " keeps what is written again");
        failureReported_ = false;
        return;
    }
    // One warning per run of failures: the flag is lowered again only by a write that succeeds.
    if (failureReported_) return;
    failureReported_ = true;
    // Keys and values stay out of the message: a value may be the player's whole profile.
    Console::Warn(std::string("store: a write failed (") + (db_ ? sqlite3_errmsg(db_) : "no database") +
                  "); it is held in memory and tried again at every save");
}

long long KeyValueStore::changes() const { return db_ ? sqlite3_total_changes64(db_) : 0; }

}  // namespace engine
