#include "KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <system_error>

#include "Device.h"
#include "Http.h"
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
            if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) &&
                st.st_uid == ::geteuid())
                ::chmod(target.c_str(), 0600);
        }
    }
    int rc = sqlite3_open_v2(target.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc != SQLITE_OK) {
        Note(sqlite3_errstr(rc));
        Disconnect();
        if (!existed) return OpenResult::Unavailable;
        // A folder or a link in the file's place is no store at all.
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return OpenResult::Damaged;
        return ConnectForReading(target);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // Shared memory that may no longer be written (a file made immutable) would end the
    // game with a bus error at the first write into its mapping: the index of the log is
    // then kept in this process's own memory instead, which takes the file for the game
    // alone while it runs.
    exclusive_ = !memory && !SharedMemoryWritable(target);
    if (exclusive_) Exec("PRAGMA locking_mode=EXCLUSIVE");

    // The first statements read the file's header: a file that is no database fails here.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int why = sqlite3_extended_errcode(db_);
        Note(sqlite3_errmsg(db_));
        if (!existed) return OpenResult::Unavailable;
        // Not a database or damaged pages: its contents cannot be read. Anything else (a
        // full disk, a file that may not change, no room for the logs) says nothing about
        // the contents, which are read as they are.
        if ((why & 0xff) == SQLITE_NOTADB || (why & 0xff) == SQLITE_CORRUPT) return OpenResult::Damaged;
        Disconnect();
        return ConnectForReading(target);
    }
    if (existed && !Readable()) return OpenResult::Damaged;

    // A table of another shape fails to prepare these.
    if (!Prepare()) return existed ? OpenResult::Damaged : OpenResult::Unavailable;
    RememberFiles(target);
    return OpenResult::Ok;
}

KeyValueStore::OpenResult KeyValueStore::ConnectForReading(const std::string& target) {
    // First as a writer that keeps the log's index in its own memory (no shared memory to
    // make room for), then, when no log holds anything the file lacks, as a reader of the
    // file alone that takes no locks and makes no files.
    std::error_code ec;
    const bool logHolds = fs::file_size(target + "-wal", ec) > 0 && !ec;
    // The file's name as a URI: every byte but letters, digits, "-._~" and the slashes
    // written as %XX, so no '?' or '#' of a folder's name reads as a parameter.
    std::string asFile = "file:";
    std::string_view rest = target;
    for (size_t slash; (slash = rest.find('/')) != std::string_view::npos; rest.remove_prefix(slash + 1))
        asFile += Http::EncodeComponent(rest.substr(0, slash)) + "/";
    asFile += Http::EncodeComponent(rest);
    struct Way {
        std::string name;
        int flags;
        bool exclusive;
    };
    std::vector<Way> ways = {{target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, true}};
    if (!logHolds)
        ways.push_back(
            {asFile + "?mode=ro&immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, false});
    for (const Way& way : ways) {
        Disconnect();
        if (sqlite3_open_v2(way.name.c_str(), &db_, way.flags, nullptr) != SQLITE_OK) continue;
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 2000);
        exclusive_ = way.exclusive;
        if (way.exclusive) Exec("PRAGMA locking_mode=EXCLUSIVE");
        sqlite3_stmt* header = nullptr;
        const int rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema", -1, &header, nullptr);
        const int stepped = rc == SQLITE_OK ? sqlite3_step(header) : rc;
        sqlite3_finalize(header);
        const int why = stepped == SQLITE_ROW ? SQLITE_OK : sqlite3_extended_errcode(db_) & 0xff;
        if (why == SQLITE_NOTADB || why == SQLITE_CORRUPT) return OpenResult::Damaged;
        if (why != SQLITE_OK) continue;
        if (!Readable()) return OpenResult::Damaged;
        if (sqlite3_prepare_v2(db_, "SELECT value FROM entries WHERE key = ?1", -1, &select_, nullptr) != SQLITE_OK)
            return OpenResult::Damaged;
        return OpenResult::ReadOnly;
    }
    Disconnect();
    return OpenResult::Unreadable;
}

bool KeyValueStore::Readable() {
    // The whole check, not the quick one: it finds keys out of order, which make look-ups
    // answer with another key's row.
    bool ok = false;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        ok = text && std::string_view(text) == "ok";
    }
    sqlite3_finalize(check);
    return ok;
}

bool KeyValueStore::Prepare() {
    return sqlite3_prepare_v2(db_, "SELECT value FROM entries WHERE key = ?1", -1, &select_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(
               db_,
               "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
               -1, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM entries WHERE key = ?1", -1, &delete_, nullptr) == SQLITE_OK;
}

void KeyValueStore::Disconnect() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    // Closing copies the log into the file, through the shared memory: a mapping that may
    // no longer be written is left alone (the log stays beside the file, and the next
    // connection reads it).
    if (db_ && !exclusive_ && !file_.empty() && !SharedMemoryWritable(file_.string()))
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    exclusive_ = false;
    files_ = {};
}

void KeyValueStore::Note(const char* why) {
    if (why && *why) lastError_ = why;
}

bool KeyValueStore::SharedMemoryWritable(const std::string& target) {
    const std::string shm = target + "-shm";
    struct stat st {};
    if (::lstat(shm.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && ::access(shm.c_str(), W_OK) == 0;
}

namespace {
// The file's identity, or {0, 0} when there is none.
std::pair<unsigned long, unsigned long> IdentityOf(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {0, 0};
    return {static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino)};
}
}  // namespace

void KeyValueStore::RememberFiles(const std::string& target) {
    files_.name = target;
    files_.main = IdentityOf(target);
    files_.wal = IdentityOf(target + "-wal");
    files_.shm = exclusive_ ? std::pair<unsigned long, unsigned long>{0, 0} : IdentityOf(target + "-shm");
}

bool KeyValueStore::FilesIntact() const {
    if (file_.empty() || files_.name.empty()) return true;
    const std::string& name = files_.name;
    // Taken away, replaced or made read-only under the game: what is written now would go
    // to files nobody finds again, or end in a bus error.
    if (IdentityOf(name) != files_.main) return false;
    if (files_.wal.second && (IdentityOf(name + "-wal") != files_.wal || ::access((name + "-wal").c_str(), W_OK) != 0))
        return false;
    if (!exclusive_ && files_.shm.second && (IdentityOf(name + "-shm") != files_.shm || !SharedMemoryWritable(name)))
        return false;
    return true;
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
    if (!upsert_ || !delete_ || !FilesIntact()) return false;
    const std::string trial = Device::NewUuid();
    auto busy = [this] {
        const int why = sqlite3_errcode(db_) & 0xff;
        return why == SQLITE_BUSY || why == SQLITE_LOCKED;
    };
    trialBusy_ = false;
    if (!Exec("BEGIN IMMEDIATE")) {
        trialBusy_ = busy();
        return false;
    }
    BindText(upsert_, 1, kTrialKey);
    BindText(upsert_, 2, trial);
    bool ok = Step(upsert_) && Exec("COMMIT");
    if (!ok) {
        trialBusy_ = busy();
        Note(sqlite3_errmsg(db_));
        Exec("ROLLBACK");
    }
    const std::optional<Value> back = Lookup(kTrialKey);
    ok = ok && back && std::holds_alternative<std::string>(*back) && std::get<std::string>(*back) == trial;
    BindText(delete_, 1, kTrialKey);
    ok = Step(delete_) && ok;
    CopyLogIntoFile();
    return ok;
}

void KeyValueStore::CopyLogIntoFile() {
    // The file itself holds every committed write at once, so that a log taken away
    // under the game loses nothing.
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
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
    if (first == OpenResult::Ok && TakesWrites()) {
        // A file read now that could not be read before: it is kept as it is before
        // anything the game wrote meanwhile, not knowing it, goes over it.
        if (unreadAtOpen_) KeepCopy();
        unreadAtOpen_ = false;
        return true;
    }
    // Another program writing the file now (a second copy of the game): the file is sound,
    // the writes wait for it.
    if (first == OpenResult::Ok && trialBusy_) return false;
    if (first == OpenResult::Unavailable) {
        Disconnect();
        return false;
    }
    // There, but not to be read now (no room even to read it, no permission): not known
    // to be damaged, so it is neither replaced nor, later, written over unread.
    if (first == OpenResult::Unreadable) {
        unreadAtOpen_ = true;
        return false;
    }

    // The file cannot be used as it is. What it still holds goes into a fresh file, which
    // takes its place only once it has it all.
    std::vector<Entry> entries;
    if (!ReadAll(entries)) entries.clear();
    Disconnect();
    const std::string fresh = name + ".fresh";
    std::error_code ec;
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
    Disconnect();
    fs::path kept = ready ? MoveAside(file_) : fs::path();
    if (kept.empty() || (fs::rename(fresh, file_, ec), ec)) {
        for (const char* side : {"", "-wal", "-shm", "-journal"}) fs::remove(fresh + side, ec);
        // Still read what is there; the writes wait.
        if (first == OpenResult::Ok || first == OpenResult::ReadOnly) Connect(name);
        else Disconnect();
        return false;
    }
    if (entries.empty())
        Console::Warn("store: " + name + " was damaged or unreadable; kept as " + kept.string() +
                      ", starting with an empty store");
    else
        Console::Warn("store: " + name + " could not be used as it was; kept as " + kept.string() + ", its " +
                      std::to_string(entries.size()) + " entries carried over to a fresh store");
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
    if (!upsert_ || !delete_) return false;
    if (!FilesIntact()) {
        Note("the store's files were taken away or changed while the game ran");
        return false;
    }
    if (!Exec("BEGIN IMMEDIATE")) {
        Note(sqlite3_errmsg(db_));
        return false;
    }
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
        // The cause is the write's, not the roll-back's that follows.
        Note(sqlite3_errmsg(db_));
        Exec("ROLLBACK");
        return false;
    }
    CopyLogIntoFile();
    // Read back: a file whose look-ups answer with other rows has not kept the write.
    for (const auto& [key, value] : unsaved_)
        if (Lookup(key) != value) return false;
    return true;
}

void KeyValueStore::Flush() {
    if (keepsWrites()) return;
    lastError_.clear();
    bool ok = writable_ && WriteUnsaved();
    // What made the write fail, before trying again says something of its own.
    const std::string cause = lastError_;
    // The connection may have gone bad under the game (the file replaced, made read-only):
    // once over a fresh one, with whatever the file held when it was taken away.
    if (!ok && !file_.empty()) {
        if (db_ && !files_.name.empty() && IdentityOf(files_.name) != files_.main) KeepEntriesOfTheOldFile();
        if (Establish()) ok = WriteUnsaved();
    }
    writable_ = ok;
    if (ok) {
        unsaved_.clear();
        clearAll_ = false;
        if (failureReported_) Console::Warn("store: " + file_.string() + " keeps what is written again");
        failureReported_ = false;
        return;
    }
    if (failureReported_) return;
    failureReported_ = true;
    // Keys and values stay out of the message: a value may be the player's whole profile.
    const std::string why = !cause.empty() ? cause : !lastError_.empty() ? lastError_ : std::string("no database");
    Console::Warn("store: a write failed (" + why + "); it is held in memory and tried again at every save");
}

void KeyValueStore::KeepEntriesOfTheOldFile() {
    if (clearAll_) return;
    std::vector<Entry> entries;
    if (!ReadAll(entries)) return;
    for (Entry& e : entries) unsaved_.try_emplace(e.first, std::move(e.second));
}

void KeyValueStore::KeepCopy() {
    std::string base = file_.string() + ".unread-" + Invariant::FileStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    sqlite3_stmt* copy = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &copy, nullptr) == SQLITE_OK &&
              BindText(copy, 1, target) == SQLITE_OK && sqlite3_step(copy) == SQLITE_DONE;
    sqlite3_finalize(copy);
    Console::Warn("store: " + file_.string() + " could not be read when the game started; " +
                  (ok ? "kept as it was as " + target : std::string("no copy of it could be kept")));
}

long long KeyValueStore::changes() const { return db_ ? sqlite3_total_changes64(db_) : 0; }

}  // namespace engine
