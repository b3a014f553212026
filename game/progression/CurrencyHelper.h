#pragma once
// The game's one interface to its coins. It sits on the same object as GameScript, which reaches it as
// GameScript::GetCurrencyHelper().
//
// Until the collectibles hold the coins, the balance is kept here, starting from the last balance GameScript
// wrote under "Credits".

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class CurrencyHelper : public engine::Component {
public:
    int CurrentMoney() const { return m_Money; }
    // A gain raises GameScript::OnCreditsAdded first (so a listener still reads the old balance); a spend
    // larger than the balance is refused and changes nothing; 0 does nothing.
    void UpdateMoney(int value);
    // Adds coins that fly from `coinsOrigin` to the counter.
    void AddReward(int value, engine::Transform* coinsOrigin);

protected:
    void Awake() override;

private:
    int m_Money = 0;
};
