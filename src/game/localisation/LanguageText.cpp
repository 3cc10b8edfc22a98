#include "game/localisation/LanguageText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"

namespace floemark {

namespace {
constexpr int kBigFontStep = 4;

// Scripts whose glyphs need the larger size; neither has a table of its own.
bool NeedsBigFont() {
    const Global* global = Global::Instance;
    if (!global || !global->player) return false;
    const std::string& lang = global->player->lang;
    return lang == "jp" || lang == "ko";
}
}  // namespace

void LanguageText::OnEnable() {
    text = GetComponent<engine::Text>();
    if (text) {
        const int current = text->fontSize();
        if (!(bigFont_ && current == fontSize + kBigFontStep)) fontSize = current;
    }
    StartRoutine(StartR());
}

void LanguageText::Start() {
    if (Language::Instance) Language::Instance->RegisterLanguageText(*this);
}

void LanguageText::RefreshText() { StartRoutine(StartR()); }

void LanguageText::SetNormalFont() {
    bigFont_ = false;
    if (text) text->SetFontSize(fontSize);
}

void LanguageText::SetBigFont() {
    bigFont_ = true;
    if (text) text->SetFontSize(fontSize + kBigFontStep);
}

engine::Routine LanguageText::StartR() {
    co_await engine::Until([] { return Language::isSet; });
    if (!text) co_return;
    // A key the table lacks leaves the words as they were (and is reported).
    if (const std::string* t = Language::Find(value)) text->SetText(*t);
    if (NeedsBigFont()) SetBigFont();
    else SetNormalFont();
}

}  // namespace floemark
