/*
 * Keeps a field's UTF-8 text, its focus and what its label and placeholder show. While focused,
 * Update adds the typed bytes and key presses to a copy of the text and passes it to SetText,
 * which cuts it to the limit, refreshes the display and tells listeners. The focus is one static
 * pointer shared by the fields, so activating one first ends the editing of another.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// UTF-8 continuation bytes look like 10xxxxxx; any other byte starts a character.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The engine's own switch is set even when headless; SDL is called only once its video subsystem
// is running.
void SystemTextInput(bool on) {
    Input::SetTextEntry(on);
    if (Application::isHeadless() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}
}  // namespace

// The shared pointer would otherwise dangle after the focused field is gone.
InputField::~InputField() {
    if (focused_ == this) focused_ = nullptr;
}

namespace {
// The UTF-16 code units of the character led by `c`: two beyond the basic plane (a lead of
// four bytes), else one.
int Units(unsigned char c) { return c >= 0xF0 ? 2 : 1; }
}  // namespace

int InputField::CountCharacters(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) n += Units(c);
    return n;
}

std::string InputField::Limited(std::string t) const {
    if (characterLimit_ <= 0) return t;
    int n = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (IsContinuation(c)) continue;
        // With a limit of 3, "ab" and an emoji: 2 + 2 > 3, so the text is cut at the emoji's lead
        // byte and no character is split.
        if (n + Units(c) > characterLimit_) {
            t.resize(i);
            break;
        }
        n += Units(c);
    }
    return t;
}

void InputField::SetText(std::string t) {
    t = Limited(std::move(t));
    // Compared after cutting, so typing into a full field sends no event.
    if (t == text_) return;
    text_ = std::move(t);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string t) {
    text_ = Limited(std::move(t));
    Show();
}

void InputField::SetCharacterLimit(int n) {
    characterLimit_ = n < 0 ? 0 : n;
    // A lower limit cuts the present text at once, without onValueChanged.
    SetTextWithoutNotify(text_);
}

void InputField::ActivateInputField() {
    if (focused_ == this || !IsInteractable()) return;
    if (focused_) focused_->DeactivateInputField();
    focused_ = this;
    SystemTextInput(true);
    Show();
}

void InputField::DeactivateInputField() {
    if (focused_ != this) return;
    // Cleared before onEndEdit, so listeners find the field unfocused and a repeated call returns
    // at the top.
    focused_ = nullptr;
    SystemTextInput(false);
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::Submit() {
    if (focused_ != this) return;
    onSubmit.Invoke(text_);
    DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_ == this) {
        focused_ = nullptr;
        SystemTextInput(false);
    }
}

void InputField::Update() {
    if (isFocused()) {
        std::string t = text_;
        for (unsigned char c : Input::textTyped())
            if (c >= 0x20 && c != 0x7F) t += static_cast<char>(c);
        // Backspace works after this frame's typed text was added, so it takes back the newest
        // character. The walk over continuation bytes removes it whole: two bytes for an accented
        // "é".
        if (Input::GetKeyDown(Key::Backspace) && !t.empty()) {
            size_t i = t.size() - 1;
            while (i > 0 && IsContinuation(static_cast<unsigned char>(t[i]))) --i;
            t.resize(i);
        }
        SetText(std::move(t));
        // Comes after SetText, so onSubmit carries characters typed in the same frame as Enter.
        if (Input::GetKeyDown(Key::Enter)) Submit();
    }
    // Runs each update because the caret blinks with time, not with the text.
    Show();
}

void InputField::Show() {
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty() && !isFocused());
    Text* t = textComponent_.Get();
    if (!t) return;
    // A caret that blinks twice a second while focused.
    bool caret = isFocused() && std::fmod(Time::time(), 1.0f) < 0.5f;
    std::string shown = caret ? text_ + "|" : text_;
    if (shown != t->text()) t->SetText(std::move(shown));
}

}  // namespace engine
