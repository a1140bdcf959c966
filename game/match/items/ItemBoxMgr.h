#pragma once
// The item boxes of a networked match: in PVP and death matches the server puts one pin box on the
// lane for each turn. The server's two messages (the box's bonus points, then its placement index)
// are stored; once the lane has also prepared the turn (SpawnItemBoxPVP) the box is placed from the
// index's digits and dropped. The class-wide state tells the rest of the match what the current box
// holds and whether the local ball took it this roll.
//
// Placement from an index (SpawnItemBox): hundreds part h = index / 100 (so 1234 gives 12), tens t,
// units u; x = lerp(min.x, max.x, h / 9), z = lerp(min.z, max.z, t / 9), height 0, yaw =
// lerp(-m_fRotMax, m_fRotMax, u / 9), every fraction clamped to 0..1; index 0 puts the box at
// m_vPosMin itself (its height too) with yaw -m_fRotMax. Positions are in the manager's space.
//
// A component under the lane, registered in the shared-object registry as "ItemBoxMgr" while it
// lives. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace zorvo
{
class SceneObject;
class ItemBoxCtrl;

class ItemBoxMgr : public Component
{
    ZORVO_CLASS(ItemBoxMgr, Component)

public:
    static constexpr const char* kRegistryKey = "ItemBoxMgr"; // looked up by name: keep as written
    // Object templates (looked up by name: keep as written).
    static constexpr const char* kTemplatePath = "010.prefabs/060.item/ItemBoxMgr";
    static constexpr const char* kBoxTemplatePath = "010.prefabs/060.item/ItemBox";

    // Class-wide box state; it outlives the lane (the game start clears the two flags).
    static inline uint32_t BonusPoint = 0;     // the current box's bonus
    static inline std::string ItemType = "SC"; // the current box's item-type code
    static inline bool PinBoxGet = false;      // the local ball took a pin-bonus box this roll
    static inline bool PinBonusExist = false;  // a pin bonus was scored this frame

    std::string m_strTemplateItemBox = kBoxTemplatePath; // the box template
    std::vector<Handle<ItemBoxCtrl>> m_listItemBox;      // the pooled boxes
    int m_iSpawnAmount = 1;
    glm::vec3 m_vPosMin{-0.38f, 0.0f, 9.0f}; // corners of the placement area (lane metres)
    glm::vec3 m_vPosMax{0.38f, 0.0f, 14.5f};
    float m_fRotMax = 20.0f; // degrees
    int m_iItemBoxIndex = -1;
    bool m_bNetReceived = false;
    bool m_bTurnReady = false;

    // The manager with its boxes' template, under parent (the lane root), not yet initialised.
    static ItemBoxMgr* Make(SceneObject* parent);

    // Empties the pool, makes m_iSpawnAmount hidden boxes under the manager, clears both waits.
    void Initialize();
    // A PVP turn is prepared / its roll ended.
    void SpawnItemBoxPVP() { m_bTurnReady = true; }
    void ResetTurnReadyState() { m_bTurnReady = false; }
    // Hides every shown box (the end of a turn).
    void ReleaseBox();
    // Hides all boxes, then places and drops every hidden one for the index.
    void SpawnItemBox(uint32_t iIndex);
    // Unused placements: a uniform random point of the area, and a given point.
    void SpawnItemBoxRandom();
    void SpawnItemBoxAt(const glm::vec3& position);
    // Where and how turned a box of this index stands (position in the manager's space, yaw in
    // degrees).
    glm::vec3 PlacementPosition(uint32_t iIndex) const;
    float PlacementYaw(uint32_t iIndex) const;

    // For the pin-box tool tips: how many boxes are shown, and the first one's object (or null).
    int GetActivatePinBoxCount() const;
    SceneObject* GetActivatePinBox() const;

    // ---- bus (looked up by name: keep as written) ---------------------------------------------
    void EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_SCORE(uint32_t iBonusPoint);
    void EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_INDEX(uint32_t slot, uint32_t uiIndex,
                                                  const std::string& strType);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine RoutineWaitSpawn();
    void Place(const glm::vec3& position, float yaw);

    RoutineHandle m_waitRoutine;
};
} // namespace zorvo
