/*
 * Opens and closes dialogs by easing a panel's rectangle between a small and a full size. A toggle
 * goes through WindowChangeState to RescaleWindow, which picks the direction from isOpen, updates
 * the shared list of open identities and derives the drawing orders from its length. SetUp has to
 * come before either animation, so both entry points call it. Two small components at the end
 * choose a mission window's sizes and set an information window's text.
 */
#include "game/ui/WindowsSystem.h"

#include "game/ui/Settings.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio.h"
#include "game/profile/Global.h"
#include "game/ui/DrawOrder.h"

namespace floemark {

using engine::Vector2;
using engine::Vector3;

void WindowsSystem::Awake() { identity_ = nextIdentity_++; }

void WindowsSystem::Start() { SetUp(); }

// Ends by hiding the object, so WindowChangeState calls it before switching the object on. The
// guard keeps a later Start from hiding a window that a toggle has already opened.
void WindowsSystem::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    if (Global::Instance) Global::Instance->windows.emplace_back(this);
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    if (!rect) rect = dynamic_cast<engine::RectTransform*>(&transform());
    if (Window_Content) Window_Content->SetActive(false);
    isOpen = false;
    if (Window_Content)
        if (auto* r = dynamic_cast<engine::RectTransform*>(&Window_Content->transform())) r->SetSize(contentSize);
    if (rect) {
        rect->SetSize({0, 0});
        rect->SetLocalPosition({0, 0, 0});
    }
    Window_Small_Pos = {0, 0, 0};
    gameObject().SetActive(false);
}

void WindowsSystem::Update() {
    if (!engine::Input::backKeyDown() || !isOpen || !canBeClosedByESC || !Global::Instance) return;
    // The language window lies over every dialog and takes the press itself.
    if (Settings::Instance && Settings::Instance->LanguageWindowShows()) return;
    // The window that closed first this frame took the press; the one it uncovered waits
    // for the next.
    if (engine::Time::frameCount() == backKeyFrame_) return;
    const auto& active = Global::Instance->activeWindow;
    // A window joins the list as its opening begins but gets isOpen only at the end. While the top
    // one is still growing, a press therefore closes nothing: it fails the isOpen test and those
    // beneath are not last.
    if (!active.empty() && active.back() == identity_) {
        backKeyFrame_ = engine::Time::frameCount();
        WindowChangeState();
    }
}

void WindowsSystem::WindowChangeState() {
    SetUp();
    if (!isOpen && windowSmallSize.SqrLength() < 1e-10f) gameObject().SetActive(true);
    StopRoutine(rescale);
    // Runs for opening and closing alike, before the new animation starts, so a handler still sees
    // the old isOpen.
    if (onToggle) onToggle();
    rescale = StartRoutine(RescaleWindow());
}

// RescaleWindow goes by isOpen alone, so this call on a closed window would open it; CloseOthers
// checks isOpen first.
void WindowsSystem::CloseWindowsFromGlobal() {
    SetUp();
    rescale = StartRoutine(RescaleWindow());
}

void WindowsSystem::EditorGetWindowSize() {
    if (rect) windowSize = rect->size();
    if (Window_Content)
        if (auto* r = dynamic_cast<engine::RectTransform*>(&Window_Content->transform())) {
            contentSize = r->size();
            // The cast drops the fraction toward zero: a y of -10.7 is kept as -10.
            contentPositionFix = static_cast<int>(r->localPosition().y);
        }
}

void WindowsSystem::SetOrder(int order) {
    if (canvas) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(order);
    }
}

void WindowsSystem::SetButtonOrder(int order) {
    if (!Window_Button) return;
    if (auto* c = Window_Button->GetComponent<engine::Canvas>()) {
        c->SetOverrideSorting(true);
        c->SetSortingOrder(order);
    }
}

void WindowsSystem::ShowVeil(bool shown, int order) {
    if (!Window_Veil) return;
    Window_Veil->SetActive(shown);
    if (auto* c = Window_Veil->GetComponent<engine::Canvas>()) {
        c->SetOverrideSorting(true);
        c->SetSortingOrder(order);
    }
}

void WindowsSystem::CloseOthers() {
    if (!Global::Instance) return;
    // A copy: closing changes nothing in the list, but a window may be added meanwhile.
    auto windows = Global::Instance->windows;
    for (auto& w : windows)
        if (w && w.Get() != this && w->isOpen) w->CloseWindowsFromGlobal();
}

engine::Routine WindowsSystem::RescaleWindow() {
    // The share of the remaining distance covered this frame: at speed 6 and 1/60 s it is 0.1, so
    // a width growing from 0 to 200 goes 20, 38, 54.2. The clamp makes a long frame land on the
    // target instead of beyond it.
    auto step = [this] { return std::clamp(engine::Time::deltaTime() * openingSpeed, 0.0f, 1.0f); };
    auto toward = [](Vector2 v, Vector2 target, float f) { return v + (target - v) * f; };
    if (!Global::Instance || !rect) co_return;
    // Used only before the first wait: the registry lives as long as the scene load.
    std::vector<int>& active = Global::Instance->activeWindow;

    if (isOpen) {
        // Closing.
        std::erase(active, identity_);
        // Cleared before the shrinking starts, so a toggle on the way down opens the window again
        // from its present size.
        isOpen = false;
        Audio::Get().PlayDoorClose();
        ShowVeil(false, draw_order::kClosedWindow);
        if (Window_Title) Window_Title->SetActive(false);
        if (Window_Button) {
            Window_Button->SetInteractable(false);
            if (disableButtonWhenClosed) Window_Button->gameObject().SetActive(false);
        }
        if (Window_Content) Window_Content->SetActive(false);
        for (;;) {
            Vector2 size = rect->size();
            Vector2 pos = rect->localPosition().xy();
            // Easing only nears its target, so within one unit the window snaps onto it. Of the
            // size only the width is tested; the height moves by the same share each frame.
            if (size.x <= windowSmallSize.x + 1 && Vector2::Distance(pos, Window_Small_Pos.xy()) <= 1) {
                rect->SetSize(windowSmallSize);
                rect->SetLocalPosition(Window_Small_Pos);
                if (Window_Button) Window_Button->SetInteractable(true);
                if (windowSmallSize.SqrLength() < 1e-10f) gameObject().SetActive(false);
                // Lowered only now, so the window keeps its open order while it shrinks.
                SetOrder(draw_order::kClosedWindow);
                SetButtonOrder(draw_order::kClosedWindow);
                co_return;
            }
            float f = step();
            rect->SetSize(toward(size, windowSmallSize, f));
            Vector2 p = toward(pos, Window_Small_Pos.xy(), f);
            rect->SetLocalPosition({p.x, p.y, 0});
            co_await Global::wait;
        }
    }

    // Opening.
    active.push_back(identity_);
    // The list already counts this window. Opened second, it gets 135, its button 136 and its veil
    // 134, all above the first window's 132 and 133. The game-over window is known by its object's
    // name, so renaming that object would change its order.
    int order = OpeningOrder(gameObject().name() == "UIWindowGameOver", static_cast<int>(active.size()));
    SetOrder(order);
    SetButtonOrder(order + 1);
    // Over another window (the game-over window lies beneath every dialog, so never over one).
    ShowVeil(active.size() > 1 && order != draw_order::kGameOverWindow, order - 1);
    Audio::Get().PlayDoorOpen();
    if (canCloseOtherWindows) CloseOthers();
    if (Window_Title) Window_Title->SetActive(true);
    if (Window_Button) {
        Window_Button->SetInteractable(false);
        if (disableButtonWhenClosed) Window_Button->gameObject().SetActive(true);
    }
    for (;;) {
        Vector2 size = rect->size();
        Vector2 pos = rect->localPosition().xy();
        if (pos.Length() <= 1 && size.x >= windowSize.x - 1) {
            rect->SetLocalPosition({0, 0, 0});
            rect->SetSize(windowSize);
            // Windows that finished opening during this animation close too.
            if (canCloseOtherWindows) CloseOthers();
            if (Window_Content) {
                if (auto* r = dynamic_cast<engine::RectTransform*>(&Window_Content->transform())) {
                    r->SetLocalPosition({0, static_cast<float>(contentPositionFix), 0});
                    r->SetSize(contentSize);
                }
                Window_Content->SetActive(true);
            }
            if (Window_Button) Window_Button->SetInteractable(true);
            // Until here, CloseOthers run by another window passes this one over.
            isOpen = true;
            co_return;
        }
        float f = step();
        Vector2 p = toward(pos, {0, 0}, f);
        rect->SetLocalPosition({p.x, p.y, 0});
        rect->SetSize(toward(size, windowSize, f));
        co_await Global::wait;
    }
}

void WindowMissionContentSize::OnEnable() {
    if (!w) w = GetComponent<WindowsSystem>();
    if (!w || !Global::Instance) return;
    int level = Global::Instance->player->level;
    bool big;
    if (!isRequirementWindow) {
        // True for levels 21, 31, 41 and so on; 11 fits the remainder but falls short of 15.
        big = level >= 15 && (level - 1) % 10 == 0;
    } else {
        big = level >= 10 && requirements && requirements->activeSelf();
    }
    w->windowSize = big ? sizeWindowBig : sizeWindowSmall;
    w->contentSize = big ? sizeContentBig : sizeContentSmall;
}

void WindowInfo::Set(const std::string& _text) {
    if (infoText) infoText->SetText(_text);
}

}  // namespace floemark
