/*
 * Lays a row of pooled background tiles along z and recycles them as the camera passes. Entering
 * IDLE drives the cycle: the old row is cleared, the zone for the coming level is worked out, the
 * tile pool of a zone left behind is released and a new row is built. A repeating check then frees
 * the oldest tile, appends one at the far end with a drifting prop, and frees the oldest prop.
 * Init must run first, since the zone indices point into the working copy it fills. The row
 * remembers its own zone, because the current zone can change while old tiles are still in place.
 */
#include "game/course/BackgroundLoop.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Camera/CameraScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Score/Constant.h"
#include "game/foundation/Pool/PoolManager.h"
#include "game/foundation/Prefs/BinaryPrefs.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <typeindex>

using OstrelPackages::Tool::PoolManager;

namespace {

constexpr std::string_view c_UnlockIndexKey = "Unlock_Index";
const engine::Vector3 c_FirstTilePosition{-10.0f, -0.75f, -10.0f};
constexpr float c_PropsHeight = -0.75f;
constexpr float c_PropsScaleMin = 0.1f, c_PropsScaleMax = 0.5f;
constexpr float c_PropsSpeedMin = 2.0f, c_PropsSpeedMax = 3.5f;

// The LoopTile as the template holds it, read without making a copy.
const LoopTile* TilePrototype(const engine::Template* tile) {
    // Only the root node is searched, and the type must match exactly: a LoopTile on a child or a
    // class derived from it is not found, and the zone then counts as having no tile.
    if (!tile || tile->Nodes().empty()) return nullptr;
    const std::type_index type = typeid(LoopTile);
    for (const engine::Template::ComponentEntry& entry : tile->Nodes().front().Components)
        if (entry.Type && entry.Type->Type == type) return dynamic_cast<const LoopTile*>(entry.Prototype.get());
    return nullptr;
}

// Shows the first ceil(p × n) of the decorations and hides the rest.
void ShowShare(const std::vector<engine::Handle<engine::Object>>& decorations, float share) {
    // A level with nothing to dig makes the share NaN or infinite. Both count as 0 here, since
    // clamp lets NaN through and converting it to size_t is undefined.
    const float p = std::clamp(std::isfinite(share) ? share : 0.0f, 0.0f, 1.0f);
    // Rounding up means any share above zero shows at least one decoration: 5 decorations at 0.41
    // give 2.05, so 3 are shown.
    const size_t shown = static_cast<size_t>(std::ceil(p * static_cast<float>(decorations.size())));
    for (size_t i = 0; i < decorations.size(); ++i)
        if (engine::Object* decoration = decorations[i].Get()) decoration->SetActive(i < shown);
}

}  // namespace

// ---- Props and tiles ----------------------------------------------------------------------------------------

float PropsSpawnArea::WidthMin() const {
    // The area's position is its middle and its x scale its full width: at x -13 with scale 10,
    // props land between -18 and -8. The scale is local, so a scaled parent does not widen the
    // range.
    const engine::Transform& at = GetTransform();
    return at.Position().x - at.LocalScale().x / 2.0f;
}

float PropsSpawnArea::WidthMax() const {
    const engine::Transform& at = GetTransform();
    return at.Position().x + at.LocalScale().x / 2.0f;
}

void Props::Update() {
    engine::Transform& at = GetTransform();
    at.SetPosition(at.Position() + engine::Vector3(0.0f, 0.0f, Speed * engine::Time::DeltaTime()));
}

void LoopTile::Awake() { m_PropsSpawnArea = GetComponentInChildren<PropsSpawnArea>(true); }

engine::Vector3 LoopTile::TileCenter() const { return GetTransform().Position() + m_CenterOffset; }

// Half of each length is the distance between the centres of two touching tiles: lengths 20 and 30
// give 25.
float LoopTile::GetZDistanceFrom(const LoopTile& other) const { return (m_TileSize.z + other.m_TileSize.z) / 2.0f; }

bool LoopTile::GetRandomBackgroundProp(std::shared_ptr<engine::Template>& prop) const {
    if (m_PropsTemplate.empty()) return false;
    prop = m_PropsTemplate[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(m_PropsTemplate.size())))];
    return true;
}

void LoopTile::Init() {
    // The decorations show the share of the level's target dug, in percent.
    LevelManagerScript* levels = LevelManagerScript::Instance();
    // Runs when a tile is placed and progress is active, so a tile recycled mid-level shows the
    // share dug by then, while those already standing keep theirs.
    SetLevelBackgroundProgressTo(levels ? 100.0f * levels->LenghtRecovered() / levels->GetLenghtToDig() : 0.0f);
    SetZoningBackgroundLevelTo();
}

void LoopTile::SetLevelBackgroundProgressTo(float _Percent) { ShowShare(m_LevelProgress, _Percent / 100.0f); }

void LoopTile::SetZoningBackgroundLevelTo() {
    const BackgroundLoop* background = BackgroundLoop::Instance();
    const int progress = background ? background->ZoningProgress() : 0;
    // The progress runs from 0 to 4 over a maximum of 5: at 3 with 4 decorations, 0.6 × 4 = 2.4,
    // so 3 are shown.
    ShowShare(m_ZoningProgress, static_cast<float>(progress) / static_cast<float>(BackgroundLoop::ZoningMaxProgress()));
}

// ---- The zones ----------------------------------------------------------------------------------------------

void BackgroundLoop::AwakeSpecific() {
    m_LoopTiles.reserve(c_TileCount + 1);
    m_LoopProps.reserve(c_PropsKept);
    engine::RenderSettings& render = engine::RenderSettings::Current();
    render.Fog = true;
    render.FogStartDistance = c_FogStart;
    render.FogEndDistance = c_FogEnd;
}

void BackgroundLoop::OnEnable() { GameStateManager::OnGameStateChanged.Add<&BackgroundLoop::OnGameStateChanged>(this); }

void BackgroundLoop::OnDisable() {
    GameStateManager::OnGameStateChanged.Remove<&BackgroundLoop::OnGameStateChanged>(this);
}

void BackgroundLoop::Init() {
    m_ZoningDatasCopy.clear();
    m_HasTile.clear();
    m_PropsPools.clear();
    // With no current zone, the next CurrentZone or DefineZoningLevel counts as a first
    // definition: it leaves no zone behind and raises no zone change.
    m_CurrentZone = m_PreviousZone = -1;
    std::set<std::string, std::less<>> names;
    for (const ZoningData& zone : m_ZoningDatas) {
        // The name keys the zone's pools: a second zone of that name would share and release the first's.
        if (!names.insert(zone.m_ZoneName).second) {
            engine::Log::Error("Two background zones are named '{}': the second is left out", zone.m_ZoneName);
            continue;
        }
        const bool hasTile = TilePrototype(zone.m_Tile.get()) != nullptr;
        if (!hasTile)
            engine::Log::Error("The background zone '{}' has {}: it shows no background", zone.m_ZoneName,
                               zone.m_Tile ? "a tile without a LoopTile on its root" : "no tile");
        // The three lists grow together, after the duplicate check, so one zone index is valid in
        // all of them. A zone without a usable tile keeps its place, so the level rule still
        // counts it.
        m_ZoningDatasCopy.push_back(zone);
        m_HasTile.push_back(hasTile);
        m_PropsPools.push_back(zone.m_ZoneName + "_Props");
    }
    if (m_ZoningDatasCopy.empty()) engine::Log::Error("There are no background zones: no background is shown");
}

int BackgroundLoop::ZoneIndexOf(int level) const {
    const int zones = static_cast<int>(m_ZoningDatasCopy.size());
    if (zones == 0) return -1;
    if (ABTestLoader::Currency().UseGradualUnlocks) {
        // The ladder ignores the level and moves on one zone every two unlocks: 0 and 1 give zone
        // 0, 2 and 3 give zone 1. A negative stored value is raised to 0, as the remainder would
        // otherwise be a negative index.
        const int unlockIndex = std::max(0, OstrelPackages::Tech::BinaryPrefs::GetInt(c_UnlockIndexKey, 0));
        return (unlockIndex / 2) % zones;
    }
    const int a = std::max(0, level - 1);
    // With 3 zones, levels 1 to 5 give zone 0, level 6 gives zone 1, and level 16 gives 15 / 5 =
    // 3, which wraps to zone 0.
    return (a / c_ZoningMaxProgress) % zones;
}

const ZoningData* BackgroundLoop::ZoneOfLevel(int level) const {
    const int index = ZoneIndexOf(level);
    return index < 0 ? nullptr : &m_ZoningDatasCopy[static_cast<size_t>(index)];
}

const ZoningData* BackgroundLoop::CurrentZone() {
    // The first call is more than a lookup: it prepares pools and sends the tracking event.
    if (m_CurrentZone < 0) return DefineZoningLevel();
    return &m_ZoningDatasCopy[static_cast<size_t>(m_CurrentZone)];
}

const ZoningData* BackgroundLoop::NextZone() {
    // Called also for its effect: it makes sure m_CurrentZone is set before it is used below. With
    // 4 zones and the last current, (3 + 1) % 4 leads back to 0.
    if (!CurrentZone()) return nullptr;
    return &m_ZoningDatasCopy[static_cast<size_t>(m_CurrentZone + 1) % m_ZoningDatasCopy.size()];
}

const ZoningData* BackgroundLoop::DefineZoningLevel() {
    const int zones = static_cast<int>(m_ZoningDatasCopy.size());
    if (zones == 0) return nullptr;
    const int a = std::max(0, LevelManagerScript::CurrentIndex() - 1);
    const int index = ZoneIndexOf(a + 1);
    if (ABTestLoader::Currency().UseGradualUnlocks) engine::Log::Error("Zone is using {}", index);
    // Set before the early return below, because the progress moves with every level even while
    // the zone stays the same.
    m_ZoningProgress = a % c_ZoningMaxProgress;
    const int old = m_CurrentZone;
    m_CurrentZone = index;
    const ZoningData& zone = m_ZoningDatasCopy[static_cast<size_t>(index)];
    if (old == index) return &zone;

    // Only noted here, not released: tiles of the old zone may still be standing until the next
    // IDLE clears them.
    if (old >= 0) m_PreviousZone = old;
    PreparePools(index);
    EventProperties properties = EventProperties::object();
    // A first definition only sends the event without properties. Later changes raise
    // OnZoningChanged during the first round alone: with 4 zones, while a is below 20.
    if (old >= 0) {
        if (a >= c_ZoningMaxProgress * zones) {
            properties["Zoning | id reached many time"] = zone.m_ZoneName;
        } else {
            OnZoningChanged.Raise(zone);
            properties["Zoning | id reached total"] = zone.m_ZoneName;
            properties["Zoning | id reached first time"] = zone.m_ZoneName;
        }
    }
    static const std::vector<AnalyticsProvider> providers{AnalyticsProvider::OstrelAnalytics};
    OstrelVeyra::TrackCustomEvent("Zoning", properties, OstrelVeyra::c_CustomEventType, providers);
    return &zone;
}

std::shared_ptr<engine::Template> BackgroundLoop::TrunkOf(const ZoningData& zone) const {
    const LoopTile* tile = TilePrototype(zone.m_Tile.get());
    return tile ? tile->m_BasicTrunkTemplate : nullptr;
}

PoolManager* BackgroundLoop::Pools() const {
    if (PoolManager* pools = m_PoolManager.Get()) return pools;
    return PoolManager::Instance();
}

engine::Transform* BackgroundLoop::CameraTransform() {
    // The main camera is looked up once and then kept in m_Camera. If that object is destroyed the
    // handle yields null and the lookup runs again.
    if (engine::Object* camera = m_Camera.Get()) return &camera->GetTransform();
    engine::Transform* main = CameraScript::MainCameraTransform();
    if (main) m_Camera = &main->GetObject();
    return main;
}

void BackgroundLoop::PreparePools(int index) {
    PoolManager* pools = Pools();
    const ZoningData& zone = m_ZoningDatasCopy[static_cast<size_t>(index)];
    const LoopTile* tile = TilePrototype(zone.m_Tile.get());
    if (!pools || !tile) return;
    pools->CreatePool(zone.m_ZoneName, zone.m_Tile, c_TileCopies, false);
    std::shared_ptr<engine::Template> prop;
    if (!tile->GetRandomBackgroundProp(prop)) return;
    const std::string& propsPool = m_PropsPools[static_cast<size_t>(index)];
    // The pool is created from one random prop template; the copies added below are picked anew
    // each time, so the pool holds a mix.
    pools->CreatePool(propsPool, prop, 1, false);
    const auto addProp = [&] {
        tile->GetRandomBackgroundProp(prop);
        if (!prop) return;
        if (engine::Object* copy = engine::Instantiate(prop, &pools->GetTransform())) {
            // Hidden before it enters the pool, so a spare copy is neither seen nor drifting.
            copy->SetActive(false);
            pools->FreeInstance(propsPool, copy);
        }
    };
    for (int i = 0; i < 3; ++i) addProp();
    // As many free as the row can have out at once, so that the pool makes none mid-level; the level's draws
    // go on as if these had not been picked.
    const engine::Rng saved = engine::Random::Shared();
    // The bound on i also ends the top-up when picks are empty entries and the free count never
    // rises.
    const PoolManager::Pool* pool = pools->GetPool(propsPool);
    for (int i = 0; pool && i < c_PropsKept && pool->FreeCount() < static_cast<size_t>(c_PropsKept); ++i) addProp();
    engine::Random::Shared() = saved;
    pools->ReserveRoom(propsPool, static_cast<size_t>(2 * c_PropsKept));
}

// ---- The row of tiles ---------------------------------------------------------------------------------------

void BackgroundLoop::OnGameStateChanged(GameState state) {
    // Set for every state, before the return below: in other states the repeating check keeps
    // firing but recycles nothing.
    m_IsChecking = state == GameState::IDLE || state == GameState::PLAY || state == GameState::FINISH;
    if (state != GameState::IDLE) return;
    m_IsProgressActive = OstrelVeyra::GetPlayerCohort() == Constant::AB::c_BackgroundProgress;
    // The order matters: tiles must be back in their pool before that pool is released, and the
    // new zone must be known before the row is built. The cohort is read earlier because placing a
    // tile depends on it.
    ClearBackground();
    DefineZoningLevel();
    // The zone left at the last change (found now or earlier, at WIN) gives back its tile copies: none of them
    // is in place any more.
    if (m_PreviousZone >= 0) {
        if (PoolManager* pools = Pools(); pools && m_PreviousZone != m_CurrentZone)
            pools->ReleasePool(m_ZoningDatasCopy[static_cast<size_t>(m_PreviousZone)].m_ZoneName);
        m_PreviousZone = -1;
    }
    BuildBackground();
}

void BackgroundLoop::ClearBackground() {
    PoolManager* pools = Pools();
    // The tiles go back to the pool of the zone that laid them, which may no longer be the current one.
    if (pools && m_RowZone >= 0) {
        const std::string& name = m_ZoningDatasCopy[static_cast<size_t>(m_RowZone)].m_ZoneName;
        for (const engine::Handle<LoopTile>& tile : m_LoopTiles)
            if (LoopTile* placed = tile.Get()) pools->FreeInstance(name, &placed->GetObject());
    }
    // Destroyed props are dead to their pool's handles at once, so it never hands one out again.
    for (const engine::Handle<Props>& prop : m_LoopProps)
        if (Props* drifting = prop.Get()) GetWorld().Destroy(&drifting->GetObject());
    m_LoopTiles.clear();
    m_LoopProps.clear();
    m_RowZone = -1;
    // Building a row starts a new repeating check, so the old one is stopped here; otherwise two
    // would run and recycle twice as fast.
    if (m_Check) {
        StopRoutine(m_Check);
        m_Check = {};
    }
}

void BackgroundLoop::BuildBackground() {
    if (!m_WithBackground || m_CurrentZone < 0 || !m_HasTile[static_cast<size_t>(m_CurrentZone)]) return;
    // Reset before any tile is placed, since a tile's decorations read this length as it is laid.
    if (LevelManagerScript* levels = LevelManagerScript::Instance()) levels->SetLenghtRecovered(0.0f);
    PreparePools(m_CurrentZone);
    // Must be set before PlaceTile, which takes the pool's name from it.
    m_RowZone = m_CurrentZone;
    // The first tile is placed directly and so gets no prop. With length 20 and equal offsets, the
    // row's tiles stand at z -10, 10, 30, 50, 70 and 90.
    if (!PlaceTile(c_FirstTilePosition)) return;
    for (int i = 1; i < c_TileCount; ++i) {
        const LoopTile* last = m_LoopTiles.back().Get();
        if (!last) break;
        PlaceTileAfter(*last);
    }
    m_Check = InvokeRepeating([this] { CheckOutOfSight(); }, c_CheckInterval, c_CheckInterval);
}

LoopTile* BackgroundLoop::PlaceTile(const engine::Vector3& at) {
    PoolManager* pools = Pools();
    if (!pools || m_RowZone < 0) return nullptr;
    const std::string& name = m_ZoningDatasCopy[static_cast<size_t>(m_RowZone)].m_ZoneName;
    engine::Object* copy = pools->GetInstance(name);
    if (!copy) return nullptr;
    LoopTile* tile = copy->GetComponent<LoopTile>();
    if (!tile) {
        pools->FreeInstance(name, copy);
        return nullptr;
    }
    copy->GetTransform().SetPosition(at);
    // Only a tile that was really placed joins the row, so after a failure the last tile stays the
    // one to build on.
    m_LoopTiles.emplace_back(tile);
    if (m_IsProgressActive) tile->Init();
    return tile;
}

void BackgroundLoop::PlaceTileAfter(const LoopTile& last) {
    // Placed at the origin first, because the final position depends on the new tile's own length
    // and offset.
    LoopTile* tile = PlaceTile(engine::Vector3(0.0f));
    if (!tile) return;
    // With equal offsets they cancel out: after a tile at z 30, with both 20 long, the new one
    // goes to 30 + 20 = 50.
    const engine::Vector3 at = last.TileCenter() + engine::Vector3(0.0f, 0.0f, last.GetZDistanceFrom(*tile)) -
                               (last.m_CenterOffset + tile->m_CenterOffset) / 2.0f;
    tile->GetTransform().SetPosition(at);
    // Comes after the move, as the prop's place is taken from the tile's final position and its
    // spawn area.
    SpawnProp(*tile);
}

void BackgroundLoop::SpawnProp(const LoopTile& tile) {
    PoolManager* pools = Pools();
    if (!pools || m_RowZone < 0) return;
    const std::string& propsPool = m_PropsPools[static_cast<size_t>(m_RowZone)];
    if (!pools->PoolExists(propsPool)) return;
    engine::Object* copy = pools->GetInstance(propsPool);
    Props* prop = copy ? copy->GetComponent<Props>() : nullptr;
    if (!prop) {
        if (copy) pools->FreeInstance(propsPool, copy);
        return;
    }
    const PropsSpawnArea* area = tile.m_PropsSpawnArea.Get();
    const float minX = area ? area->WidthMin() : c_DefaultPropsMin;
    const float maxX = area ? area->WidthMax() : c_DefaultPropsMax;
    const float halfLength = tile.m_TileSize.z / 2.0f;
    engine::Transform& at = copy->GetTransform();
    // The prop may land anywhere along the tile: with the centre at z 50 and length 20, between 40
    // and 60.
    at.SetPosition(engine::Vector3(engine::Random::Range(minX, maxX), c_PropsHeight,
                                   tile.TileCenter().z + engine::Random::Range(-halfLength, halfLength)));
    at.SetLocalScale(engine::Vector3(engine::Random::Range(c_PropsScaleMin, c_PropsScaleMax)));
    prop->Speed = engine::Random::Range(c_PropsSpeedMin, c_PropsSpeedMax);
    m_LoopProps.emplace_back(prop);
}

void BackgroundLoop::CheckOutOfSight() {
    if (!m_WithBackground || !m_IsChecking || m_RowZone < 0) return;
    const engine::Transform* camera = CameraTransform();
    PoolManager* pools = Pools();
    if (!camera || !pools) return;
    const float cameraZ = camera->Position().z;
    const ZoningData& zone = m_ZoningDatasCopy[static_cast<size_t>(m_RowZone)];

    // Tiles destroyed elsewhere are dropped first, so the front and back handles used below are
    // never null.
    std::erase_if(m_LoopTiles, [](const engine::Handle<LoopTile>& tile) { return !tile.Get(); });
    if (!m_LoopTiles.empty()) {
        LoopTile* first = m_LoopTiles.front().Get();
        // The tile goes once the camera is past its far edge, measured from its position without
        // the centre offset: at z -10 with length 20, beyond z 0.
        if (cameraZ > first->GetTransform().Position().z + first->m_TileSize.z / 2.0f) {
            // Freed before the replacement is requested, so the pool can hand the same copy out
            // again at the far end.
            pools->FreeInstance(zone.m_ZoneName, &first->GetObject());
            m_LoopTiles.erase(m_LoopTiles.begin());
            if (!m_LoopTiles.empty()) PlaceTileAfter(*m_LoopTiles.back().Get());
        }
    }
    std::erase_if(m_LoopProps, [](const engine::Handle<Props>& prop) { return !prop.Get(); });
    if (!m_LoopProps.empty()) {
        Props* first = m_LoopProps.front().Get();
        // Only the oldest prop is looked at. Speeds differ, so a younger one already behind the
        // camera waits until those before it are gone.
        if (cameraZ > first->GetTransform().Position().z + c_PropBehindCamera) {
            pools->FreeInstance(m_PropsPools[static_cast<size_t>(m_RowZone)], &first->GetObject());
            m_LoopProps.erase(m_LoopProps.begin());
        }
    }
}
