/*
 * Flattens the canvas hierarchy into one list of graphics in drawing order, with the alpha, input
 * flags and mask that each inherits. Build lays out the canvases first, then walks each root
 * canvas, sorts the collected units and joins them. Draw reads the list forwards and the raycasts
 * read it backwards, so what is painted last is hit first. The items hold plain pointers to
 * graphics, so a frame must not be used after those graphics are destroyed.
 */
#include "engine/ui/UiFrame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The graphics of one canvas that sorts by itself: a root canvas, or a nested one that overrides
// sorting. Units are sorted as whole blocks, so graphics of two units never interleave.
struct Unit {
    int order;
    uint64_t serial;
    std::vector<UiItem> items;
};

// Walks depth first, parents before children, which gives the hierarchy order within a unit. A
// unit is passed by index because adding one for a nested canvas can reallocate the vector.
struct Walk {
    std::vector<Unit>& units;
    std::vector<UiMask>& masks;

    // The state is passed by value: what an object changes in it reaches its own descendants but
    // not its siblings.
    void Visit(GameObject& o, UiItem state, size_t unit, bool isUnitRoot) {
        if (!o.activeInHierarchy() || o.IsPendingDestroy()) return;
        // The root's unit was already added by Build. A nested canvas that does not override
        // sorting adds none, and its graphics go on in the current unit. One that does still
        // inherits the groups and masks above it.
        if (!isUnitRoot) {
            if (auto* c = o.GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->overrideSorting()) {
                units.push_back({c->sortingOrder(), c->drawSerial(), {}});
                unit = units.size() - 1;
                state.canvasOrder = c->sortingOrder();
            }
        }
        bool reset = false;
        float alpha = 1;
        bool interactable = true, blocks = true;
        for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            alpha *= g->alpha();
            interactable = interactable && g->interactable();
            blocks = blocks && g->blocksRaycasts();
            reset = reset || g->ignoreParentGroups();
        }
        // Groups on the same object are combined first, and one that ignores its parents is enough
        // to drop the inherited state. With 0.5 from above and 0.8 here the result is 0.4, or 0.8
        // after a reset.
        if (reset) {
            state.alpha = alpha;
            state.interactable = interactable;
            state.blocksRaycasts = blocks;
        } else {
            state.alpha *= alpha;
            state.interactable = state.interactable && interactable;
            state.blocksRaycasts = state.blocksRaycasts && blocks;
        }

        Mask* mask = o.GetComponent<Mask>();
        if (mask && !mask->isActiveAndEnabled()) mask = nullptr;
        Graphic* maskGraphic = nullptr;
        for (Graphic* g : o.GetComponents<Graphic>()) {
            if (!g->isActiveAndEnabled()) continue;
            // The first enabled graphic beside the mask gives it its shape. If the mask hides it,
            // it is left out of the items but still serves as the shape.
            if (mask && !maskGraphic) {
                maskGraphic = g;
                if (!mask->showMaskGraphic()) continue;
            }
            UiItem item = state;
            item.graphic = g;
            units[unit].items.push_back(item);
        }
        // This comes after the object's own graphics are listed, so a mask clips its descendants
        // and not itself. A mask without an enabled graphic clips nothing.
        if (mask && maskGraphic) {
            masks.push_back({maskGraphic, state.mask});
            state.mask = static_cast<int>(masks.size()) - 1;
        }
        for (Transform* child : o.transform().children()) Visit(child->gameObject(), state, unit, false);
    }
};
}  // namespace

UiFrame UiFrame::Build(Scene& scene) {
    Canvas::UpdateLayout(scene);
    UiFrame f;
    int w = std::max(1, Input::screenWidth()), h = std::max(1, Input::screenHeight());
    Camera* cam = Camera::main();
    f.view_ = cam ? cam->ViewFor(w, h) : Camera::DefaultView(w, h);

    std::vector<Unit> units;
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::Live())
        if (&c->scene() == &scene && !c->gameObject().IsPendingDestroy() && c->isRootCanvas()) roots.push_back(c);
    for (Canvas* c : roots) {
        units.push_back({c->sortingOrder(), c->drawSerial(), {}});
        UiItem state;
        state.scaleFactor = c->scaleFactor();
        state.canvasOrder = c->sortingOrder();
        // Groups above a root canvas (on plain objects) count too.
        if (Transform* p = c->transform().parent()) {
            // The walk starts at the canvas itself, so the groups above it have to be gathered
            // here.
            GroupState g = GroupStateOf(p->gameObject());
            state.alpha = g.alpha;
            state.interactable = g.interactable;
            state.blocksRaycasts = g.blocksRaycasts;
        }
        Walk walk{units, f.masks_};
        walk.Visit(c->gameObject(), state, units.size() - 1, true);
    }
    // Lower orders are drawn first, and equal orders go by serial. Mask indices stay valid because
    // they point into masks_, which is not reordered.
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    for (auto& u : units) f.items_.insert(f.items_.end(), u.items.begin(), u.items.end());
    return f;
}

std::vector<MaskShape> UiFrame::MaskShapesOf(const UiItem& item) const {
    std::vector<MaskShape> out;
    // Nested masks: the nearest one is used; its own shape was cut by those above when drawn.
    if (item.mask >= 0) out.push_back(masks_[static_cast<size_t>(item.mask)].graphic->MaskShapeOf());
    return out;
}

// Alpha and interactable are not looked at here: a fully transparent item, which Draw skips, can
// still be hit, and callers read interactable from the item.
bool UiFrame::Hits(const UiItem& item, Vector2 world) const {
    if (!item.blocksRaycasts || !item.graphic->raycastTarget()) return false;
    RectTransform* rt = item.graphic->rectTransform();
    if (!rt || !rt->ContainsWorldPoint(world)) return false;
    // Unlike drawing, which takes the nearest mask's shape, this follows the parent chain
    // outwards: the point must lie inside the rectangle of every mask above.
    for (int m = item.mask; m >= 0; m = masks_[static_cast<size_t>(m)].parent) {
        RectTransform* mr = masks_[static_cast<size_t>(m)].graphic->rectTransform();
        if (mr && !mr->ContainsWorldPoint(world)) return false;
    }
    return true;
}

const UiItem* UiFrame::Raycast(Vector2 screen) const {
    // Turns y from counting up from the bottom to counting down from the top: in a view 600 high,
    // y = 100 becomes 500.
    Vector2 world = view_.PixelsToWorld({screen.x, static_cast<float>(view_.height) - screen.y});
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (Hits(*it, world)) return &*it;
    return nullptr;
}

std::vector<const UiItem*> UiFrame::RaycastAll(Vector2 screen) const {
    Vector2 world = view_.PixelsToWorld({screen.x, static_cast<float>(view_.height) - screen.y});
    std::vector<const UiItem*> out;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (Hits(*it, world)) out.push_back(&*it);
    return out;
}

void UiFrame::Draw(Painter& painter) const {
    painter.SetView(view_);
    for (const auto& item : items_) {
        if (item.alpha <= 0) continue;
        item.graphic->DrawGraphic(painter, item.alpha, item.scaleFactor, MaskShapesOf(item));
    }
}

}  // namespace engine
