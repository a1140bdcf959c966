/*
 * Keeps a pool of item boxes and puts them on the lane when a server message and the lane's own
 * readiness have both come in. Initialize fills the pool with hidden boxes, and the index message
 * starts a routine that waits for both flags before it calls SpawnItemBox. Each spawn method hides
 * the shown boxes first and then hands a position and yaw to Place, which touches hidden boxes
 * only. The bonus and item type go into class-wide fields, so they can be read without the manager
 * at hand.
 */
#include "game/match/items/ItemBoxMgr.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/GameRandom.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/match/items/ItemBoxCtrl.h"

#include <algorithm>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ItemBoxMgr,
    ZORVO_HANDLER(EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_SCORE)
    ZORVO_HANDLER(EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_INDEX))
// clang-format on

namespace
{
float Lerp(float a, float b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
} // namespace

ItemBoxMgr* ItemBoxMgr::Make(SceneObject* parent)
{
    return SceneObject::Create("ItemBoxMgr", parent)->AddComponent<ItemBoxMgr>();
}

void ItemBoxMgr::Awake()
{
    WyShareObject::Set(kRegistryKey, this);
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ItemBoxMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    // The key is removed only while it still points at this manager, so a newer one registered
    // under the same key stays registered.
    if (WyShareObject::Get<ItemBoxMgr>(kRegistryKey) == this)
        WyShareObject::Remove(kRegistryKey);
}

void ItemBoxMgr::Initialize()
{
    // A box with a parent object is destroyed through that parent, so no empty holder is left
    // under the manager.
    for (const Handle<ItemBoxCtrl>& box : m_listItemBox)
        if (ItemBoxCtrl* b = box.Get())
            SceneObject::Destroy(b->m_objParent ? b->m_objParent.Get() : &b->GetSceneObject());
    m_listItemBox.clear();
    for (int i = 0; i < m_iSpawnAmount; ++i)
    {
        SceneObject* made = Runtime::Current().Instantiate(m_strTemplateItemBox, &GetSceneObject());
        // The search includes inactive objects, so a template saved hidden still yields its box.
        ItemBoxCtrl* box = made ? made->GetComponentInChildren<ItemBoxCtrl>(true) : nullptr;
        if (box == nullptr)
            box = ItemBoxCtrl::Make(&GetSceneObject()); // no template registered: the built-in box
        SceneObject* holder = box->m_objParent ? box->m_objParent.Get() : &box->GetSceneObject();
        holder->SetActive(false);
        m_listItemBox.emplace_back(box);
    }
    m_bNetReceived = false;
    m_bTurnReady = false;
}

void ItemBoxMgr::ReleaseBox()
{
    for (const Handle<ItemBoxCtrl>& box : m_listItemBox)
        if (ItemBoxCtrl* b = box.Get(); b && b->m_objParent)
            b->m_objParent->SetActive(false);
}

glm::vec3 ItemBoxMgr::PlacementPosition(uint32_t iIndex) const
{
    // Index 0 is a case of its own because it keeps the height of m_vPosMin, where other indices
    // get height 0.
    if (iIndex == 0)
        return m_vPosMin;
    // With the default corners, index 457 gives h = 4 and t = 5, so x = -0.38 + 0.76 * 4/9 =
    // -0.042 and z = 9 + 5.5 * 5/9 = 12.06.
    const float h = static_cast<float>(iIndex / 100), t = static_cast<float>(iIndex / 10 % 10);
    return {Lerp(m_vPosMin.x, m_vPosMax.x, h / 9.0f), 0.0f, Lerp(m_vPosMin.z, m_vPosMax.z, t / 9.0f)};
}

float ItemBoxMgr::PlacementYaw(uint32_t iIndex) const
{
    return Lerp(-m_fRotMax, m_fRotMax, static_cast<float>(iIndex % 10) / 9.0f);
}

void ItemBoxMgr::Place(const glm::vec3& position, float yaw)
{
    for (const Handle<ItemBoxCtrl>& box : m_listItemBox)
    {
        ItemBoxCtrl* b = box.Get();
        SceneObject* holder = b && b->m_objParent ? b->m_objParent.Get() : nullptr;
        // A shown box is left where it stands, which is why the callers run ReleaseBox first.
        if (b == nullptr || holder == nullptr || holder->ActiveSelf())
            continue;
        b->GetTransform().SetLocalEulerAngles({-90.0f, yaw, 0.0f});
        b->GetTransform().SetLocalPosition(position);
        // The holder is shown before DropBox so that the drop starts on an active object.
        holder->SetActive(true);
        b->DropBox();
    }
}

void ItemBoxMgr::SpawnItemBox(uint32_t iIndex)
{
    ReleaseBox();
    Place(PlacementPosition(iIndex), PlacementYaw(iIndex));
}

void ItemBoxMgr::SpawnItemBoxRandom()
{
    ReleaseBox();
    auto& random = platform::GameRandom::Engine();
    // The bounds are sorted because uniform_real_distribution needs the lower one first, and the
    // corners can be set in either order.
    const auto between = [&random](float a, float b)
    { return std::uniform_real_distribution<float>(std::min(a, b), std::max(a, b))(random); };
    Place({between(m_vPosMin.x, m_vPosMax.x), between(m_vPosMin.y, m_vPosMax.y),
           between(m_vPosMin.z, m_vPosMax.z)},
          between(-m_fRotMax, m_fRotMax));
}

void ItemBoxMgr::SpawnItemBoxAt(const glm::vec3& position)
{
    ReleaseBox();
    Place(position, 0.0f);
}

int ItemBoxMgr::GetActivatePinBoxCount() const
{
    return static_cast<int>(std::count_if(m_listItemBox.begin(), m_listItemBox.end(),
                                          [](const Handle<ItemBoxCtrl>& b)
                                          { return b && b->GetSceneObject().ActiveInHierarchy(); }));
}

SceneObject* ItemBoxMgr::GetActivatePinBox() const
{
    for (const Handle<ItemBoxCtrl>& box : m_listItemBox)
        if (ItemBoxCtrl* b = box.Get(); b && b->GetSceneObject().ActiveInHierarchy())
            return &b->GetSceneObject();
    return nullptr;
}

void ItemBoxMgr::EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_SCORE(uint32_t iBonusPoint)
{
    BonusPoint = iBonusPoint;
}

void ItemBoxMgr::EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_INDEX(uint32_t /*slot*/, uint32_t uiIndex,
                                                          const std::string& strType)
{
    // Capped at the largest int, so the stored index stays non-negative and casts back to the same
    // value in RoutineWaitSpawn.
    m_iItemBoxIndex = static_cast<int>(std::min<uint32_t>(uiIndex, 0x7fffffff));
    m_bNetReceived = true;
    ItemType = strType;
    // A second index before the spawn replaces the first wait, so one box drop follows, at the
    // newest index.
    StopRoutine(m_waitRoutine);
    m_waitRoutine = StartRoutine(RoutineWaitSpawn(), "RoutineWaitSpawn");
}

Routine ItemBoxMgr::RoutineWaitSpawn()
{
    // The two flags may be set in either order.
    while (!(m_bNetReceived && m_bTurnReady))
        co_await NextTick{};
    // Both flags are used up here, so the next box needs a new message and a new prepared turn.
    m_bNetReceived = false;
    m_bTurnReady = false;
    SpawnItemBox(static_cast<uint32_t>(m_iItemBoxIndex));
}
} // namespace zorvo
