/*
 * Looks up the phrase for a key and writes it to the UiText on the same object.
 */
#include "engine/ui/PhraseText.h"

#include "engine/content/Phrases.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/UiText.h"

namespace engine {

void PhraseText::SetKey(std::string key) {
    m_Key = std::move(key);
    // While inactive only the key is stored; OnEnable shows it later.
    if (IsActiveAndEnabled()) Refresh();
}

void PhraseText::Refresh() {
    UiText* label = GetObject().GetComponent<UiText>();
    if (!label) {
        Log::Warning("PhraseText on '{}' has no UiText to show '{}'", GetObject().Name(), m_Key);
        return;
    }
    // An empty key leaves the label's text as it is.
    if (!m_Key.empty()) label->SetText(Phrases::Get(m_Key));
}

}  // namespace engine
