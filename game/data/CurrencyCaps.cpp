/*
 * Adds coins, gold and ball cards only after testing the result against a cap, leaving the data
 * untouched on refusal. Coins and gold share one test of the room left; cards also depend on the
 * ball's level.
 */
#include "game/data/CurrencyCaps.h"

#include "game/core/MyGlobals.h"

namespace zorvo
{
namespace
{
// amount is checked against the room left, so the sum itself can never overflow.
bool FitsUnder(int64_t current, int64_t amount, int64_t cap)
{
    // With a cap of 100 and 90 held, the room is 10: 10 fits and 11 doesn't. A balance already
    // above the cap refuses even 0.
    return amount >= 0 && current <= cap && amount <= cap - current;
}
} // namespace

bool TryAddCoin(netdata::Profile& profile, int64_t amount)
{
    if (!FitsUnder(profile.coin(), amount, MyGlobals::MaxCoin))
        return false;
    profile.coin(profile.coin() + amount);
    return true;
}

bool TryAddGold(netdata::Profile& profile, int64_t amount)
{
    if (!FitsUnder(profile.gold(), amount, MyGlobals::MaxGold))
        return false;
    profile.gold(profile.gold() + amount);
    return true;
}

bool WouldExceedMaxCoin(int64_t current, int64_t amount)
{
    // A change of 0 or less is never reported, even when the balance is already above the cap.
    return amount > 0 && (current > MyGlobals::MaxCoin || amount > MyGlobals::MaxCoin - current);
}

bool IsMaxLevel(eBALL_CLASS ballClass, int level)
{
    // For BLUE, level 9 gives false and level 10 true.
    switch (ballClass)
    {
    case eBALL_CLASS::BLUE:
        return level > 9;
    case eBALL_CLASS::YELLOW:
        return level > 7;
    case eBALL_CLASS::PINK:
        return level > 6;
    }
    return false;
}

bool TryAddBallCards(netdata::InventoryBowl& inventory, int iBowlID, uint32_t cards, eBALL_CLASS ballClass)
{
    // Summed in 64 bits, since a 32-bit sum could wrap to a small number and pass the cap.
    const uint64_t total = static_cast<uint64_t>(inventory.GetBowlCardAmount(iBowlID)) + cards;
    if (total > MyGlobals::MaxCard || IsMaxLevel(ballClass, inventory.GetBowlLevel(iBowlID)))
        return false;
    inventory.SetBowlCardAmount(iBowlID, static_cast<uint32_t>(total));
    return true;
}
} // namespace zorvo
