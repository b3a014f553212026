#pragma once
// What the structure knows of a view model: a ready flag with its change event, initialisation and disposal.

#include "engine/core/Event.h"

namespace OstrelPackages::Tech::Structure {

class IViewModel {
public:
    virtual ~IViewModel() = default;

    // Raised with the view model and its new state each time IsReady changes.
    engine::Event<IViewModel&, bool> readyStateChanged;

    virtual bool IsReady() const = 0;
    virtual void Initialize() = 0;
    virtual void Dispose() = 0;
};

}  // namespace OstrelPackages::Tech::Structure
