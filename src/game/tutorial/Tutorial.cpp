/*
 * Shows the tutorial hints and remembers each one by two stored marks, "open" and "close"; a hint
 * with the first but not the second is waiting for the player. OfferHint opens a hint or queues it
 * behind the one that waits, and CheckSwitchTutorial closes that one and opens the next in the
 * queue. The flag canBeCheckedAgain holds those checks back until ButtonTutorialEnd allows them.
 * The queue lives in memory only, and a hint gets its "open" mark when it leaves the queue.
 */
#include "game/tutorial/Tutorial.h"

#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/profile/Global.h"
#include "game/ui/Extensions.h"
#include "game/ui/ShowTypedText.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

namespace {
// The hints that wait for the player's confirmation, in the order they are closed.
constexpr int kConfirmedHints[] = {2, 4, 5, 6, 7, 8, 9, 10, 11};
}  // namespace

using engine::Platform;
using Korvanti::Extensions;

void Tutorial::OnDestroy() {
    // Another tutorial may have become the instance by now, and its pointer must stay.
    if (Instance == this) Instance = nullptr;
}

bool Tutorial::HasKey(int id, const std::string& type) { return Platform::store().HasKey(KeyOf(id, type)); }

void Tutorial::SetKey(int id, const std::string& type) {
    Platform::store().SetInt(KeyOf(id, type), 1);
    Platform::store().Save();
}

// Both marks are needed: "open" makes OfferHint skip the hint, and "close" keeps it from counting
// as one that waits.
void Tutorial::SetDone(int id) {
    Platform::store().SetInt(KeyOf(id, "open"), 1);
    Platform::store().SetInt(KeyOf(id, "close"), 1);
    Platform::store().Save();
}

engine::CanvasGroup* Tutorial::CanvasOf(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= tutorialCanvas.size()) return nullptr;
    return tutorialCanvas[static_cast<size_t>(n)].Get();
}

void Tutorial::EnableTutorialCanvas(int n) {
    if (Extensions::Canvas) Extensions::Canvas->Open(CanvasOf(n));
    // Hint 1 leaves the flag alone because the next CheckSwitchTutorial closes it without a press
    // of the button; the others block checks until that press.
    if (n != 1) canBeCheckedAgain = false;
}

void Tutorial::DisableTutorialCanvas(int n) {
    if (Extensions::Canvas) Extensions::Canvas->Close(CanvasOf(n));
}

// This only hides the canvases. The stored marks stay, so a hint that was open still counts as
// waiting.
void Tutorial::DisableAllTutorials() {
    for (auto& c : tutorialCanvas)
        if (c) c->gameObject().SetActive(false);
    DisableAstronautCanvas();
}

void Tutorial::EnableAstronautCanvas(const std::string& text) { StartRoutine(EnableAstronautCanvasRoutine(text)); }

// The text is taken by value because the routine goes on after the call returns, when a caller's
// string may be gone.
engine::Routine Tutorial::EnableAstronautCanvasRoutine(std::string text) {
    if (tutorialAstronautTapToContinue) tutorialAstronautTapToContinue->SetActive(false);
    if (Extensions::Canvas) Extensions::Canvas->Open(canvasTutorialAstronaut.Get());
    if (!tutorialAstronautText) co_return;
    tutorialAstronautText->Show(text);
    // The text object is tested again on each check, since it can disappear during the wait.
    co_await engine::Until([this] { return !tutorialAstronautText || tutorialAstronautText->isShown; });
    if (tutorialAstronautTapToContinue) tutorialAstronautTapToContinue->SetActive(true);
}

void Tutorial::DisableAstronautCanvas() {
    if (Extensions::Canvas) Extensions::Canvas->Close(canvasTutorialAstronaut.Get());
}

void Tutorial::ButtonTutorialEnd() {
    // A press while the speech is still being typed does nothing.
    if (tutorialAstronautText && !tutorialAstronautText->isShown) return;
    // The flag has to be set first, or the check would return at once.
    canBeCheckedAgain = true;
    CheckSwitchTutorial();
}

void Tutorial::FollowWindow(WindowsSystem& window) {
    // The handler holds a Ref and tests it, so a window that outlives the tutorial does not call
    // into a destroyed object.
    window.onToggle = [tutorial = engine::Ref<Tutorial>(this)] {
        if (tutorial) tutorial->CheckSwitchTutorial();
    };
}

void Tutorial::CheckSwitchTutorial() {
    if (!canBeCheckedAgain) return;
    if (tutorialAstronautTapToContinue) tutorialAstronautTapToContinue->SetActive(false);
    int level = Global::Instance ? Global::Instance->player->level : 0;
    // Hint 1 takes two calls: the first at level 1 opens it, the next closes it. The return
    // between them keeps one call from doing both.
    if (level == 1 && !HasKey(1, "open")) {
        SetKey(1, "open");
        EnableTutorialCanvas(1);
        return;
    }
    if (HasKey(1, "open") && !HasKey(1, "close")) {
        SetKey(1, "close");
        DisableTutorialCanvas(1);
        return;
    }
    // One call closes at most one hint, the first in the list's order that waits.
    for (int n : kConfirmedHints) {
        if (HasKey(n, "open") && !HasKey(n, "close")) {
            SetKey(n, "close");
            DisableTutorialCanvas(n);
            DisableAstronautCanvas();
            // The next hint in line takes its place.
            if (!waiting_.empty() && !AHintWaitsForConfirmation()) {
                // The hint leaves the queue before it opens, because its onOpen may offer another
                // hint and so change waiting_.
                WaitingHint next = std::move(waiting_.front());
                waiting_.erase(waiting_.begin());
                OpenHint(std::move(next));
            }
            return;
        }
    }
}

bool Tutorial::AHintWaitsForConfirmation() {
    for (int n : kConfirmedHints)
        if (HasKey(n, "open") && !HasKey(n, "close")) return true;
    return false;
}

void Tutorial::OfferHint(int n, std::string speech, std::function<void()> onOpen) {
    if (HasKey(n, "open")) return;
    for (const WaitingHint& w : waiting_)
        if (w.n == n) return;
    WaitingHint hint{n, std::move(speech), std::move(onOpen)};
    // A queue that is not empty also sends the newcomer to its end, so hints open in the order
    // they were offered.
    if (AHintWaitsForConfirmation() || !waiting_.empty()) {
        waiting_.push_back(std::move(hint));
        return;
    }
    OpenHint(std::move(hint));
}

void Tutorial::OpenHint(WaitingHint hint) {
    // The mark comes before onOpen, so a hint offered from inside that call sees this one waiting
    // and joins the queue.
    SetKey(hint.n, "open");
    if (hint.onOpen) hint.onOpen();
    EnableTutorialCanvas(hint.n);
    StartRoutine(EnableAstronautCanvasRoutine(std::move(hint.speech)));
}

void Tutorial::DisableTutorialsAfterCloudReload() {
    Platform::store().SetInt(Global::kIntroKey, 1);
    Platform::store().Save();
    int level = Global::Instance ? Global::Instance->player->level : 0;
    struct Step {
        int level;
        std::vector<int> done;
    };
    // Each step pairs a level with the hints that count as seen from there on, and the steps add
    // up: level 16 marks 1, 7, 8, 2 and 3, and leaves 9, 4, 5, 6, 10 and 11 to come.
    static const Step kSteps[] = {{2, {1}},  {11, {7, 8}}, {16, {2, 3}}, {21, {9}}, {26, {4}},
                                  {36, {5}}, {46, {6}},    {51, {10}},   {56, {11}}};
    for (const Step& s : kSteps)
        if (level >= s.level)
            for (int n : s.done) SetDone(n);
}

}  // namespace floemark
