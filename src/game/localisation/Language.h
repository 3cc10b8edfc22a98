// The active language: one table of the game's texts (key to text) for one of the eight
// languages, built anew at every switch, remembered in the player's record, and pushed
// to every text on screen that names a key (LanguageText). The table outlives scene
// reloads; the component, and its list of registered texts, comes with every load.
//
//   Language::Instance->SetLang("pl");                 // a language button
//   label->SetText(Language::text["menu_wbslevel"] + Global::FormatNumber(level));
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace floemark {

class LanguageText;

class Language : public engine::Component {
public:
    // Keys are looked up by string_view without making a string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    // One language's texts by key. Read-only for the game: `text[key]` is Text(key) and
    // never adds a key.
    class Table {
    public:
        using Map = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;
        Table() = default;
        explicit Table(Map entries) : entries_(std::move(entries)) {}

        const std::string& operator[](std::string_view key) const { return Language::Text(key); }
        // The text of `key` or null, without reporting a miss.
        const std::string* Get(std::string_view key) const {
            auto it = entries_.find(key);
            return it == entries_.end() ? nullptr : &it->second;
        }
        bool contains(std::string_view key) const { return Get(key) != nullptr; }
        std::size_t size() const { return entries_.size(); }
        bool empty() const { return entries_.empty(); }
        void clear() { entries_.clear(); }

    private:
        Map entries_;
    };

    static inline Language* Instance = nullptr;
    // The active table: empty until the first language is set, then replaced whole at
    // every switch and never edited in place. `text[key]`, Text and Find report a missing
    // key; a reference into it lasts until the next switch.
    static inline Table text;
    // True while `text` is the complete table of the chosen language; false at start and
    // from the beginning of a switch until the new table is in place.
    static inline bool isSet = false;
    // Every text that registered, in order; destroyed ones stay and are skipped.
    std::vector<engine::Ref<LanguageText>> languageTexts;
    // What a switch tells the rest of the game, handed on when the scene is built: the
    // player's record keeps the chosen code (before the texts change), and the screens
    // that write words of their own, not by key, write them anew (after). Either may be
    // empty.
    std::function<void(const std::string& code)> keepChoice;
    std::function<void()> rewriteScreens;

    void Awake() override;
    void OnDestroy() override;

    // Makes the table of `language` active and sets `isSet`. An empty code returns at
    // once; a code that is not one of the game's languages (LanguageTables::Codes(); exact
    // and case-sensitive) changes nothing.
    static void SetLanguage(std::string_view language);
    // The switch the language buttons and the start-up use: the table, `keepChoice`,
    // every registered text on an active object chain, then `rewriteScreens`.
    void SetLang(const std::string& l);
    void RegisterLanguageText(LanguageText& l);
    // `t` and every object above it are switched active.
    static bool CheckForActiveParent(const engine::Transform& t);

    // The active text of `key`, or null when the active table lacks it (or none is
    // active yet). A miss is an error of the caller: it is reported once per key on the
    // console, and the caller keeps the text it had.
    static const std::string* Find(std::string_view key);
    // The active text of `key`; a missing key is reported as Find does and comes back as
    // the key itself, so the fault shows where the text appears.
    static const std::string& Text(std::string_view key);
};

}  // namespace floemark
