// The store file itself (store.sqlite in the data folder), opened at every start: a file
// of any content must open as a store that reads back what the game writes, and keeps it
// for the next start unless it says it cannot.
#include "FuzzCheck.h"

#include <memory>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path dir = fuzz::FreshDir("data");
    const std::filesystem::path file = dir / engine::Platform::kStoreFile;
    fuzz::WriteFile(file, fuzz::Text(data, size));

    constexpr std::string_view kRecord = R"({"objectId":"LOCAL","level":7})";
    bool persistent = false;
    {
        std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::Open(file);
        FUZZ_CHECK(store != nullptr, "a store always opens");
        // What a start reads.
        (void)store->GetString("playerSave");
        (void)store->HasKey("intro");
        (void)store->GetInt("settings_music", 1);
        (void)store->GetInt("version");
        // What a start writes, read straight back.
        store->SetInt("intro", 1);
        store->SetString("playerSave", kRecord);
        store->Save();
        FUZZ_CHECK(store->GetInt("intro") == 1, "a whole number written reads back");
        FUZZ_CHECK(store->GetString("playerSave") == kRecord, "a text written reads back");
        // A file that cannot keep them says so (and the game tells the player); one that
        // says it keeps them must have them at the next start.
        persistent = store->isPersistent() && store->keepsWrites();
    }
    if (persistent) {
        std::unique_ptr<engine::KeyValueStore> again = engine::KeyValueStore::Open(file);
        FUZZ_CHECK(again->GetString("playerSave") == kRecord, "what was written is there at the next start");
        FUZZ_CHECK(again->GetInt("intro") == 1, "what was written is there at the next start");
    }
    return 0;
}
