#pragma once
// Shows a phrase of the player's language (Phrases.h) on the label of its object: `{"type": "PhraseText",
// "Key": "NO_THANKS"}` next to a UiText. The text is set whenever the component is enabled, so a label switched
// on later reads the current language too. Labels with placeholders ("LEVEL {X}") are filled by their widgets.

#include "engine/core/Component.h"

#include <string>

namespace engine {

class PhraseText final : public Component {
public:
    const std::string& Key() const { return m_Key; }
    void SetKey(std::string key);
    // Sets the label's text to the key's phrase now.
    void Refresh();

    template <class V>
    void Visit(V& v) {
        v.Field("Key", m_Key);
    }

protected:
    void OnEnable() override { Refresh(); }

private:
    std::string m_Key;
};

}  // namespace engine
