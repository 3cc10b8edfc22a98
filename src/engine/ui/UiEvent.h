// A list of callbacks a control calls when something happens to it (a click, a switch,
// an edit). A listener can name an owner: once the owner is destroyed the listener is
// skipped, so callbacks never reach a component that is gone.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Callback = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Callback f) { return Add(std::move(f), nullptr); }
    int AddListener(const Tracked& owner, Callback f) { return Add(std::move(f), &owner); }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Calls every listener in the order added. Listeners added or removed by a callback
    // take effect from the next call.
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (const auto& l : copy) {
            if (l.owned && l.owner.expired()) continue;
            l.callback(args...);
        }
    }

private:
    struct Listener {
        int id;
        Callback callback;
        bool owned;
        std::weak_ptr<char> owner;
    };
    int Add(Callback f, const Tracked* owner) {
        Listener l{nextId_++, std::move(f), owner != nullptr, {}};
        if (owner) l.owner = owner->LifeToken();
        int id = l.id;
        listeners_.push_back(std::move(l));
        return id;
    }
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
