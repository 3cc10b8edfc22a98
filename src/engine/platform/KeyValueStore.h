// The device's persistent key-value store: whole numbers and texts under string keys,
// kept in one SQLite file in the data directory (or in memory, for tests and for runs
// without a data directory).
//
// Every write is its own transaction in a write-ahead log synced to the disk before it
// returns (journal_mode=WAL, synchronous=FULL): a crash or power cut at any instant leaves
// each key with its old value or its new one, never a mix, and a write that returned true
// from keepsWrites() is kept.
//
// A write is read back once it is committed. A write that fails, or does not read back as
// written, is held in memory (reads see it) and tried again at every later write and at
// every Save(), first over a fresh connection, until the file takes it; meanwhile
// keepsWrites() is false, so the game can tell the player that progress is not being
// kept, and the console hears of it once.
//
// At opening the file must pass SQLite's integrity check (which finds keys out of order)
// and take a trial write that reads back. A file that fails either (not a database,
// damaged pages, a header SQLite only reads, a table of another shape) is replaced by a
// fresh one holding every entry that could still be read from it, and renamed aside with
// a timestamp ("store.sqlite.damaged-20240315-140509"), never deleted, reported once on
// the console. The old file is only moved once the fresh one holds its entries: when no
// fresh file can be made (a full disk, a file that may not be renamed) the old one stays,
// is read, and the writes wait in memory as above. A file that cannot be set up for
// writing (a full disk with no room for the logs, a file that may not change in
// rollback-journal mode) is not damaged: it is read as it is, in a mode that needs no
// room and no shared memory, and the writes wait. Only contents that cannot be read make
// a file damaged. A file that is there but cannot be read at all (no permission) is not
// replaced either; when it can be read later, a copy of it
// ("store.sqlite.unread-20240315-140509") is kept before the first write goes over it.
// A file another program holds locked (a second copy of the game on the same folder) is
// sound: it stays, and the writes wait. When no file can be made at all, the store lives
// in memory for the session and says so once.
//
// Whatever the files become while the game runs (the file or its logs taken away or
// replaced, the shared memory made immutable), the store keeps working: before each write
// it checks that its files are still the ones it opened and may be written, and
// otherwise writes over a fresh connection, carrying over what the old file held; a
// shared memory that may not be written is never touched again (its index is kept in the
// process's memory). Each committed write is copied from the log into the file at once,
// so that a log taken away loses nothing.
//
// The file and its logs are the owner's alone (0600) and never opened through a link.
//
// Reading a key that holds the other kind of value gives the default, as a missing key
// does; writing replaces whatever the key held. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // The store in `file`; the folder is made if missing.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<KeyValueStore> InMemory();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key) const { return GetInt(key, 0); }
    int GetInt(std::string_view key, int fallback) const;
    std::string GetString(std::string_view key) const { return GetString(key, {}); }
    std::string GetString(std::string_view key, std::string_view fallback) const;

    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Tries again whatever could not be written so far.
    void Save();

    // Every write so far is on the disk (always true for a store in memory).
    bool keepsWrites() const { return writable_ && unsaved_.empty() && !clearAll_; }
    // How many entries writes have changed since the store was opened: a copy of the file
    // kept elsewhere (the browser's storage) is behind while this differs from its own.
    long long changes() const;

    // The file behind the store; empty for a store in memory.
    const std::filesystem::path& file() const { return file_; }
    bool isPersistent() const { return !file_.empty(); }

private:
    using Value = std::variant<long long, std::string>;
    using Entry = std::pair<std::string, Value>;
    KeyValueStore() = default;
    // Ok: set up for reading and writing. ReadOnly: the contents read, but it could not
    // be set up for writing. Damaged: its contents cannot be read. Unreadable: it is
    // there but could not be read now (not known to be damaged). Unavailable: no file
    // could be made.
    enum class OpenResult { Ok, ReadOnly, Damaged, Unreadable, Unavailable };
    OpenResult Connect(const std::string& target);
    // An existing file, for reading only, in ways that need no room on the disk.
    OpenResult ConnectForReading(const std::string& target);
    // The whole integrity check passes.
    bool Readable();
    bool Prepare();
    void Disconnect();
    // The cause of the latest failure, read where it happened.
    void Note(const char* why);
    // The shared memory beside `target` is missing (SQLite makes it) or may be written.
    static bool SharedMemoryWritable(const std::string& target);
    void RememberFiles(const std::string& target);
    // The file and its logs are the ones the connection opened, and may be written.
    bool FilesIntact() const;
    void CopyLogIntoFile();
    // What the open file holds goes into the writes in waiting (those of the game win).
    void KeepEntriesOfTheOldFile();
    // A copy of the open file beside it, before anything is written over it.
    void KeepCopy();
    // A committed write of a trial key that reads back, then taken away again.
    bool TakesWrites();
    // Every entry of the open file, in its stored order; false when it cannot be read to the end.
    bool ReadAll(std::vector<Entry>& entries);
    // Opens the file so that it takes writes, replacing it by a fresh one with its entries
    // when it does not. False when it still does not (the old file, if any, stays open for
    // reading).
    bool Establish();
    std::optional<Value> Lookup(std::string_view key) const;
    std::optional<Value> Find(std::string_view key) const;
    bool Exec(const char* sql) const;
    bool WriteUnsaved();
    void Flush();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    // Writes not on the disk yet, newest value per key; nothing for a deleted key.
    std::map<std::string, std::optional<Value>, std::less<>> unsaved_;
    bool clearAll_ = false;  // a DeleteAll not on the disk yet, under the unsaved writes
    bool writable_ = false;  // the last write (or the trial at opening) was kept
    bool failureReported_ = false;
    bool trialBusy_ = false;     // the last trial write found the file locked by another program
    bool exclusive_ = false;     // the log's index is in this process's memory, not shared
    bool unreadAtOpen_ = false;  // the file was there but could not be read at the start
    std::string lastError_;
    struct Files {
        std::string name;                                        // the file the connection opened
        std::pair<unsigned long, unsigned long> main, wal, shm;  // device and inode; {0, 0} for none
    } files_;
};

}  // namespace engine
