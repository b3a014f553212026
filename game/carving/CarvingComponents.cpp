/*
 * Binds each carving component type to a string key in the engine's component registry, in one
 * pass that keeps no state of its own. Register is a template instantiated here with each type, so
 * the headers above must bring in the types themselves. The course record types are registered in
 * the same pass, just ahead of the component that refers to them.
 */
#include "game/carving/CarvingComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiImage.h"
#include "game/core/Levels/LevelRecords.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/BoxingGlove.h"
#include "game/carving/ChiselColliderScript.h"
#include "game/carving/CircleScript.h"
#include "game/carving/ChiselLivesManager.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/CutParticlesScript.h"
#include "game/carving/DugWaveScript.h"
#include "game/carving/Extremity.h"
#include "game/carving/FeverEffectScript.h"
#include "game/carving/FeverScript.h"
#include "game/carving/GameplayManager.h"
#include "game/carving/SectionMarkerScript.h"
#include "game/carving/SectionStraight.h"
#include "game/carving/SectionTurningLog.h"
#include "game/carving/ShavingPhysicsAids.h"
#include "game/carving/SpiralColliderTemp.h"
#include "game/carving/SpiralMesh.h"
#include "game/carving/WoodmanCharacterController.h"
#include "game/carving/SkinController.h"
#include "game/carving/SpeedParticles.h"
#include "game/carving/SpeedWaveScript.h"
#include "game/carving/SpiralScrit.h"
#include "game/carving/TurningLogTextureTiling.h"
#include "game/carving/WoodMeshScript.h"

// A lookup by one of these names can only succeed once this has run, so it belongs to start-up,
// ahead of any content that names a carving component.
void RegisterCarvingComponents() {
    using engine::ComponentRegistry;
    // The key is an ordinary string that the compiler does not compare with the type, so a
    // misspelt key still builds. A new component needs its header above and a line here.
    ComponentRegistry::Register<SectionStraight>("SectionStraight");
    ComponentRegistry::Register<DugWaveScript>("DugWaveScript");
    ComponentRegistry::Register<Extremity>("Extremity");
    ComponentRegistry::Register<SectionMarkerScript>("SectionMarkerScript");
    ComponentRegistry::Register<SpiralMesh>("SpiralMesh");
    ComponentRegistry::Register<SpiralScrit>("SpiralScrit");
    ComponentRegistry::Register<SpiralColliderTemp>("SpiralColliderTemp");
    ComponentRegistry::Register<WoodMeshScript>("WoodMeshScript");
    ComponentRegistry::Register<ChiselScript>("ChiselScript");
    ComponentRegistry::Register<GameplayManager>("GameplayManager");
    ComponentRegistry::Register<ChiselColliderScript>("ChiselColliderScript");
    ComponentRegistry::Register<ChiselLivesManager>("ChiselLivesManager");
    ComponentRegistry::Register<CutParticlesScript>("CutParticlesScript");
    ComponentRegistry::Register<SkinController>("SkinController");
    ComponentRegistry::Register<WoodmanCharacterController>("WoodmanCharacterController");
    // No include above carries this type's name; it comes in through another header, so removing
    // an include that looks unused can break this line.
    ComponentRegistry::Register<Skin>("Skin");
    ComponentRegistry::Register<SectionTurningLog>("SectionTurningLog");
    ComponentRegistry::Register<TurningLogTextureTiling>("TurningLogTextureTiling");
    // This and the three registrations after it also have no header of their own name in the list
    // above.
    ComponentRegistry::Register<Floater>("Floater");
    ComponentRegistry::Register<ForceAreaEffector>("ForceAreaEffector");
    ComponentRegistry::Register<MoveSpiralOutOfTheWay>("MoveSpiralOutOfTheWay");
    ComponentRegistry::Register<MoveCameraBack>("MoveCameraBack");
    ComponentRegistry::Register<CircleScript>("CircleScript");
    ComponentRegistry::Register<CircleExplosionScript>("CircleExplosionScript");
    ComponentRegistry::Register<FeverEffectScript>("FeverEffectScript");
    ComponentRegistry::Register<SpeedParticles>("SpeedParticles");
    ComponentRegistry::Register<SpeedWaveScript>("SpeedWaveScript");
    // The glove names its course by a premade level record.
    RegisterLevelRecordTypes();
    // BoxingGlove::Visit hands the visitor a shared PremadeLevel, so keep the record types
    // registered before this line.
    ComponentRegistry::Register<BoxingGlove>("BoxingGlove");
    ComponentRegistry::Register<FeverScript>("FeverScript");
}
