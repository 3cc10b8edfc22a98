/*
 * Holds the texts of the current language and looks them up by key. SetLanguage only replaces the
 * table, while SetLang also passes the choice on, refreshes the registered texts and finally has
 * the screens rewritten. Lookups read the shared table, so the new one has to be in place before
 * any refresh. A key that isn't found is warned about once and then remembered.
 */
#include "game/localisation/Language.h"

#include <set>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "game/localisation/LanguageTables.h"
#include "game/localisation/LanguageText.h"

namespace floemark {

namespace {
// Keys already reported missing; a key's node also serves as the text Text() returns
// for it, so it must never move.
std::set<std::string, std::less<>>& MissingKeys() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}

const std::string* Missing(std::string_view key) {
    auto& keys = MissingKeys();
    auto it = keys.find(key);
    if (it == keys.end()) {
        it = keys.emplace(key).first;
        engine::Console::Warn(Language::text.empty()
                                  ? "the text '" + *it + "' was looked up before any language was set"
                                  : "the language table has no text '" + *it + "'");
    }
    return &*it;
}
}  // namespace

void Language::Awake() {
    Instance = this;
    // Texts registered before this runs are dropped from the list, so they have to register after
    // it.
    languageTexts.clear();
}

void Language::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Language::SetLanguage(std::string_view language) {
    if (language.empty()) return;
    if (!LanguageTables::Has(language)) {
        engine::Console::Warn("there is no language '" + std::string(language) + "'");
        return;
    }
    // Built in full before it replaces the old table; an empty or unknown language returns earlier
    // and leaves the current texts in place.
    Table::Map table;
    table.reserve(LanguageTables::KeyCount());
    for (const LanguageEntry& entry : LanguageTables::Table(language)) table.emplace(entry.key, entry.text);
    text = Table(std::move(table));
    isSet = true;
}

void Language::SetLang(const std::string& l) {
    // Stays false if SetLanguage refuses the name, even though the old table is still there.
    isSet = false;
    SetLanguage(l);
    if (keepChoice) keepChoice(l);

    // By index: a refresh writes texts at once and must not be disturbed by the list.
    for (size_t i = 0; i < languageTexts.size(); ++i) {
        LanguageText* t = languageTexts[i].Get();
        if (!t || t->gameObject().IsPendingDestroy()) continue;
        // The others catch up when they are enabled again.
        if (CheckForActiveParent(t->transform())) t->RefreshText();
    }

    if (rewriteScreens) rewriteScreens();
}

void Language::RegisterLanguageText(LanguageText& l) { languageTexts.emplace_back(&l); }

// Walks from the object up to the root; one switched-off ancestor is enough for false.
bool Language::CheckForActiveParent(const engine::Transform& t) {
    for (const engine::Transform* at = &t;; at = at->parent()) {
        if (!at->gameObject().activeSelf()) return false;
        if (!at->parent()) return true;
    }
}

const std::string* Language::Find(std::string_view key) {
    if (const std::string* t = text.Get(key)) return t;
    Missing(key);
    return nullptr;
}

// Unlike Find, which returns null, this falls back to the key itself. A reference to a found text
// points into the table, so don't keep it across a change of language.
const std::string& Language::Text(std::string_view key) {
    if (const std::string* t = text.Get(key)) return *t;
    return *Missing(key);
}

}  // namespace floemark
