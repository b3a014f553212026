/*
 * Binds the game's component classes to the names the content layer knows them by, through
 * explicit calls in a single function. Each Register call pairs a class, given as template
 * argument, with a string, so a new component needs both its header above and a line in the
 * matching group below. The level records, the screens and the foundation packages are handed over
 * to registration functions of their own. The engine's audio types are brought in only when they
 * are absent.
 */
#include "game/core/CoreComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "game/core/Camera/CameraScript.h"
#include "game/core/Camera/HorizontalFieldOfViewScript.h"
#include "game/core/Effects/ColorTheme.h"
#include "game/core/Effects/FxManager.h"
#include "game/core/Effects/PooledFx.h"
#include "game/core/Effects/SoundManager.h"
#include "game/core/Effects/ThemeManagerScript.h"
#include "game/core/Effects/TimeManager.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/FlowDebugKeys.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Helpers/ChangeCameraColorComponent.h"
#include "game/core/Helpers/ChangeImageColorComponent.h"
#include "game/core/Helpers/ChangeMeshColorComponent.h"
#include "game/core/Helpers/ChangeSizeComponent.h"
#include "game/core/Helpers/ChangeSpriteRendererColorComponent.h"
#include "game/core/Helpers/ChangeTextColorComponent.h"
#include "game/core/Helpers/ConstantRotationComponent.h"
#include "game/core/Helpers/MoveObjectComponent.h"
#include "game/core/Helpers/PressedClickedComponent.h"
#include "game/core/Helpers/RotateObjectComponent.h"
#include "game/core/Helpers/ScaleObjectComponent.h"
#include "game/core/Helpers/StartSizeOscillationsComponent.h"
#include "game/core/Input/ControllerManager.h"
#include "game/core/Input/InputManager.h"
#include "game/core/Input/JoystickScript.h"
#include "game/core/Levels/LevelRecords.h"
#include "game/core/Motion/ChangeMaterialABtest.h"
#include "game/core/Motion/ConstantAcceleration.h"
#include "game/core/Motion/LockOrientation.h"
#include "game/core/Motion/MoveTextureScript.h"
#include "game/core/Motion/NeverSleep.h"
#include "game/core/Motion/Oscillation.h"
#include "game/core/Motion/Rotate.h"
#include "game/core/Motion/RotaryPlatform.h"
#include "game/core/Motion/ScaleIndicatorScript.h"
#include "game/core/Motion/SquareLineScript.h"
#include "game/core/Motion/TextureAutoScroller.h"
#include "game/core/Score/MultiplicatorScript.h"
#include "game/core/Score/ITextDisplayable.h"
#include "game/core/Score/ScoreManager.h"
#include "game/core/Score/TextDisplayManager.h"
#include "game/core/Score/TrackerManager.h"
#include "game/foundation/FoundationComponents.h"
#include "game/core/StartUp/LoadingScene.h"
#include "game/core/StartUp/StartUpGuards.h"
#include "game/screens/ScreensComponents.h"

// Nothing here is registered until this function is called, as no static initialiser in this file
// does it. Apart from the audio step, which first looks whether its work is done, the calls are
// made unconditionally, so it belongs in start-up code that runs once.
void RegisterGameCoreComponents() {
    using engine::ComponentRegistry;
    RegisterLevelRecordTypes();

    // Flow and managers.
    ComponentRegistry::Register<GameStateManager>("GameStateManager");
    // The string is independent of the C++ identifier, though the two match throughout this
    // function: renaming a class leaves its registered name as it was until the string is changed
    // too.
    ComponentRegistry::Register<GameScript>("GameScript");
    ComponentRegistry::Register<LevelManagerScript>("LevelManagerScript");
    ComponentRegistry::Register<ScoreManager>("ScoreManager");
    ComponentRegistry::Register<MultiplicatorScript>("MultiplicatorScript");
    ComponentRegistry::Register<TrackerManager>("TrackerManager");
    ComponentRegistry::Register<TextDisplayManager>("TextDisplayManager");
    ComponentRegistry::Register<FloatingText>("FloatingText");
    ComponentRegistry::Register<TextPlaceHolder>("TextPlaceHolder");
    ComponentRegistry::Register<FlowDebugKeys>("FlowDebugKeys");
    // The scene's screen manager and the screens it makes.
    RegisterScreensComponents();

    // Sounds, effects, slow motion and themes: the sound manager's clips need the engine's sound kind, and the
    // effects' pools are the packages' pool manager, which the scene holds.
    if (!engine::Resources::IsRegistered<engine::AudioClip>()) engine::RegisterAudioComponents();
    // FxManager depends on this step for its pools: with no PoolManager in the scene its Init logs
    // an error and creates none, and PlayPooled falls back to instantiating a fresh copy for each
    // effect.
    OstrelPackages::Tech::RegisterFoundationComponents();
    // The objects that play the sounds need no template: the manager creates them in code when it
    // awakes and adds an AudioSource to each.
    ComponentRegistry::Register<SoundManager>("SoundManager");
    // Its Visit covers nine template references and the pool manager handle. The brick layout and
    // the list of timed effects stay out of it, being rebuilt at run time.
    ComponentRegistry::Register<FxManager>("FxManager");
    // The bases PooledReturn and PooledBurst have no line here because they are abstract: PoolName
    // is pure virtual, and only the brick and the two explosions below give it a body.
    ComponentRegistry::Register<Brick>("Brick");
    ComponentRegistry::Register<CoinExplosion>("CoinExplosion");
    ComponentRegistry::Register<WreckCollectExplosion>("WreckCollectExplosion");
    // Unlike the three before it, this one derives straight from Component, so it has no return
    // timer and no pool name.
    ComponentRegistry::Register<Fx>("Fx");
    ComponentRegistry::Register<TimeManager>("TimeManager");
    // Holds data only. A colour that no visitor writes keeps its default: a dark blue background,
    // and white for the obstacles and the bricks.
    ComponentRegistry::Register<ColorTheme>("ColorTheme");
    ComponentRegistry::Register<ThemeManagerScript>("ThemeManagerScript");

    // Start-up across the scenes.
    ComponentRegistry::Register<LoadingScene>("LoadingScene");
    ComponentRegistry::Register<LoadingCustomSlider>("LoadingCustomSlider");
    ComponentRegistry::Register<LoadLoadingScreen>("LoadLoadingScreen");
    ComponentRegistry::Register<ForcePreload>("ForcePreload");
    ComponentRegistry::Register<Preload>("Preload");
    ComponentRegistry::Register<FPSscript>("FPSscript");

    // Camera and input.
    ComponentRegistry::Register<CameraScript>("CameraScript");
    // Four tuning values pass through Visit. The camera handle and the previous values do not, and
    // the current zoom is copied from Zoom on Awake, so a camera starts at its set zoom without
    // easing towards it.
    ComponentRegistry::Register<HorizontalFieldOfViewScript>("HorizontalFieldOfViewScript");
    ComponentRegistry::Register<InputManager>("InputManager");
    ComponentRegistry::Register<ControllerManager>("ControllerManager");
    ComponentRegistry::Register<JoystickScript>("JoystickScript");

    // Feedback.
    ComponentRegistry::Register<VibrationsScript>("VibrationsScript");
    ComponentRegistry::Register<VibrationsInitialization>("VibrationsInitialization");

    // The animation components MyLib attaches (registered so live objects carrying them can be cloned).
    ComponentRegistry::Register<MoveObjectComponent>("MoveObjectComponent");
    ComponentRegistry::Register<RotateObjectComponent>("RotateObjectComponent");
    ComponentRegistry::Register<ScaleObjectComponent>("ScaleObjectComponent");
    ComponentRegistry::Register<ChangeSizeComponent>("ChangeSizeComponent");
    ComponentRegistry::Register<ChangeImageColorComponent>("ChangeImageColorComponent");
    ComponentRegistry::Register<ChangeCameraColorComponent>("ChangeCameraColorComponent");
    ComponentRegistry::Register<ChangeTextColorComponent>("ChangeTextColorComponent");
    ComponentRegistry::Register<ChangeMeshColorComponent>("ChangeMeshColorComponent");
    ComponentRegistry::Register<ChangeSpriteRendererColorComponent>("ChangeSpriteRendererColorComponent");
    ComponentRegistry::Register<StartSizeOscillationsComponent>("StartSizeOscillationsComponent");
    ComponentRegistry::Register<ConstantRotationComponent>("ConstantRotationComponent");
    ComponentRegistry::Register<PressedClickedComponent>("PressedClickedComponent");

    // Motion components designers place on templates.
    ComponentRegistry::Register<Oscillation>("Oscillation");
    // No call in this group uses the result of another, so a new motion component can take any
    // place in it.
    ComponentRegistry::Register<ConstantAcceleration>("ConstantAcceleration");
    ComponentRegistry::Register<SquareLineScript>("SquareLineScript");
    ComponentRegistry::Register<NeverSleep>("NeverSleep");
    ComponentRegistry::Register<LockOrientation>("LockOrientation");
    ComponentRegistry::Register<Rotate>("Rotate");
    ComponentRegistry::Register<RotaryPlatform>("RotaryPlatform");
    ComponentRegistry::Register<ScaleIndicatorScript>("ScaleIndicatorScript");
    ComponentRegistry::Register<TextureAutoScroller>("TextureAutoScroller");
    ComponentRegistry::Register<MoveTextureScript>("MoveTextureScript");
    ComponentRegistry::Register<ChangeMaterialABtest>("ChangeMaterialABtest");
}
