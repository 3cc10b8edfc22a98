// A text field: a press on it gives it the focus; while focused it takes the text typed
// this frame (Input::textTyped), Backspace takes back the last character, Enter submits.
// A press anywhere else ends the editing. The length limit counts characters as a web
// page's text field counts its maxlength, in UTF-16 code units: one for each character of
// the basic plane (a letter with its accent, a Cyrillic letter), two for one beyond it (an
// emoji), never bytes; a character that would pass the limit is not taken at all. In the
// window, focusing starts the system's text input.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class InputField : public Selectable {
public:
    ~InputField() override;

    const std::string& text() const { return text_; }
    // Cut to the length limit; tells onValueChanged when it changes.
    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);
    // 0: no limit. In UTF-16 code units, as a page's maxlength: the page's own text field
    // (on a phone's browser) takes the same number and agrees with this one.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n);

    // Shows the text (and the caret while focused).
    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t) { textComponent_ = t; }
    // Shown while the text is empty.
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g) { placeholder_ = g; }

    bool isFocused() const { return focused_ == this; }
    void ActivateInputField();
    void DeactivateInputField();
    // What Enter does while focused: onSubmit, then the editing ends.
    void Submit();
    // The field being edited, if any.
    static InputField* focused() { return focused_; }

    UiEvent<const std::string&> onValueChanged;
    // Editing ended: by Enter, by a press elsewhere or by deactivation.
    UiEvent<const std::string&> onEndEdit;
    // Enter was pressed.
    UiEvent<const std::string&> onSubmit;

    // The length of `s` as the limit counts it: UTF-16 code units.
    static int CountCharacters(const std::string& s);

protected:
    void Update() override;
    void OnDisable() override;
    void OnPointerDown() override { ActivateInputField(); }

private:
    void Show();
    std::string Limited(std::string t) const;

    std::string text_;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    static inline InputField* focused_ = nullptr;
};

}  // namespace engine
