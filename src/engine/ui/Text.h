// A text on the interface: UTF-8, a font size in canvas units, a colour, an alignment
// inside its rectangle, line breaks at "\n" and word wrap at the rectangle's width. It is
// painted at the screen's pixel size, so it stays sharp on every screen. By default lines
// that run past the bottom are still drawn; Fits() tells whether the whole text fits.
// A text with a character whose glyph file is still coming (Font::Waiting) is not drawn
// until it is there.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s < 1 ? 1 : s; }
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> f) {
        if (!f) f = Font::Pixel();
        font_ = std::move(f);
    }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s > 0 ? s : 1; }
    // Break lines at the rectangle's width (on by default).
    bool wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    // Leave out the lines that do not fit the rectangle's height (off by default).
    bool truncate() const { return truncate_; }
    void SetTruncate(bool on) { truncate_ = on; }

    // The whole text fits its rectangle at the current screen's scale: no word had to be
    // broken, no line is wider and the lines are not taller than the rectangle.
    bool Fits() const;
    // The size the text takes, in canvas units, laid out as it is drawn.
    Vector2 preferredSize() const;
    // Where a block `w` by `h` sits in the rectangle, placed as the alignment places the
    // text; `inkRect` is the text's own block, in the rectangle's units.
    Rect PlacedInRect(float w, float h) const;
    Rect inkRect() const;

    void DrawGraphic(Painter& painter, float alpha, float scaleFactor, const std::vector<MaskShape>& masks) override;

private:
    float ScaleFactor() const;
    int PixelSize(float scale) const;
    TextLayout LayoutAt(float scale) const;
    float HorizontalAlign() const;

    std::string text_;
    int fontSize_ = 8;
    std::shared_ptr<Font> font_ = Font::Pixel();
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    bool wrap_ = true;
    bool truncate_ = false;

    // The last painted picture and what it was painted from.
    std::shared_ptr<Texture> painted_;
    TextLayout paintedLayout_;
    std::string paintedKey_;
};

}  // namespace engine
