#pragma once
// Floating in-world texts (the points of a broken obstacle): copies of TextObjectRef taken from a pool, each
// rising and fading on its own before it goes back, so showing one allocates nothing once the pool is made.
//
//     texts->Display("300", wall.Position(), 10.0f);

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "game/core/Flow/SingletonMB.h"

#include <memory>
#include <string_view>

// The life of one floating text: it rises by Rise and fades out over Duration, then returns to its pool (or
// removes itself when it was made without one).
class FloatingText : public engine::Component {
public:
    float Duration = 1.0f;
    float Rise = 3.0f;

    void Play(const engine::Vector3& position, bool pooled);
    bool IsPlaying() const { return m_Playing; }

    template <class V>
    void Visit(V& v) {
        v.Field("Duration", Duration);
        v.Field("Rise", Rise);
    }

protected:
    void Update() override;

private:
    engine::Vector3 m_Start{0.0f};
    float m_Elapsed = 0.0f;
    bool m_Playing = false;
    bool m_Pooled = false;
};

class TextDisplayManager : public SingletonMB<TextDisplayManager> {
public:
    static constexpr std::string_view c_TextPool = "ScoreText";
    // Texts on screen at once; beyond that the oldest is taken back for the new one.
    static constexpr int c_TextCount = 12;

    std::shared_ptr<engine::Template> TextObjectRef;

    // One floating text of that size at a world position; nothing (logged once) without a template.
    void Display(std::string_view _ScoreText, const engine::Vector3& _Position, float _FontSize);

    template <class V>
    void Visit(V& v) {
        v.Field("TextObjectRef", TextObjectRef);
    }

protected:
    void Start() override { MakePool(); }

private:
    // True when texts come from the pool.
    bool MakePool();
    bool m_MissingReported = false;
};
