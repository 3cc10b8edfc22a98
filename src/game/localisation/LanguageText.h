// A fixed text of a screen bound to a text key: whenever it is enabled, and whenever the
// language changes, it waits until a language table is active and then shows its key's
// text there. Until the first language is set it keeps the words it was built with.
//
//   auto& title = Ui::CreateText(window, "Title", "Settings", 12, {200, 30});
//   title.gameObject().AddComponent<LanguageText>().value = "settings_title";
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace floemark {

class LanguageText : public engine::Component {
public:
    std::string value;               // the text key
    engine::Ref<engine::Text> text;  // the element on the same object, taken at every enable
    int fontSize = 0;                // the element's design size, read at every enable

    void OnEnable() override;
    // Registers with the language component (once, on its first frame).
    void Start() override;

    // Shows the active table's text again; the language component calls it at a switch.
    void RefreshText();
    void SetNormalFont();
    // The design size + 4, for scripts that need larger glyphs ("jp", "ko").
    void SetBigFont();
    // Waits until a table is active, then writes the key's text and picks the font size.
    engine::Routine StartR();

private:
    // SetBigFont's enlargement is in place, so the next enable must not take it for the
    // design size (each enable would grow the text by another 4).
    bool bigFont_ = false;
};

}  // namespace floemark
