#pragma once
// The looping background zones. Each zone is a named tile template; behind the course a row of six tiles of the
// current zone is kept ahead of the camera, each new tile spawning one prop that drifts forward on its own. The
// zone changes every five levels (wrapping round the list), or follows the gradual-unlock ladder when the remote
// currency record turns it on. Tiles and props come from pools named after the zone ("<zone>" and
// "<zone>_Props"); the tile pool of a zone left behind is released at the next IDLE.
//
//     background->Init();                                  // the working copy of the zones, checked
//     const ZoningData* zone = background->CurrentZone();  // defined on first use; null without zones

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Types.h"
#include "game/core/Flow/GameState.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "game/core/Flow/SingletonMB.h"
#include "game/foundation/Pool/PoolManager.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
class Transform;
}  // namespace engine

// Marks where a tile's props may appear: its world x and x scale give the lateral range.
class PropsSpawnArea : public engine::Component {
public:
    float WidthMin() const;
    float WidthMax() const;

    template <class V>
    void Visit(V&) {}
};

// A background prop drifting toward +z.
class Props : public engine::Component {
public:
    float Speed = 2.0f;

    template <class V>
    void Visit(V& v) {
        v.Field("Speed", Speed);
    }

protected:
    void Update() override;
};

// One background tile.
class LoopTile : public engine::Component {
public:
    engine::Vector3 m_TileSize{20.0f, 1.0f, 20.0f};  // z is the length along the course
    engine::Vector3 m_CenterOffset{0.0f};
    std::vector<std::shared_ptr<engine::Template>> m_PropsTemplate;
    engine::Handle<PropsSpawnArea> m_PropsSpawnArea;  // found among the children when created
    std::shared_ptr<engine::Template> m_BasicTrunkTemplate;
    std::vector<engine::Handle<engine::Object>> m_LevelProgress;
    std::vector<engine::Handle<engine::Object>> m_ZoningProgress;

    engine::Vector3 TileCenter() const;
    float GetZDistanceFrom(const LoopTile& other) const;
    // False without prop templates; otherwise one of them, uniformly.
    bool GetRandomBackgroundProp(std::shared_ptr<engine::Template>& prop) const;
    // Decorations as the level's dug share and the progress through the zone.
    void Init();
    // Shows the first ceil(p × n) level decorations, p = clamp01(_Percent / 100).
    void SetLevelBackgroundProgressTo(float _Percent);
    void SetZoningBackgroundLevelTo();

    template <class V>
    void Visit(V& v) {
        v.Field("m_TileSize", m_TileSize);
        v.Field("m_CenterOffset", m_CenterOffset);
        v.Field("m_PropsTemplate", m_PropsTemplate);
        v.Field("m_BasicTrunkTemplate", m_BasicTrunkTemplate);
        v.Field("m_LevelProgress", m_LevelProgress);
        v.Field("m_ZoningProgress", m_ZoningProgress);
    }

protected:
    void Awake() override;
};

struct ZoningData {
    std::string m_ZoneName;                          // also the name of its pools
    std::shared_ptr<engine::Template> m_Tile{};      // a template whose root carries a LoopTile
    std::shared_ptr<engine::Sprite> m_PreviewImage{};  // shown by the victory screen and the unlock ladder
    std::shared_ptr<engine::Material> m_SkyBox{};    // not used by the game
    engine::Color m_FogColor = engine::Color::White();  // not used by the game

    template <class V>
    void Visit(V& v) {
        v.Field("m_ZoneName", m_ZoneName);
        v.Field("m_Tile", m_Tile);
        v.Field("m_PreviewImage", m_PreviewImage);
        v.Field("m_SkyBox", m_SkyBox);
        v.Field("m_FogColor", m_FogColor);
    }
};

class BackgroundLoop : public SingletonMB<BackgroundLoop> {
public:
    static constexpr int c_ZoningMaxProgress = 5;
    static constexpr float c_FogStart = 100.0f;
    static constexpr float c_FogEnd = 150.0f;
    static constexpr int c_TileCount = 6;
    static constexpr int c_TileCopies = 4;
    // Props a level's row keeps ready: the room its list of drifting props has.
    static constexpr int c_PropsKept = 4 * c_TileCount;
    static constexpr float c_CheckInterval = 1.0f;
    // Where a prop is spawned laterally on a tile without a spawn area.
    static constexpr float c_DefaultPropsMin = -19.0f;
    static constexpr float c_DefaultPropsMax = -8.0f;
    // A prop this far behind the camera is recycled.
    static constexpr float c_PropBehindCamera = 5.0f;

    // ---- Designer values ----
    std::vector<ZoningData> m_ZoningDatas;
    bool m_WithBackground = true;
    // The point that must pass a tile or a prop before it is recycled; the main camera when unset.
    engine::Handle<engine::Object> m_Camera;
    // The scene's pool manager when unset.
    engine::Handle<OstrelPackages::Tool::PoolManager> m_PoolManager;

    // A new zone was reached on the first round of the list.
    engine::Event<const ZoningData&> OnZoningChanged;

    // The working copy of the zones, checked: a duplicate name is dropped, a zone without a usable tile kept
    // without a background, both with an error.
    void Init();
    const std::vector<ZoningData>& ZoningDatas() const { return m_ZoningDatasCopy; }
    static constexpr int ZoningMaxProgress() { return c_ZoningMaxProgress; }

    // The current zone, defined first when there is none yet; null without zones.
    const ZoningData* CurrentZone();
    // The zone after the current one, the first after the last; null without zones.
    const ZoningData* NextZone();
    // The zone the rule gives for a level number (by level or by the ladder), without defining anything.
    const ZoningData* ZoneOfLevel(int level) const;
    // Makes the zone of the level about to be played current; a change prepares its pools and sends "Zoning".
    const ZoningData* DefineZoningLevel();
    // The straight trunk of a zone's tile, null when it has none.
    std::shared_ptr<engine::Template> TrunkOf(const ZoningData& zone) const;

    int ZoningProgress() const { return m_ZoningProgress; }
    int CurrentZoningIndex() const { return m_CurrentZone; }
    bool IsChecking() const { return m_IsChecking; }
    bool IsProgressActive() const { return m_IsProgressActive; }
    const std::vector<engine::Handle<LoopTile>>& LoopTiles() const { return m_LoopTiles; }
    const std::vector<engine::Handle<Props>>& LoopProps() const { return m_LoopProps; }
    // The out-of-sight check the background runs every second: at most one tile and one prop recycled.
    void CheckOutOfSight();

    template <class V>
    void Visit(V& v) {
        v.Field("m_ZoningDatas", m_ZoningDatas);
        v.Field("m_WithBackground", m_WithBackground);
        v.Field("m_Camera", m_Camera);
        v.Field("m_PoolManager", m_PoolManager);
    }

protected:
    void AwakeSpecific() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(GameState state);
    int ZoneIndexOf(int level) const;
    OstrelPackages::Tool::PoolManager* Pools() const;
    engine::Transform* CameraTransform();
    void PreparePools(int index);
    void ClearBackground();
    void BuildBackground();
    LoopTile* PlaceTile(const engine::Vector3& at);
    void PlaceTileAfter(const LoopTile& last);
    void SpawnProp(const LoopTile& tile);

    std::vector<ZoningData> m_ZoningDatasCopy;
    // Parallel to the copy: whether the zone's tile template carries a LoopTile.
    std::vector<bool> m_HasTile;
    // Parallel to the copy: "<zone>_Props", made once so the recycling builds no names.
    std::vector<std::string> m_PropsPools;
    int m_CurrentZone = -1;
    int m_PreviousZone = -1;
    // The zone whose tiles are in place (their pool), -1 when the row is empty.
    int m_RowZone = -1;
    int m_ZoningProgress = 0;
    bool m_IsProgressActive = false;
    bool m_IsChecking = false;
    std::vector<engine::Handle<LoopTile>> m_LoopTiles;
    std::vector<engine::Handle<Props>> m_LoopProps;
    engine::RoutineHandle m_Check;
};
