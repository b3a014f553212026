#pragma once
// Shows one named group of buttons at a time. While the gradual unlocks are switched on, the whole hub is
// hidden instead: the progression tells it so through UseGradualUnlocks, which reads the remote currency record
// (unset, as in worlds without the progression, the hub always shows its states).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiButton.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelPackages::Tool {

class ButtonHub : public engine::Component {
public:
    struct State {
        std::string name;
        std::vector<engine::Handle<engine::UiButton>> buttonHandlers;

        // Activates / deactivates the object of every button (missing ones are skipped).
        void Show() const;
        void Hide() const;

        template <class V>
        void Visit(V& v) {
            v.Field("name", name);
            v.Field("buttonHandlers", buttonHandlers);
        }
    };

    // Whether the remote currency configuration switches the gradual unlocks on.
    static inline std::function<bool()> UseGradualUnlocks;

    std::vector<State> states;

    void Show(std::string_view stateName);
    void Hide();
    // The shown state, or null.
    const State* CurrentState() const;
    std::vector<engine::Handle<engine::UiButton>> GetCurrentStateButtons() const;

    template <class V>
    void Visit(V& v) {
        v.Field("states", states);
    }

private:
    int m_Current = -1;  // index of curState in states
};

}  // namespace OstrelPackages::Tool
