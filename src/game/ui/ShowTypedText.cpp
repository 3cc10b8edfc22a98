/*
 * Reveals a string one UTF-8 character at a time from a routine that waits between characters.
 * Show stops the running routine before starting another, so two never write to the same label;
 * ShowWhole stops it and sets the full text. Both endings set isShown.
 */
#include "game/ui/ShowTypedText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio.h"

namespace floemark {

namespace {
// The length of the UTF-8 character that starts with `lead`.
size_t CharLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    // A stray continuation byte counts as one character, so the loop in ShowRoutine moves on
    // whatever the bytes.
    return 1;
}
}  // namespace

void ShowTypedText::OnEnable() {
    if (!text) text = GetComponent<engine::Text>();
}

void ShowTypedText::Show(const std::string& t) {
    isShown = false;
    s = t;
    StopRoutine(showHandle);
    Audio::Get().PlayTyping();
    showHandle = StartRoutine(ShowRoutine(t, 0.05f));
}

void ShowTypedText::ShowWhole() {
    if (isShown) return;
    StopRoutine(showHandle);
    std::string whole = s;
    std::erase(whole, '#');
    if (text && !whole.empty()) text->SetText(whole);
    isShown = true;
}

engine::Routine ShowTypedText::ShowRoutine(std::string t, float time) {
    std::string result;
    for (size_t i = 0; i < t.size();) {
        // A character cut off at the string's end takes only the bytes left.
        size_t n = std::min(CharLength(static_cast<unsigned char>(t[i])), t.size() - i);
        std::string ch = t.substr(i, n);
        i += n;
        if (ch == "#") {
            co_await engine::Seconds(0.5f);
            continue;
        }
        bool pause = ch == "." || ch == "," || ch == "?" || ch == "!";
        if (ch != "\n") Audio::Get().PlayTyping();
        result += ch;
        if (text) text->SetText(result);
        co_await engine::Seconds(pause ? 0.5f : time);
    }
    isShown = true;
}

}  // namespace floemark
