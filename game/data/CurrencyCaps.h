#pragma once
// The caps the reward screens apply when they add currencies or ball cards to the client copy
// locally (the server's next profile answer overwrites them anyway). The data model itself never
// clamps. Each function changes nothing and returns false when the cap would be passed.

#include "game/data/DataEnums.h"
#include "game/data/ZorvoProfile.h"

#include <cstdint>

namespace zorvo
{
// Adds coins when the sum stays at or below MyGlobals::MaxCoin (9 999 999 999). Negative amounts
// are refused.
bool TryAddCoin(netdata::Profile& profile, int64_t amount);
// Adds gold when the sum stays at or below MyGlobals::MaxGold (50 000 000).
bool TryAddGold(netdata::Profile& profile, int64_t amount);
// Whether coins after a change would pass MyGlobals::MaxCoin (the RETENTION_EXCEEDED notice).
bool WouldExceedMaxCoin(int64_t current, int64_t amount);
// Adds ball cards while the new total stays at most MyGlobals::MaxCard and the ball is below its
// class's highest level; a ball not owned is added at level 1.
bool TryAddBallCards(netdata::InventoryBowl& inventory, int iBowlID, uint32_t cards, eBALL_CLASS ballClass);
// The class's highest level is reached (BLUE above 9, YELLOW above 7, PINK above 6).
bool IsMaxLevel(eBALL_CLASS ballClass, int level);
} // namespace zorvo
