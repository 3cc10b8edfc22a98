// floemark in a web page: the same game host as the desktop window, in the page's canvas.
// The browser runs the frames (one per animation frame, none while the tab is hidden),
// the data folder lives in the browser's storage (IndexedDB) and is written through after
// every frame that changed the store, and the configuration is the page's floemark.json,
// fetched by the page before the game starts.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "app/host/WindowLoop.h"
#include "app/sim/RenderCommands.h"
#include "app/sim/RigPilot.h"
#include "app/sim/SimDriver.h"
#include "app/web/GlyphPages.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Console.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SteeringZones.h"
#include "engine/platform/BrowserStorage.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"
#include "game/flight/SpaceshipController.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"

extern "C" void floemark_page_init();

namespace {

// Where the page puts its floemark.json when it has one, and the list of glyph pages.
constexpr const char* kConfigFile = "/config/floemark.json";
constexpr const char* kGlyphPages = "/glyphs/pages.txt";
// U+FFFD in UTF-8: the mark of a character that no font draws.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

struct Page {
    std::unique_ptr<floemark::GameHost> host;
    std::unique_ptr<floemark::WindowLoop> loop;
    // The headless driver's view of the game (its named conditions, its state line),
    // read by the page's own checks; it never drives the game.
    std::unique_ptr<floemark::SimDriver> view;
    std::string answer;
    bool framed = false;
    // The page is away (its tab hidden, or the player asked to turn the phone): no sound.
    bool away = false;
    // Came back to a flight: no frames until the player taps the page's pause sign.
    bool held = false;
    // The text field as last told to the page, so it hears only of changes.
    std::string fieldShown;
    std::string fieldText;
};

Page& ThePage() {
    static Page page;
    return page;
}

// The page's own script, laid out as JavaScript.
// clang-format off
EM_JS(void, ShowEnded, (const char* why), {
    if (Module.floemarkEnded) Module.floemarkEnded(UTF8ToString(why));
});
// clang-format on

// The page's own script, laid out as JavaScript.
// clang-format off
EM_JS(int, PageSize, (int* width, int* height), {
    HEAP32[width >> 2] = Math.max(64, Math.round(window.innerWidth));
    HEAP32[height >> 2] = Math.max(64, Math.round(window.innerHeight));
    return 1;
});
// clang-format on

// Renderer pixels to the page's CSS pixels (more than one renderer pixel to a CSS pixel
// on a high-density screen).
struct CssScale {
    double x = 1, y = 1;
};
CssScale ScaleOf(floemark::GameHost& host) {
    int w = 0, h = 0, cssW = 0, cssH = 0;
    SDL_Window* window = host.renderer()->window();
    SDL_GetRendererOutputSize(SDL_GetRenderer(window), &w, &h);
    SDL_GetWindowSize(window, &cssW, &cssH);
    CssScale k;
    if (w > 0) k.x = static_cast<double>(cssW) / w;
    if (h > 0) k.y = static_cast<double>(cssH) / h;
    return k;
}

// The text field the player can type into now: shown, interactable and not covered, as
// a tap would reach it; its rectangle in the page's CSS pixels from the canvas's top left.
struct FieldOnScreen {
    engine::InputField* field = nullptr;
    double x = 0, y = 0, w = 0, h = 0;
};
std::optional<FieldOnScreen> TypingField(floemark::GameHost& host) {
    engine::Scene& scene = host.scene();
    for (engine::InputField* field : scene.FindObjectsOfType<engine::InputField>()) {
        auto* rt = dynamic_cast<engine::RectTransform*>(&field->transform());
        if (!rt || !field->isActiveAndEnabled() || !field->IsInteractable()) continue;
        if (engine::GroupStateOf(field->gameObject()).alpha <= 0) continue;
        const engine::UiFrame frame = engine::UiFrame::Build(scene);
        const engine::Rect r = rt->rect();
        const engine::Vector2 a = frame.view().WorldToPixels().Apply(rt->LocalToWorldMatrix().Apply(r.min()));
        const engine::Vector2 b = frame.view().WorldToPixels().Apply(rt->LocalToWorldMatrix().Apply(r.max()));
        const engine::Vector2 mid = frame.view().WorldToPixels().Apply(rt->LocalToWorldMatrix().Apply(r.center()));
        const engine::Vector2 tap{mid.x, static_cast<float>(frame.view().height) - mid.y};
        if (engine::EventSystem::ControlAt(scene, tap) != field) continue;
        const CssScale k = ScaleOf(host);
        FieldOnScreen f;
        f.field = field;
        f.x = std::min(a.x, b.x) * k.x;
        f.y = std::min(a.y, b.y) * k.y;
        f.w = std::fabs(b.x - a.x) * k.x;
        f.h = std::fabs(b.y - a.y) * k.y;
        return f;
    }
    return std::nullopt;
}

// What the player reads and presses on the screen now, for the page's checks: the words
// where their ink lies, and the controls that take presses (a backdrop that takes presses
// across the whole screen left out), one "X0 Y0 X1 Y1 PATH" line each in CSS pixels.
std::string ShownBoxes(floemark::GameHost& host) {
    const engine::UiFrame frame = engine::UiFrame::Build(host.scene());
    const engine::Affine2 toPixels = frame.view().WorldToPixels();
    const CssScale k = ScaleOf(host);
    std::ostringstream out;
    auto line = [&](const engine::RectTransform& rt, engine::Rect r, const engine::GameObject& o) {
        const engine::Affine2 m = toPixels * rt.LocalToWorldMatrix();
        const engine::Vector2 a = m.Apply(r.min()), b = m.Apply(r.max());
        std::string path = o.name();
        for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
            path.insert(0, t->gameObject().name() + "/");
        out << std::min(a.x, b.x) * k.x << ' ' << std::min(a.y, b.y) * k.y << ' ' << std::max(a.x, b.x) * k.x << ' '
            << std::max(a.y, b.y) * k.y << ' ' << path << '\n';
    };
    for (const engine::UiItem& item : frame.items()) {
        if (item.alpha <= 0.01f) continue;
        engine::Graphic* g = item.graphic;
        engine::RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        if (auto* t = dynamic_cast<engine::Text*>(g)) {
            if (t->text().empty()) continue;
            // The ink, placed in the box as the alignment places it.
            line(*rt, t->inkRect(), g->gameObject());
            continue;
        }
        auto* control = g->gameObject().GetComponent<engine::Selectable>();
        const engine::Rect r = rt->rect(), f = rt->filledRect();
        if (control && control->isActiveAndEnabled() && g->raycastTarget() && f.width <= r.width &&
            f.height <= r.height)
            line(*rt, r, g->gameObject());
    }
    return out.str();
}

// The page's own script, laid out as JavaScript.
// clang-format off
EM_JS(void, ShowField, (int shown, double x, double y, double w, double h, int focused, int limit, const char* text), {
    if (Module.floemarkField) Module.floemarkField(shown ? { x, y, w, h, focused: !!focused, limit, text: UTF8ToString(text) } : null);
});
// clang-format on

// Tells the page where the field is, when that changed, so that its own text input lies
// over it: a tap there focuses a real input of the page, and a phone opens its keyboard.
// The input takes the field's length limit as its maxlength (both count UTF-16 units), so
// the keyboard stops where the field does.
void ReportField(Page& page) {
    const auto f = TypingField(*page.host);
    std::ostringstream where;
    if (f)
        where << f->x << ' ' << f->y << ' ' << f->w << ' ' << f->h << ' ' << f->field->isFocused() << ' '
              << f->field->characterLimit() << ' ' << f->field->text();
    if (where.str() == page.fieldShown) return;
    page.fieldShown = where.str();
    if (!f) return ShowField(0, 0, 0, 0, 0, 0, 0, "");
    ShowField(1, f->x, f->y, f->w, f->h, f->field->isFocused() ? 1 : 0, f->field->characterLimit(),
              f->field->text().c_str());
}

void Frame() {
    Page& page = ThePage();
    // clang-format off
    if (!page.framed) EM_ASM({ Module.floemarkFirstFrame = performance.now(); });
    // clang-format on
    page.framed = true;
    if (page.held) return;
    const bool going = page.loop->Step();
    engine::BrowserStorage::FlushIfStoreChanged();
    ReportField(page);
    if (going) return;
    emscripten_cancel_main_loop();
    engine::BrowserStorage::Flush();
    ShowEnded("quit");
}

// The page's own script, laid out as JavaScript.
// clang-format off
EM_JS(void, ShowUnkept, (), {
    if (Module.floemarkUnkept) Module.floemarkUnkept();
});
// clang-format on

void Start(const char* storageFailure) {
    if (storageFailure) {
        engine::Console::Warn(std::string("storage: ") + storageFailure);
        ShowUnkept();
    }
    floemark::HostOptions options;
    PageSize(&options.screenWidth, &options.screenHeight);
    if (FILE* f = std::fopen(kConfigFile, "rb")) {
        std::fclose(f);
        options.configPath = kConfigFile;
    }
    if (auto why = engine::Platform::PrepareDataDir(options.DataDir())) {
        engine::Console::Warn("cannot keep the profile: " + *why);
        ShowUnkept();
    }
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return ShowEnded(SDL_GetError());

    // The pixel font's other scripts come when a name needs them, the upper planes among
    // them: here they are pages of the pixel font like the others, so it falls back on no
    // file of its own for them.
    static floemark::GlyphPages glyphs(*engine::Font::Pixel(), kGlyphPages);
    engine::Font::Pixel()->SetFallback(nullptr);
    engine::Font::Pixel()->SetGlyphSource(&glyphs);

    Page& page = ThePage();
    page.host = std::make_unique<floemark::GameHost>(options);
    if (!page.host->renderer()) return ShowEnded(page.host->rendererError().c_str());
    page.view = std::make_unique<floemark::SimDriver>(*page.host);
    page.loop = std::make_unique<floemark::WindowLoop>(*page.host);
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace

// The page's text input over the game's field (index.html):
//   focus        the player tapped it: the field takes the typing
//   value TEXT   the input holds TEXT now (typed, composed, corrected): the field takes it,
//                cut to its length limit
//   enter        the keyboard's Enter or done key: as Enter in the game
//   blur         the input lost the focus: the editing ends
// Each answers the field's text as it is then.
extern "C" EMSCRIPTEN_KEEPALIVE const char* floemark_text(const char* op, const char* value) {
    Page& page = ThePage();
    page.fieldText.clear();
    if (!page.host) return "";
    const auto f = TypingField(*page.host);
    engine::InputField* field = f ? f->field : engine::InputField::focused();
    if (!field) return "";
    const std::string what = op ? op : "";
    if (what == "focus") field->ActivateInputField();
    else if (what == "value") {
        field->ActivateInputField();
        field->SetText(value ? value : "");
    } else if (what == "enter") field->Submit();
    else if (what == "blur") field->DeactivateInputField();
    page.fieldText = field->text();
    return page.fieldText.c_str();
}

// The page went away (1: its tab hidden, the phone to be turned) or came back (0). Away,
// the sound stops at once and the profile is written out; back, the sound and the frames
// go on, unless a flight is being steered: then the frames wait for the player's tap on
// the page's pause sign (floemark_resume), and this answers 1.
extern "C" EMSCRIPTEN_KEEPALIVE int floemark_away(int away) {
    Page& page = ThePage();
    if (!page.host) return 0;
    if (away) {
        page.away = true;
        page.host->audio().SetPaused(true);
        engine::BrowserStorage::Flush();
        return 0;
    }
    if (!page.away) return page.held ? 1 : 0;
    page.away = false;
    const floemark::Manager* m = floemark::Manager::Instance;
    if (m && m->canControlUpDownMovement) {
        page.held = true;
        return 1;
    }
    page.host->audio().SetPaused(false);
    return 0;
}

// The screen's safe area, in CSS pixels in from each edge (the page reads the browser's
// env(safe-area-inset-*)): the game keeps its controls and words inside it.
extern "C" EMSCRIPTEN_KEEPALIVE void floemark_safe_area(double top, double right, double bottom, double left) {
    Page& page = ThePage();
    if (!page.host) return;
    const CssScale k = ScaleOf(*page.host);
    auto px = [](double css, double scale) { return static_cast<int>(std::ceil(css / scale - 0.01)); };
    engine::Input::SetSafeArea(
        {.left = px(left, k.x), .top = px(top, k.y), .right = px(right, k.x), .bottom = px(bottom, k.y)});
}

// The player tapped the pause sign: the flight goes on.
extern "C" EMSCRIPTEN_KEEPALIVE void floemark_resume() {
    Page& page = ThePage();
    if (!page.host || page.away) return;
    page.held = false;
    page.host->audio().SetPaused(false);
}

// The page's questions about the running game, one line each, answered as text:
//   state        the state line of floemark-sim's `state`
//   holds NAME   "1" when the named condition of floemark-sim's `wait` holds, else "0"
//   where NAME   "X Y" in CSS pixels from the canvas's top left: the point a tap on the
//                control named NAME presses; else the reason it cannot be pressed
//   clicks NAME  how often the control named NAME has clicked, when it can be pressed now
//   stored       "1" when the browser's storage holds the profile as it is now, else "0"
//   frames       "WORK GAP": "mean p50 p95" in ms of the last 600 frames' own time and of
//                the time from one frame to the next
//   aim MODE     "LX LY RX RY" in CSS pixels: where the two steering fingers of
//                floemark-sim's `pilot MODE` would be this frame; else "none"
//   ships        "LX LY RX RY" in CSS pixels: where the two ships are on the screen; else
//                "none"
//   language     the player's language code ("en", "pl", ...), once the profile has one
//   held         "1" while the frames wait for the player's tap on the pause sign
//   safe         "TOP RIGHT BOTTOM LEFT": the safe area's insets the game keeps to, in CSS
//                pixels
//   waiting      how many texts on the screen wait for their glyphs to come (unseen till then)
//   marks        how many characters of the texts on the screen no font draws (each shown
//                as the replacement mark U+FFFD)
//   boxes        one line per control and word shown on the screen: "X0 Y0 X1 Y1 PATH" in
//                CSS pixels from the top left (backdrops that take presses left out)
extern "C" EMSCRIPTEN_KEEPALIVE const char* floemark_query(const char* line) {
    Page& page = ThePage();
    page.answer.clear();
    if (!page.host) return "not started";
    std::istringstream in(line ? line : "");
    std::string word, name;
    in >> word >> name;
    if (word == "state") page.answer = page.host->State().dump();
    else if (word == "holds") {
        auto it = page.host->conditions.find(name);
        page.answer = it == page.host->conditions.end() ? "no condition named " + name : it->second() ? "1" : "0";
    } else if (word == "where") {
        float x = 0, y = 0;
        if (auto why = floemark::TapTarget(page.host->scene(), name, x, y)) page.answer = *why;
        else {
            // The game counts screen pixels from the bottom left; the page from the top left.
            const CssScale k = ScaleOf(*page.host);
            page.answer = std::to_string(x * k.x) + " " + std::to_string((engine::Input::screenHeight() - y) * k.y);
        }
    } else if (word == "stored") {
        page.answer = engine::BrowserStorage::Current() ? "1" : "0";
    } else if (word == "frames") {
        page.answer = page.loop->WorkSummary() + " " + page.loop->GapSummary();
    } else if (word == "clicks") {
        float x = 0, y = 0;
        if (auto why = floemark::TapTarget(page.host->scene(), name, x, y)) page.answer = *why;
        else if (engine::Selectable* control = engine::EventSystem::ControlAt(page.host->scene(), {x, y}))
            page.answer = std::to_string(control->clickCount());
    } else if (word == "aim") {
        const auto mode = floemark::RigPilot::ModeNamed(name);
        const auto aim = mode ? floemark::RigPilot::AimNow(page.host->scene(), *mode) : std::nullopt;
        if (!aim) page.answer = mode ? "none" : "no pilot mode named " + name;
        else {
            const CssScale k = ScaleOf(*page.host);
            const int w = engine::Input::screenWidth(), h = engine::Input::screenHeight();
            auto at = [&](float x, float worldY) {
                return std::to_string(x * k.x) + " " +
                       std::to_string((h - engine::ScriptedInput::ScreenYOfWorld(worldY, h)) * k.y);
            };
            page.answer = at(engine::SteeringZones::LeftFingerX(w, h), aim->left) + " " +
                          at(engine::SteeringZones::RightFingerX(w, h), aim->right);
        }
    } else if (word == "ships") {
        floemark::SpaceshipController* rig = floemark::SpaceshipController::Instance;
        engine::Camera* camera = engine::Camera::main();
        if (!rig || !camera || !rig->shipLeft || !rig->shipRight) page.answer = "none";
        else {
            const CssScale k = ScaleOf(*page.host);
            const int h = engine::Input::screenHeight();
            auto at = [&](const engine::Transform& ship) {
                const engine::Vector3 p = camera->WorldToScreenPoint(ship.position());
                return std::to_string(p.x * k.x) + " " + std::to_string((h - p.y) * k.y);
            };
            page.answer = at(*rig->shipLeft) + " " + at(*rig->shipRight);
        }
    } else if (word == "language") {
        if (floemark::Global::Instance) page.answer = floemark::Global::Instance->player->lang;
    } else if (word == "held") {
        page.answer = page.held ? "1" : "0";
    } else if (word == "safe") {
        const CssScale k = ScaleOf(*page.host);
        const engine::ScreenInsets in = engine::Input::safeArea();
        std::ostringstream out;
        out << in.top * k.y << ' ' << in.right * k.x << ' ' << in.bottom * k.y << ' ' << in.left * k.x;
        page.answer = out.str();
    } else if (word == "waiting") {
        int n = 0;
        for (engine::Text* t : page.host->scene().FindObjectsOfType<engine::Text>())
            if (t->isActiveAndEnabled() && t->font()->Waiting(t->text())) ++n;
        page.answer = std::to_string(n);
    } else if (word == "marks") {
        const auto count = [](const std::string& s) {
            size_t n = 0;
            for (size_t at = s.find(kReplacement); at != std::string::npos; at = s.find(kReplacement, at + 1)) ++n;
            return n;
        };
        size_t n = 0;
        for (engine::Text* t : page.host->scene().FindObjectsOfType<engine::Text>())
            if (t->isActiveAndEnabled()) n += count(t->font()->Drawable(t->text())) - count(t->text());
        page.answer = std::to_string(n);
    } else if (word == "boxes") {
        page.answer = ShownBoxes(*page.host);
    } else page.answer = "unknown question";
    return page.answer.c_str();
}

int main() {
    floemark_page_init();
    engine::BrowserStorage::Mount(engine::Platform::DefaultDataDir().string(), Start);
    return 0;
}
