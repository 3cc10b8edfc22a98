// The device store: values survive reopening, a crash mid-write leaves old or new values,
// and a file that cannot be used is kept aside while the game starts afresh.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <variant>

#include "FullDiskVfs.h"
#include "TempDir.h"
#include "engine/platform/KeyValueStore.h"

using engine::KeyValueStore;
using platform_test::TempDir;
namespace fs = std::filesystem;

namespace {

// Looks only at the folder's top level and counts files and folders alike, since a folder in the
// store's place is moved aside as well. The order of the result is not defined.
std::vector<fs::path> KeptAside(const fs::path& dir) {
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) kept.push_back(e.path());
    return kept;
}

// Binary mode keeps the bytes as they are, which the comparisons before and after an opening rely
// on. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(KeyValueStore, ValuesSurviveReopeningAndKeepTheirKind) {
    TempDir dir;
    fs::path file = dir / "nested/store.sqlite";  // the folder is made
    // Keys and values that would break SQL spliced together by hand.
    const std::string trickyKey = "key'); DROP TABLE entries; --";
    const std::string profile = "{\"nickname\":\"O'Brien \\\"x\\\"\",\"lang\":\"ru\",\"text\":\"Привет\"}";
    {
        // The inner block destroys this store before the file is opened again, so the values below
        // come from the disk and not from memory.
        auto store = KeyValueStore::Open(file);
        ASSERT_TRUE(store->isPersistent());
        store->SetInt("intro", 1);
        // The smallest int, written as a subtraction because 2147483648 does not fit an int before
        // the minus sign is applied.
        store->SetInt("version", -2147483647 - 1);
        store->SetString("playerSave", profile);
        // The length of 10 counts the NUL: three letters, the NUL and six letters. Without it the
        // string would end at "nul" and the case would test nothing.
        store->SetString(trickyKey, std::string("nul\0inside", 10));
        store->SetString("empty", "");
        store->SetInt("gone", 5);
        store->DeleteKey("gone");
        store->SetString("replaced", "text");
        store->SetInt("replaced", 7);  // one key, one value: the new kind wins
        store->Save();
    }
    auto store = KeyValueStore::Open(file);
    EXPECT_EQ(store->GetInt("intro"), 1);
    EXPECT_EQ(store->GetInt("version"), -2147483647 - 1);
    EXPECT_EQ(store->GetString("playerSave"), profile);
    EXPECT_EQ(store->GetString(trickyKey), std::string("nul\0inside", 10));
    EXPECT_TRUE(store->HasKey("empty"));
    // A stored empty string is a value. The default is for absent keys and keys of the other kind,
    // so "fallback" must not appear.
    EXPECT_EQ(store->GetString("empty", "fallback"), "");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("replaced"), 7);
    EXPECT_EQ(store->GetString("replaced", "other kind"), "other kind");

    // Missing keys, and keys of the other kind, read as the default.
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", 42), 42);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetInt("playerSave", -1), -1);
    EXPECT_TRUE(KeptAside(dir.path() / "nested").empty());
}

TEST(KeyValueStore, InMemoryStoreWorksAndForgets) {
    auto store = KeyValueStore::InMemory();
    EXPECT_FALSE(store->isPersistent());
    store->SetString("a", "b");
    EXPECT_EQ(store->GetString("a"), "b");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(KeyValueStore::InMemory()->HasKey("a"));
}

// The child writes in a fixed order: write w sets key (w % kKeys), an int on even writes
// and a long text on odd ones, both carrying w. Whatever instant the kill lands at, the
// store must read exactly as after some prefix of those writes.
constexpr int kWrites = 10000;
// Must stay even. Then w and w % kKeys are both odd or both even, so a key has one kind for the
// whole run and KeyOf(k) names the key that write w sets.
constexpr int kKeys = 40;

// Writes 1, 41 and 81 all set "s1", and writes 2, 42 and 82 set "n2".
std::string KeyOf(int w) { return (w % 2 ? "s" : "n") + std::to_string(w % kKeys); }
// The text depends on w alone, so the parent can rebuild it and compare whole values; a mix of two
// writes would not match. The number begins after the six characters of "write ", where the parent
// looks for it.
std::string TextOf(int w) {
    std::string unit = "write " + std::to_string(w) + ";";
    std::string text;
    while (text.size() < 3000) text += unit;  // spans several database pages
    return text;
}

// Runs in the forked child and leaves only through _exit or the kill. Returning would let the
// child carry on with the parent's copy of the test run.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int progressFd) {
    auto store = KeyValueStore::Open(file);
    for (int w = 0; w < kWrites; ++w) {
        // Save is not called, so a write has to survive the death of the process from the moment
        // it returns.
        if (w % 2) store->SetString(KeyOf(w), TextOf(w));
        else store->SetInt(KeyOf(w), w);
        // Reports after writes 499, 999 and so on, which makes 20 reports for 10000 writes.
        if (w % 500 == 499) {
            char done = 1;
            if (::write(progressFd, &done, 1) != 1) ::_exit(3);
        }
    }
    ::_exit(0);
}

TEST(KeyValueStore, KillDuringTenThousandWritesLeavesEveryKeyOldOrNew) {
    TempDir dir;
    fs::path file = dir / "store.sqlite";
    std::mt19937 pick(std::random_device{}());
    // The kill comes after 1500 to 7500 reported writes, which leaves the child at least 2500 more
    // to be caught in.
    const int reportsBeforeKill = std::uniform_int_distribution<int>(3, 15)(pick);  // of 20

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        WriteUntilKilled(file, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    // The parent has just closed its own writing end. Should the child die early, read then
    // returns 0 and the loop ends; with that end open it would wait for ever.
    int reports = 0;
    char byte;
    while (reports < reportsBeforeKill && ::read(pipeFds[0], &byte, 1) == 1) ++reports;
    ::kill(child, SIGKILL);  // somewhere in the writes after the last report
    // Waiting for the child makes sure that it no longer has the file open when the parent opens
    // it.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    ASSERT_EQ(reports, reportsBeforeKill);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished all its writes before the kill";

    // This opening is the recovery under test: it must bring back the writes the killed process
    // had completed, and not take the file for damaged.
    auto store = KeyValueStore::Open(file);
    EXPECT_TRUE(KeptAside(dir.path()).empty()) << "the store was found damaged";
    // The last write that took effect: the highest value of any key.
    int last = -1;
    for (int k = 0; k < kKeys; ++k) {
        // Only even k have an "n" key. The "s" look-up runs for even k too, finds no such key and
        // gets an empty text, which is skipped. stoi stops at the semicolon after the number.
        if (k % 2 == 0) last = std::max(last, store->GetInt("n" + std::to_string(k), -1));
        std::string text = store->GetString("s" + std::to_string(k));
        if (!text.empty()) last = std::max(last, std::stoi(text.substr(6)));
    }
    // Writes count from 0, so last + 1 is how many took effect. Each report stood for 500 finished
    // writes, and all of those must be among them.
    ASSERT_GE(last + 1, reportsBeforeKill * 500) << "a write that returned before the kill was lost";
    ASSERT_LT(last, kWrites);
    // Every key as the prefix of writes 0..last left it.
    for (int k = 0; k < kKeys; ++k) {
        // With last = 1234 and k = 10 the distance is 1224 % 40 = 24, so w = 1210, and 1210 % 40
        // is 10 again. Adding kKeys before the second remainder keeps the distance positive when k
        // is above last; w is then negative, meaning that the key was not written yet.
        int w = last - ((last - k) % kKeys + kKeys) % kKeys;  // last write to key k up to `last`
        std::string key = KeyOf(k);
        if (w < 0) {
            EXPECT_FALSE(store->HasKey(key)) << key;
        } else if (k % 2) {
            EXPECT_EQ(store->GetString(key), TextOf(w)) << key;
        } else {
            EXPECT_EQ(store->GetInt(key, -1), w) << key;
        }
    }
}

// One way of preparing a store file, used as a test parameter. make gets a path where nothing
// exists yet and creates what Open will find there.
struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
};
// GoogleTest finds this function by the argument's type and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

void NotADatabase(const fs::path& file) {
    std::ofstream(file, std::ios::binary) << "{\"playerSave\": \"not sqlite\"}\n";
}

// Writes 300 values of 200 bytes, about 60000 bytes, so the noise lands on pages that are in use.
// The store is closed before the patch, which brings its content into the main file.
void BrokenPages(const fs::path& file) {
    {
        auto store = KeyValueStore::Open(file);
        for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    // The header stays, the b-tree pages behind it turn to noise.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // The noise covers bytes 4196 to 12387. Opening with both in and out keeps the file's other
    // bytes, where out alone would empty it.
    f.seekp(4096 + 100);
    std::string noise(8192, '\x5a');
    f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

// Makes the store's own path a folder. The folder within it shows afterwards that the content
// moved along.
void FolderInItsPlace(const fs::path& file) { fs::create_directories(file / "inside"); }

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsMovedAsideReportedOnceAndTheStoreStartsEmpty) {
    TempDir dir;
    fs::path file = dir / "store.sqlite";
    GetParam().make(file);
    bool folder = fs::is_directory(file);
    // Read before Open, because Open moves the file away. A folder has no bytes to compare and is
    // checked through its inner folder instead.
    std::string before = folder ? std::string() : ReadBytes(file);

    ::testing::internal::CaptureStderr();
    auto store = KeyValueStore::Open(file);
    std::string console = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(store->isPersistent());
    // Each file held one of these names: the text file had playerSave in it, the broken database
    // key1. Neither may show through in the new store.
    EXPECT_FALSE(store->HasKey("playerSave"));
    EXPECT_FALSE(store->HasKey("key1"));
    store->SetInt("intro", 1);
    EXPECT_EQ(store->GetInt("intro"), 1);

    auto kept = KeptAside(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    if (folder) EXPECT_TRUE(fs::is_directory(kept[0] / "inside"));
    else EXPECT_EQ(ReadBytes(kept[0]), before) << "the kept file must be the damaged one, untouched";
    EXPECT_NE(console.find("damaged"), std::string::npos) << console;
    EXPECT_NE(console.find(kept[0].filename().string()), std::string::npos) << console;
    // A single line break means a single report, however many steps failed on the way to the new
    // store.
    size_t lines = static_cast<size_t>(std::count(console.begin(), console.end(), '\n'));
    EXPECT_EQ(lines, 1u) << console;

    // The fresh store is a good one: reopening finds the value, nothing more moves aside.
    store.reset();
    auto again = KeyValueStore::Open(file);
    EXPECT_EQ(again->GetInt("intro"), 1);
    EXPECT_EQ(KeptAside(dir.path()).size(), 1u);
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore,
                         ::testing::Values(Damage{"NotADatabase", NotADatabase}, Damage{"BrokenPages", BrokenPages},
                                           Damage{"FolderInItsPlace", FolderInItsPlace}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// lstat looks at a link itself and not at its target, and the mask drops the bits for the file
// type. A missing file gives 0, which cannot pass for 0600.
unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(KeyValueStore, ItsFilesAreTheOwnersAloneAndALinkInTheirPlaceIsNeverFollowed) {
    // The empty name plants nothing and is the ordinary case. The others put a link to a foreign
    // database where the store or its write-ahead log belongs.
    for (const char* planted : {"", "store.sqlite", "store.sqlite-wal"}) {
        TempDir dir, elsewhere;
        const fs::path victim = elsewhere / "their.sqlite";
        { KeyValueStore::Open(victim)->SetString("their", "data"); }
        const std::string before = ReadBytes(victim);
        if (*planted) fs::create_symlink(victim, dir / planted);
        const fs::path file = dir / "store.sqlite";
        ::testing::internal::CaptureStderr();
        {
            auto store = KeyValueStore::Open(file);
            store->SetInt("intro", 1);
            // The modes are checked while the store is open, because SQLite removes the log when
            // the last connection closes.
            EXPECT_EQ(ModeOf(file), 0600u) << planted;
            EXPECT_EQ(ModeOf(file.string() + "-wal"), 0600u) << planted;
        }
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadBytes(victim), before) << planted << ": the link's target is left alone";
        // The link itself must have given way to a real file, and the last check shows that this
        // file holds the value.
        EXPECT_FALSE(fs::is_symlink(file)) << planted;
        EXPECT_EQ(KeyValueStore::Open(file)->GetInt("intro"), 1) << planted;
    }
}

}  // namespace

namespace {

// Makes `file` with the game's two keys through SQLite itself, in the table `shape`.
void MakeWithShape(const fs::path& file, const char* shape, const char* insert) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The DELETE journal mode keeps the content in the one main file, with no log beside it, so
    // the byte patches made afterwards hit the data that SQLite will read.
    const std::string sql = std::string("PRAGMA journal_mode=DELETE;") + shape + ";" + insert;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// WITHOUT ROWID stores the rows in the tree of the primary key itself, so their look-up depends on
// the order of the keys on the pages.
constexpr const char* kGameTable = "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// zzzzz has the same length as intro and the same value, 1. The two can be swapped in place, and
// intro is still expected to read as 1.
constexpr const char* kGameRows =
    "INSERT INTO entries VALUES('intro', 1), ('playerSave', '{\"level\":30}'), ('zzzzz', 1);";

// Overwrites bytes without changing the file's length, so the positions of everything else stay
// valid.
void Patch(const fs::path& file, size_t at, std::string_view bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The header's write version says only a later SQLite may write the file.
void ReadOnlyHeader(const fs::path& file) {
    MakeWithShape(file, kGameTable, kGameRows);
    // Offset 18 of the SQLite header is the write version. SQLite knows 1 and 2; with 3 it still
    // reads the file but refuses to write.
    Patch(file, 18, "\x03");
}

// An insert that names only key and value fails here, as kind may not be null and has no default.
// Reading works as usual, so the trouble shows only at the first write.
void ExtraNotNullColumn(const fs::path& file) {
    MakeWithShape(
        file, "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value, kind NOT NULL) WITHOUT ROWID",
        "INSERT INTO entries VALUES('intro', 1, 'i'), ('playerSave', '{\"level\":30}', 't'), ('zzzzz', 7, 'i');");
}

// Two keys of one length swapped in their cells: the quick check passes, look-ups miss.
void KeysOutOfOrder(const fs::path& file) {
    MakeWithShape(file, kGameTable, kGameRows);
    std::string bytes = ReadBytes(file);
    // Both positions are taken before either patch. After the first one "zzzzz" would occur twice,
    // and a search could find the wrong cell.
    const size_t intro = bytes.find("intro"), last = bytes.find("zzzzz");
    ASSERT_NE(intro, std::string::npos);
    ASSERT_NE(last, std::string::npos);
    Patch(file, intro, "zzzzz");
    Patch(file, last, "intro");
}

class UnwritableStore : public ::testing::TestWithParam<Damage> {};

// Unlike the damaged stores, these still have readable entries. The store has to carry them into a
// new file that takes writes, and keep the old one beside it.
TEST_P(UnwritableStore, KeepsItsEntriesAndEveryWriteAcrossARestart) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite";
    GetParam().make(file);
    ::testing::internal::CaptureStderr();
    {
        auto store = KeyValueStore::Open(file);
        // For the swapped keys this needs more than a plain look-up in the old file, as its tree
        // is out of order.
        EXPECT_EQ(store->GetString("playerSave"), "{\"level\":30}") << "what it held is still read";
        store->SetString("playerSave", "{\"level\":31}");
        store->Save();
        EXPECT_TRUE(store->keepsWrites());
    }
    auto again = KeyValueStore::Open(file);
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(again->GetString("playerSave"), "{\"level\":31}") << console;
    EXPECT_EQ(again->GetInt("intro"), 1) << console;
    EXPECT_TRUE(again->keepsWrites());
    // Still one after two openings: the replacement made the first time was accepted the second
    // time.
    EXPECT_EQ(KeptAside(dir.path()).size(), 1u) << "the old file is kept beside it";
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnwritableStore,
                         ::testing::Values(Damage{"ReadOnlyHeader", ReadOnlyHeader},
                                           Damage{"ExtraNotNullColumn", ExtraNotNullColumn},
                                           Damage{"KeysOutOfOrder", KeysOutOfOrder}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyValueStore, AFileThatMayNotChangeHoldsTheWritesInMemoryUntilItMayAgain) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite";
    { KeyValueStore::Open(file)->SetString("playerSave", "{\"level\":30}"); }
    const std::string lock = "chattr +i '" + file.string() + "' 2>/dev/null";
    const std::string unlock = "chattr -i '" + file.string() + "' 2>/dev/null";
    // Setting the immutable attribute needs both the privilege and a file system that supports it.
    // Where either is lacking the test is skipped and does not fail.
    if (std::system(lock.c_str()) != 0) GTEST_SKIP() << "this file system has no immutable files";
    ::testing::internal::CaptureStderr();
    auto store = KeyValueStore::Open(file);
    store->SetString("playerSave", "{\"level\":31}");
    store->Save();
    EXPECT_FALSE(store->keepsWrites());
    EXPECT_EQ(store->GetString("playerSave"), "{\"level\":31}") << "the session sees its own write";
    // A second write while the file is locked. It must wait beside the first and must not add
    // another warning to the console.
    store->SetInt("intro", 1);
    // The attribute has to go before the test ends, or the temporary folder could not be deleted.
    ASSERT_EQ(std::system(unlock.c_str()), 0);
    // Save tries the waiting writes again through the same store object; no reopening is needed.
    store->Save();
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store->keepsWrites()) << console;
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 2)
        << "one word when it fails, one when it recovers: " << console;
    store.reset();
    auto again = KeyValueStore::Open(file);
    EXPECT_EQ(again->GetString("playerSave"), "{\"level\":31}");
    EXPECT_EQ(again->GetInt("intro"), 1);
}

}  // namespace

namespace {

TEST(KeyValueStore, AFileAnotherProgramHoldsLockedStaysAndTheWritesWaitForIt) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite";
    { KeyValueStore::Open(file)->SetString("playerSave", "{\"level\":30}"); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Holds the write lock until the COMMIT below. With a write-ahead log other connections can
    // still read meanwhile, which is why playerSave is expected to be there.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ::testing::internal::CaptureStderr();
    auto store = KeyValueStore::Open(file);
    // The game has not written anything yet, but the store must already know from opening it that
    // writes would not reach the file.
    EXPECT_FALSE(store->keepsWrites());
    EXPECT_EQ(store->GetString("playerSave"), "{\"level\":30}");
    EXPECT_TRUE(KeptAside(dir.path()).empty()) << "a sound file is not replaced";
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // This write has to find by itself that the lock is gone, since Save is not called before
    // keepsWrites is checked.
    store->SetString("playerSave", "{\"level\":31}");
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store->keepsWrites());
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(file)->GetString("playerSave"), "{\"level\":31}");
}

}  // namespace

namespace {

// Every file beside the store that the store kept aside: damaged ones and copies of
// files that could not be read.
std::vector<fs::path> SetAside(const fs::path& dir) {
    // Wider than KeptAside: a copy of an unread file carries ".unread-" in its name, and these
    // tests must notice either kind.
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".damaged-") != std::string::npos || name.find(".unread-") != std::string::npos)
            kept.push_back(e.path());
    }
    return kept;
}

// True only if chattr ran and succeeded, so a missing tool or privilege counts as a failure. The
// quotes keep a path with spaces in one piece.
bool Chattr(const std::string& how, const fs::path& file) {
    return std::system(("chattr " + how + " '" + file.string() + "' 2>/dev/null").c_str()) == 0;
}

// A store that cannot be written at the start: what it holds is read and played from,
// the game's writes wait in memory, and once it takes writes again they join what it
// held. It is never replaced or set aside, and nothing is written over it unread.
struct Unwritable {
    const char* name;
    // Makes it unwritable; false when this machine cannot.
    bool (*make)(const fs::path& file, platform_test::FullDiskVfs& disk);
    // Runs while the store is still open, so that the same object has to recover. It also makes
    // the file deletable again at the end.
    void (*undo)(const fs::path& file, platform_test::FullDiskVfs& disk);
};
void PrintTo(const Unwritable& u, std::ostream* os) { *os << u.name; }

class UnwritableAtStart : public ::testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableAtStart, IsReadPlayedFromAndKeptUntilItTakesWritesAgain) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite";
    {
        auto store = KeyValueStore::Open(file);
        store->SetInt("intro", 1);
        store->SetString("playerSave", "{\"level\":12,\"money\":3000}");
        // The second session never touches this key. If it survives, the waiting writes were added
        // to the old content and did not replace it.
        store->SetInt("settings_music", 1);
    }
    // Created outside the block of the store that uses it, so that it is destroyed later than that
    // store.
    platform_test::FullDiskVfs disk(false);
    // The store from the first session is closed by now, which lets make change the file's journal
    // mode.
    if (!GetParam().make(file, disk)) GTEST_SKIP() << "this machine cannot make " << GetParam().name;
    ::testing::internal::CaptureStderr();
    {
        auto store = KeyValueStore::Open(file);
        EXPECT_EQ(store->GetString("playerSave"), "{\"level\":12,\"money\":3000}") << "the profile is read";
        EXPECT_EQ(store->GetInt("intro"), 1);
        store->SetString("playerSave", "{\"level\":13,\"money\":3100}");
        store->Save();
        EXPECT_FALSE(store->keepsWrites());
        EXPECT_EQ(store->GetString("playerSave"), "{\"level\":13,\"money\":3100}") << "the session sees its writes";
        EXPECT_TRUE(SetAside(dir.path()).empty()) << "a sound store is not set aside";

        // From here the file takes writes again. Save must bring the waiting profile to disk, or
        // the reopened store would show level 12.
        GetParam().undo(file, disk);
        store->Save();
        EXPECT_TRUE(store->keepsWrites());
    }
    const std::string console = ::testing::internal::GetCapturedStderr();
    // SQLite gives this message when a rollback is tried after it has already ended the
    // transaction itself. Printing it would hide the error that came first.
    EXPECT_EQ(console.find("no transaction is active"), std::string::npos) << "the warning names the real cause";
    auto again = KeyValueStore::Open(file);
    EXPECT_EQ(again->GetString("playerSave"), "{\"level\":13,\"money\":3100}") << console;
    EXPECT_EQ(again->GetInt("intro"), 1);
    EXPECT_EQ(again->GetInt("settings_music"), 1) << "what it held is still there";
    EXPECT_TRUE(SetAside(dir.path()).empty()) << console;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnwritableAtStart,
    ::testing::Values(Unwritable{
                          "FullDisk",
                          [](const fs::path&, platform_test::FullDiskVfs& disk) { return disk.SetFull(true), true; },
                          [](const fs::path&, platform_test::FullDiskVfs& disk) { disk.SetFull(false); }},
                      // As a backup tool leaves it: in rollback-journal mode, made immutable.
                      Unwritable{"ImmutableRollbackJournal",
                                 [](const fs::path& file, platform_test::FullDiskVfs&) {
                                     sqlite3* db = nullptr;
                                     sqlite3_open(file.c_str(), &db);
                                     // Leaving the write-ahead log moves its content into the main
                                     // file and deletes the log. This has to come before chattr,
                                     // as SQLite could not change the file afterwards; the &&
                                     // order sees to that.
                                     const bool rollback = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr,
                                                                        nullptr, nullptr) == SQLITE_OK;
                                     sqlite3_close(db);
                                     return rollback && !fs::exists(file.string() + "-wal") && Chattr("+i", file);
                                 },
                                 [](const fs::path& file, platform_test::FullDiskVfs&) { Chattr("-i", file); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyValueStore, AFullDiskNamesItselfAsTheCauseOfAFailedWrite) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite";
    platform_test::FullDiskVfs disk(false);  // the store's files are opened through it
    auto store = KeyValueStore::Open(file);
    store->SetString("playerSave", "{\"level\":3}");
    disk.SetFull(true);
    ::testing::internal::CaptureStderr();
    // 64 KiB cannot fit into the few pages the store has, so the write needs new space and meets
    // the full disk.
    store->SetString("playerSave", std::string(64 * 1024, 'x'));
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store->keepsWrites());
    EXPECT_NE(console.find("full"), std::string::npos) << console;
    EXPECT_EQ(console.find("no transaction is active"), std::string::npos) << console;
    disk.SetFull(false);
    // The large value is still waiting in memory. Once there is room, Save writes it and
    // keepsWrites turns true again.
    store->Save();
    EXPECT_TRUE(store->keepsWrites());
}

TEST(KeyValueStore, AStoreThatCouldNotBeReadAtTheStartIsCopiedBeforeAnythingIsWrittenOverIt) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite";
    {
        auto store = KeyValueStore::Open(file);
        store->SetInt("intro", 1);
        store->SetString("playerSave", "{\"level\":12}");
    }
    platform_test::FullDiskVfs disk(false);
    // Set before Open, so that the store starts without knowing what the file holds.
    disk.SetUnreadable(true);
    ::testing::internal::CaptureStderr();
    auto store = KeyValueStore::Open(file);
    EXPECT_FALSE(store->HasKey("playerSave")) << "nothing could be read";
    // The game, knowing nothing of it, starts a new pilot.
    store->SetString("playerSave", "{\"level\":1}");
    EXPECT_FALSE(store->keepsWrites());
    // Nothing has been copied so far, as the file cannot be read. The copy has to be made later,
    // before the first write reaches the file.
    EXPECT_TRUE(SetAside(dir.path()).empty());
    disk.SetUnreadable(false);
    // The waiting level 1 profile is about to replace the level 12 one, which makes this the last
    // moment to copy the old file.
    store->Save();
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store->keepsWrites()) << console;
    store.reset();
    const auto kept = SetAside(dir.path());
    ASSERT_EQ(kept.size(), 1u) << console;
    EXPECT_NE(kept[0].filename().string().find("store.sqlite.unread-"), std::string::npos);
    // The copy must be a complete store that opens by itself, not a mere remnant of the file.
    EXPECT_EQ(KeyValueStore::Open(kept[0])->GetString("playerSave"), "{\"level\":12}") << "the old profile is kept";
    // intro was not written in the session that could not read, so it comes from the old content:
    // only the profile was replaced.
    EXPECT_EQ(KeyValueStore::Open(file)->GetInt("intro"), 1);
}

// A store whose files change under the game while it plays: it goes on, holds what it
// cannot write, and what was written before stays written.
TEST(KeyValueStore, SharedMemoryMadeImmutableDuringPlayEndsInNoBusErrorAndLosesNothing) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite";
    const fs::path shm = file.string() + "-shm";
    auto store = KeyValueStore::Open(file);
    // The first write makes sure that SQLite has created the shared-memory file, which the next
    // lines need.
    store->SetString("playerSave", "{\"level\":5}");
    ASSERT_TRUE(fs::exists(shm));
    if (!Chattr("+i", shm)) GTEST_SKIP() << "this file system has no immutable files";
    ::testing::internal::CaptureStderr();
    // The 35 rounds write 105000 bytes of filler along with the profile, so the store has to go on
    // through many writes and not just one. Each profile is read back at once, whether it reached
    // the disk or waits in memory.
    for (int level = 6; level <= 40; ++level) {
        store->SetString("playerSave", "{\"level\":" + std::to_string(level) + "}");
        store->SetString("filler" + std::to_string(level), std::string(3000, 'f'));
        EXPECT_EQ(store->GetString("playerSave"), "{\"level\":" + std::to_string(level) + "}");
    }
    // Closing and reopening happen with the file still immutable, so level 40 has to be found
    // under the same conditions.
    store.reset();
    auto again = KeyValueStore::Open(file);
    EXPECT_EQ(again->GetString("playerSave"), "{\"level\":40}");
    // Written while the attribute is still set. The last opening, after it is removed, must find
    // this value as well.
    again->SetInt("intro", 1);
    again.reset();
    Chattr("-i", shm);
    ::testing::internal::GetCapturedStderr();
    auto last = KeyValueStore::Open(file);
    EXPECT_EQ(last->GetString("playerSave"), "{\"level\":40}");
    EXPECT_EQ(last->GetInt("intro"), 1);
    EXPECT_EQ(last->GetString("filler20").size(), 3000u);
}

TEST(KeyValueStore, LogsTakenAwayDuringPlayLoseNothingAtAKill) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite";
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child plays the game and the parent kills it. A separate process is needed because a
    // store destroyed in the normal way could still rescue its writes on closing.
    if (child == 0) {
        ::close(pipeFds[0]);
        auto store = KeyValueStore::Open(file);
        store->SetString("playerSave", "{\"level\":7}");
        std::error_code ec;
        // Removing an open file takes away only its name. SQLite could go on writing to the old
        // log, and those writes would vanish with the process. The error code keeps a file that is
        // not there from throwing.
        for (const char* side : {"-wal", "-shm"}) fs::remove(file.string() + side, ec);
        // This write has to notice that the logs are gone and reach files that a later process can
        // find.
        store->SetString("playerSave", "{\"level\":8}");
        store->SetInt("intro", 1);
        char done = 1;
        // The byte is sent after both writes have returned, so the parent may expect both. The
        // child then pauses with the store open and never closes it properly.
        if (::write(pipeFds[1], &done, 1) != 1) ::_exit(3);
        ::pause();
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char byte = 0;
    // Waits for the child's byte. As the parent has closed its writing end, a child that died
    // early gives 0 here and fails the test at once.
    ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = KeyValueStore::Open(file);
    // Level 7 here would mean that the write made after the logs were removed had gone into the
    // removed log.
    EXPECT_EQ(store->GetString("playerSave"), "{\"level\":8}");
    EXPECT_EQ(store->GetInt("intro"), 1);
}

}  // namespace
