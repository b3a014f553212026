#pragma once
// Holds the gameplay mode of the run and runs each mode's start and stop steps: the fever's dash (locked speed,
// strength, streaks, speed wave and trails, a wide camera and extra plain elements ahead), flying, the turning
// log (sideways camera, the speed paced by the log's spin) and the boxing glove (hidden chisel, the glove, for
// good invincible). The chisel's element and section events switch between the default, flying and turning-log
// modes; the fever and the glove ignore them and end only through ChangeGameplay(DEFAULT).

#include "engine/core/Handle.h"
#include "game/carving/GameplayType.h"
#include "game/core/Flow/SingletonMB.h"

#include <memory>

namespace engine {
class Template;
}

class ChiselScript;
class PathElementScript;
class Section;

class GameplayManager : public SingletonMB<GameplayManager> {
public:
    // The last element and section the chisel reported.
    engine::Handle<PathElementScript> CurrentPathElement;
    engine::Handle<Section> CurrentSection;

    GameplayType CurrentGameplay() const { return _CurrentGameplay; }
    // Stops the running mode, starts the new one, then stores it (a start step still reads the old mode);
    // nothing when the mode is already running.
    void ChangeGameplay(GameplayType NewGameplay);

    void PathElementChanged(PathElementScript* Current, PathElementScript* Previous);
    void SectionChanged(Section* Current, Section* Previous);

    // The extra plain elements a fever of speed `speed` lasting `duration` seconds runs on (12 units each):
    // floor(speed × duration ÷ 12) − 1, none below 24 units, at most c_MaxFeverElements.
    static int FeverElementCount(float speed, float duration);
    static constexpr int c_MaxFeverElements = 64;
    // The plain element a fever runs on (the first of the first premade level's pool), and how many of it the
    // chisel's fever puts in at once; none without either.
    static const std::shared_ptr<engine::Template>* FeverStretch();
    static int FeverElementCount(const ChiselScript& chisel);

protected:
    void Start() override;
    void Update() override;
    void OnDestroySpecific() override;

private:
    // Follows the running chisel: a chisel made after the manager, or a new one after a reload, is listened to.
    void Listen();
    void Unlisten();
    void StartGameplay(GameplayType type);
    void StopGameplay(GameplayType type);
    void InsertFeverElements(ChiselScript& chisel);

    GameplayType _CurrentGameplay = GameplayType::DEFAULT;
    engine::Handle<ChiselScript> m_Listened;
};
