/*
 * Polls the store each frame, retries its writes on a countdown and matches the note to the
 * answer.
 */
#include "game/ui/StoreNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace floemark {

void StoreNotice::Update() {
    engine::KeyValueStore& store = engine::Platform::store();
    if (!store.keepsWrites()) {
        _untilRetry -= engine::Time::deltaTime();
        if (_untilRetry <= 0) {
            _untilRetry = retryEvery;
            store.Save();
        }
    }
    // Asked again after the retry, so a successful Save can hide the note in this same frame.
    const bool show = !store.keepsWrites();
    if (notice && notice->activeSelf() != show) notice->SetActive(show);
}

}  // namespace floemark
