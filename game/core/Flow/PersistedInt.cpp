/*
 * Serves a clamped integer from a cache, loading or writing the settings store under one key.
 */
#include "game/core/Flow/PersistedInt.h"

#include "engine/storage/Settings.h"

#include <algorithm>

int PersistedInt::Get() {
    engine::SettingsStore& store = engine::Settings::Instance();
    if (m_Value < 0 && store.HasKey(m_Key)) m_Value = store.GetInt(m_Key, 0);
    // While the key is missing the cache stays at -1, so the next call asks the store again.
    return std::max(m_Minimum, m_Value);
}

int PersistedInt::Set(int value) {
    m_Value = std::max(m_Minimum, value);
    engine::Settings::Instance().SetInt(m_Key, m_Value);
    return m_Value;
}
