/*
 * Shows short texts that rise and fade in the world. Display takes a copy from the pool, or
 * instantiates one when no pool can be used, fills it in and hands it to FloatingText::Play. From
 * there the copy runs itself in Update, and the pooled flag it was given decides whether it is
 * returned or destroyed at the end.
 */
#include "game/core/Score/TextDisplayManager.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/WorldText.h"
#include "game/foundation/Pool/PoolManager.h"

using OstrelPackages::Tool::PoolManager;

void FloatingText::Play(const engine::Vector3& position, bool pooled) {
    m_Start = position;
    // A reused copy still has its last run's clock and an alpha of 0, so both are reset here.
    m_Elapsed = 0.0f;
    m_Playing = true;
    m_Pooled = pooled;
    GetTransform().SetPosition(position);
    if (auto* text = GetComponent<engine::WorldText>()) text->SetAlpha(1.0f);
}

void FloatingText::Update() {
    if (!m_Playing) return;
    m_Elapsed += engine::Time::DeltaTime();
    // A Duration of 0 or less finishes on the first update instead of dividing by zero.
    const float t = Duration > 0.0f ? engine::Math::Clamp01(m_Elapsed / Duration) : 1.0f;
    // Fast at first, settling as it fades.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // With a Rise of 3, half the duration gives an eased value of 0.75: the text is already 2.25
    // up while its alpha is still 0.75.
    GetTransform().SetPosition(m_Start + engine::Vector3(0.0f, Rise * eased, 0.0f));
    if (auto* text = GetComponent<engine::WorldText>()) text->SetAlpha(1.0f - t * t);
    if (t < 1.0f) return;
    m_Playing = false;
    if (!m_Pooled) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    if (PoolManager* pools = PoolManager::Instance())
        pools->FreeInstance(TextDisplayManager::c_TextPool, &GetObject());
    else
        GetObject().SetActive(false);
}

bool TextDisplayManager::MakePool() {
    PoolManager* pools = PoolManager::Instance();
    if (!pools || !TextObjectRef) return false;
    pools->CreatePool(c_TextPool, TextObjectRef, c_TextCount, true);
    return true;
}

void TextDisplayManager::Display(std::string_view _ScoreText, const engine::Vector3& _Position, float _FontSize) {
    if (!TextObjectRef) {
        if (!m_MissingReported) engine::Log::Error("TextDisplayManager has no text template: floating texts are skipped");
        m_MissingReported = true;
        return;
    }
    const bool pooled = MakePool();
    // MakePool returns true only when the pool manager exists, so the instance needs no second
    // check.
    engine::Object* copy = pooled ? PoolManager::Instance()->GetInstance(c_TextPool)
                                  : engine::Instantiate(TextObjectRef, _Position, engine::Quaternion(1, 0, 0, 0));
    if (!copy) return;
    if (auto* text = copy->GetComponent<engine::WorldText>()) {
        text->SetText(_ScoreText);
        text->SetFontSize(_FontSize);
    }
    if (auto* floating = copy->GetComponent<FloatingText>())
        floating->Play(_Position, pooled);
    else
        copy->GetTransform().SetPosition(_Position);
}
