/*
 * Folds the enabled canvas groups on an object and its ancestors into one opacity and two
 * switches, walking up from the object itself.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

GroupState GroupStateOf(const GameObject& object) {
    GroupState s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            s.alpha *= g->alpha();
            s.interactable = s.interactable && g->interactable();
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts();
            stop = stop || g->ignoreParentGroups();
        }
        // Tested once the object's groups are all counted, so the object that stops the walk still
        // contributes.
        if (stop) break;
    }
    return s;
}

}  // namespace engine
