#pragma once
// Waiting for view models, for services and views alike. Counts the view models still awaited, watches the
// registered ones that are not ready, listens for registrations while one is missing, and reports once, when
// the last of them is registered and ready. From then on it listens to nothing, so a view model registered
// later neither fills a slot again nor counts twice.

#include "engine/core/Event.h"
#include "game/foundation/Structure/FabricRetailer.h"
#include "game/foundation/Structure/IViewModel.h"

#include <functional>
#include <vector>

namespace engine {
class Instance;
}

namespace OstrelPackages::Tech::Structure {

class ViewModelWait {
public:
    using AddedHandler = std::function<void(FabricRetailer&, IViewModel&)>;

    // `onAdded` sees each view model registered while one is missing; `onReady` runs when the last awaited
    // one is ready (never for a wait that had nothing to wait for). With an `owner`, nothing is called once
    // that instance is destroyed.
    ViewModelWait(AddedHandler onAdded, std::function<void()> onReady, const engine::Instance* owner = nullptr);
    ViewModelWait(const ViewModelWait&) = delete;
    ViewModelWait& operator=(const ViewModelWait&) = delete;

    // The registered view model of exactly class VM when it is ready. Missing or not ready, it is counted as
    // awaited: a registered one is watched until ready, a missing one is waited for through `onAdded`.
    template <class VM>
    VM* Take(FabricRetailer& retailer) {
        VM* found = retailer.GetViewModel<VM>();
        if (found && found->IsReady()) return found;
        ++m_Count;
        if (found)
            Watch(*found);
        else
            Listen(retailer);
        return found;
    }

    // A registered view model fills an empty slot of its class (a subclass fills it too), which then counts
    // as arrived.
    template <class VM>
    void Fill(IViewModel& registered, VM*& slot) {
        if (slot || !Waiting()) return;
        VM* typed = dynamic_cast<VM*>(&registered);
        if (!typed) return;
        slot = typed;
        Arrived(*typed);
    }

    // An awaited view model has been registered: done when ready, otherwise watched until it is.
    void Arrived(IViewModel& viewModel);

    int Count() const { return m_Count; }
    bool Waiting() const { return m_Count > 0; }
    // Stops waiting: drops every link and the count.
    void Reset();

private:
    struct Watched {
        IViewModel* ViewModel;
        engine::Connection Link;
    };

    void Watch(IViewModel& viewModel);
    void Listen(FabricRetailer& retailer);
    void OnReady(IViewModel& viewModel, bool isReady);
    void CountOne();

    AddedHandler m_OnAdded;
    std::function<void()> m_OnReady;
    const engine::Instance* m_Owner;
    int m_Count = 0;
    // Scoped links: whichever of the waiter and what it listens to goes first, no handler is left pointing at
    // freed memory.
    engine::Connection m_AddedLink;
    std::vector<Watched> m_Watched;
};

}  // namespace OstrelPackages::Tech::Structure
