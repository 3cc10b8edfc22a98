// The device's persistent key-value store: whole numbers and texts under string keys,
// kept in one SQLite file in the data directory (or in memory, for tests and for runs
// without a data directory).
//
// Every write is its own transaction in a write-ahead log synced to the disk before it
// returns (journal_mode=WAL, synchronous=FULL): a crash or power cut at any instant leaves
// each key with its old value or its new one, never a mix, and a write that returned is
// kept. Save() therefore has nothing left to flush; it is the point where the game says
// "this must be on the disk", and stays cheap.
//
// A file that cannot be used (not a database, failing its integrity check, unreadable) is
// renamed aside with a timestamp ("store.sqlite.damaged-20240315-140509"), never deleted,
// reported once on the console, and the store starts empty. When no file can be made at
// all, the store lives in memory for the session and says so once.
//
// Reading a key that holds the other kind of value gives the default, as a missing key
// does; writing replaces whatever the key held. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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
    void Save();

    // How many entries writes have changed since the store was opened: a copy of the file
    // kept elsewhere (the browser's storage) is behind while this differs from its own.
    long long changes() const;

    // The file behind the store; empty for a store in memory.
    const std::filesystem::path& file() const { return file_; }
    bool isPersistent() const { return !file_.empty(); }

private:
    KeyValueStore() = default;
    enum class OpenResult { Ok, Damaged, Unavailable };
    OpenResult Connect(const std::string& target);
    void Disconnect();
    bool Run(sqlite3_stmt* statement) const;
    void WriteFailed() const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    mutable bool writeWarned_ = false;
};

}  // namespace engine
