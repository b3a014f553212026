#pragma once
// The characters that hold the chisel. Hand (the "HandCharacter" cohort) plays the grip of the skin in use and
// falls off when the chisel breaks; WoodmanCharacterController (the "QuibrelCharacter" cohort) follows the
// skin's hand joints. Both are kept to what the skins need of them.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <map>
#include <string>

class Skin;

class Hand : public engine::Component {
public:
    // Skin id to the animator state of its grip.
    std::map<int, std::string> m_ChiselHandSkinMatch;

    // The grip of that skin; a skin without one keeps the current grip (logged).
    void SetHandAnimation(int _ChiselSkinID);
    // Drops off the chisel: detached where it stands, its animation stopped, thrown up and forward.
    void RagdollHand();
    const std::string& CurrentAnimation() const { return m_CurrentAnimation; }

protected:
    void Awake() override;

private:
    std::string m_CurrentAnimation;
};

class WoodmanCharacterController : public engine::Component {
public:
    // Outside the "QuibrelCharacter" cohort the woodman is switched off; inside it, follows `currentSkin`.
    void Init(Skin* currentSkin);
    Skin* CurrentSkin() const { return _currentSkin.Get(); }

private:
    engine::Handle<Skin> _currentSkin;
};
