// How well the words on a screen read against what is drawn under them, for the tests that
// look at the screens: the screen is drawn once with every word hidden, and each label's
// colour is set against that picture wherever its words lie (the world, a panel, a button's
// face). A label reads when its words stand out 4.5 to 1 from what lies under them (the
// contrast ratio of relative luminances, as for text on the web).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Picture.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"
#include "support/ScreenBoxes.h"

namespace floemark::screen_test {

// Relative luminance of a colour (0 black .. 1 white), its channels taken as sRGB.
inline double Luminance(double r, double g, double b) {
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
inline double Luminance(engine::Color c) { return Luminance(c.r, c.g, c.b); }
// The same for a pixel, through a table of the 256 channel values.
inline double Luminance(engine::Pixel p) {
    static const auto linear = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[static_cast<size_t>(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return 0.2126 * linear[p.r] + 0.7152 * linear[p.g] + 0.0722 * linear[p.b];
}

// 1 (the same) to 21 (black on white).
inline double ContrastRatio(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }
inline double ContrastRatio(engine::Color a, engine::Color b) { return ContrastRatio(Luminance(a), Luminance(b)); }

inline constexpr double kLegibleContrast = 4.5;

// One label as the screen shows it: its words, how opaque they are there (their colour's
// and their canvas groups'), and where their ink lies.
struct Label {
    const engine::Text* text;
    float alpha;
    Box ink;
    float unit;  // world units of one canvas unit
};

// The widest line that still reads as one, in canvas units: eighty letters of the body
// font (four units each).
inline constexpr float kLongestLine = 320;

// Labels whose words leave the screen, or run in lines too long to follow, one line each.
inline std::vector<std::string> PlaceFaults(engine::Scene& scene, const std::vector<Label>& labels) {
    std::vector<std::string> out;
    const engine::View view = engine::UiFrame::Build(scene).view();
    const engine::Vector2 low = view.PixelsToWorld({0, static_cast<float>(view.height)});
    const engine::Vector2 high = view.PixelsToWorld({static_cast<float>(view.width), 0});
    const Box screen{low.x, low.y, high.x, high.y};
    for (const Label& l : labels) {
        // Words moving or fading in or out (the doors' words slid away, a button sliding in)
        // are a moment, not a place.
        if (l.alpha < 0.95f || !screen.Overlaps(l.ink, l.unit)) continue;
        const std::string what = "\"" + l.text->text() + "\" (" + PathOf(l.text->gameObject()) + ")";
        if (!screen.Contains(l.ink, l.unit)) out.push_back(what + " runs off the screen");
        if (l.ink.x1 - l.ink.x0 > kLongestLine * l.unit)
            out.push_back(what + " runs in lines " + std::to_string(static_cast<int>((l.ink.x1 - l.ink.x0) / l.unit)) +
                          " units long, too long to follow");
    }
    return out;
}

// Labels whose words stand out less than 4.5 : 1 from what lies under them, one line each.
// A label may lie over a little that it does not stand out from (a star behind a short
// number, a pixel of a frame): up to `tolerance` of the pixels under its words. Words that are still fading in
// or out (below `settled` opacity) are a moment, not a label, and are not measured. A text
// that shadows another (a child text named "Shadow") is part of what lies under it.
inline std::vector<std::string> ContrastFaults(engine::Scene& scene, engine::RenderModule& renderer,
                                               const std::vector<Label>& labels, double tolerance = 0.05,
                                               float settled = 0.95f) {
    std::vector<std::string> out;
    // Every word hidden, its colour kept to be put back.
    struct Kept {
        engine::Text* text;
        engine::Color color;
    };
    std::vector<Kept> kept;
    scene.ForEachObject([&](engine::GameObject& o) {
        for (engine::Text* t : o.GetComponents<engine::Text>())
            if (o.name() != "Shadow") kept.push_back({t, t->color()});
    });
    for (const Kept& k : kept) k.text->SetColor(k.color.WithAlpha(0));
    renderer.Render(scene);
    const engine::Picture under = renderer.ReadPixels();
    for (const Kept& k : kept) k.text->SetColor(k.color);

    const engine::View view = engine::UiFrame::Build(scene).view();
    const engine::Affine2 toPixels = view.WorldToPixels();
    for (const Label& label : labels) {
        if (label.alpha < settled) continue;
        const engine::Vector2 a = toPixels.Apply({label.ink.x0, label.ink.y0});
        const engine::Vector2 b = toPixels.Apply({label.ink.x1, label.ink.y1});
        // Screen pixels (y down) to the picture's rows (y up), clipped to the screen.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x))));
        const int x1 = std::min(under.width(), static_cast<int>(std::ceil(std::max(a.x, b.x))));
        const int top = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y))));
        const int bottom = std::min(under.height(), static_cast<int>(std::ceil(std::max(a.y, b.y))));
        const engine::Color ink = label.text->color();
        const float k = label.alpha;
        const double opaque = Luminance(ink);
        std::vector<double> ratios;
        for (int py = top; py < bottom; ++py)
            for (int px = x0; px < x1; ++px) {
                const engine::Pixel p = under.GetPixel(px, under.height() - 1 - py);
                const double lb = Luminance(p);
                if (k >= 0.999f) {
                    ratios.push_back(ContrastRatio(opaque, lb));
                    continue;
                }
                const engine::Color bg = p.ToColor();
                const engine::Color fg{ink.r * k + bg.r * (1 - k), ink.g * k + bg.g * (1 - k),
                                       ink.b * k + bg.b * (1 - k), 1};
                ratios.push_back(ContrastRatio(Luminance(fg), lb));
            }
        if (ratios.empty()) continue;
        const auto low = std::count_if(ratios.begin(), ratios.end(), [](double r) { return r < kLegibleContrast; });
        if (static_cast<double>(low) <= tolerance * static_cast<double>(ratios.size())) continue;
        std::sort(ratios.begin(), ratios.end());
        char figures[96];
        std::snprintf(figures, sizeof figures, "%.1f:1 at its middle, %.1f:1 at its worst, short on %.0f%%",
                      ratios[ratios.size() / 2], ratios.front(),
                      100.0 * static_cast<double>(low) / static_cast<double>(ratios.size()));
        out.push_back("\"" + label.text->text() + "\" (" + PathOf(label.text->gameObject()) +
                      ") stands out from what lies under it " + figures);
    }
    return out;
}

}  // namespace floemark::screen_test
