#pragma once
// A delayer that runs an action when it times out. When the action belongs to an object (SetOwner), it is
// not run once that object is destroyed: the delayer still ends and reports its completion.

#include "engine/core/Handle.h"
#include "engine/core/Instance.h"
#include "game/foundation/Delay/Delay.h"

#include <functional>

namespace OstrelPackages::Tool {

class DelayAction : public Delay {
public:
    engine::Event<> OnActionStart;
    engine::Event<> OnActionCompleted;

    DelayAction& SetDelay(float seconds) {
        Delay::SetDelay(seconds);
        return *this;
    }
    DelayAction& SetAction(std::function<void()> action) {
        m_Action = std::move(action);
        return *this;
    }
    DelayAction& SetOwner(const engine::Instance* owner);

protected:
    void OnTimeOut() override;

    std::function<void()> m_Action;

private:
    uint32_t m_OwnerSlot = 0;
    uint32_t m_OwnerGeneration = 0;
};

}  // namespace OstrelPackages::Tool
