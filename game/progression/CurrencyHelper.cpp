#include "game/progression/CurrencyHelper.h"

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/core/Flow/GameScript.h"

#include <algorithm>
#include <limits>

void CurrencyHelper::Awake() {
    m_Money = std::max(0, engine::Settings::Instance().GetInt(GameScript::c_CreditsKey, 0));
}

void CurrencyHelper::UpdateMoney(int value) {
    if (value > 0) {
        GameScript::OnCreditsAdded.Raise(value);
        const int room = std::numeric_limits<int>::max() - m_Money;
        m_Money += std::min(value, room);
    } else if (value < 0) {
        if (static_cast<long long>(m_Money) < -static_cast<long long>(value)) return;
        m_Money += value;
    }
}

void CurrencyHelper::AddReward(int value, engine::Transform*) { UpdateMoney(value); }
