/*
 * Keeps the game's settings in one process-wide PreferencesStore, opened on first use or supplied
 * through UseStore. Typed setters either go through SetInt, SetFloat or SetString, which save at
 * once or soon depending on the key, or write to the store directly. The session token is the
 * exception: it is written only as an empty string, and a stored one is blanked as soon as a store
 * is bound. A caller with its own store should bind it before the first read or write, or Store
 * opens the default file.
 */
#include "game/core/PrefsMgr.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferencesStore.h"

#include <algorithm>
#include <cmath>

namespace zorvo
{

namespace
{
using platform::PreferencesStore;

struct Bound
{
    std::unique_ptr<PreferencesStore> store;
};

Bound& GetBound()
{
    static Bound bound;
    return bound;
}

// The token belongs to the sign-in session only; a copy on disk would outlive it.
void BlankToken(PreferencesStore& store)
{
    // The non-empty fallback makes a present key count as filled if the store answers with the
    // fallback instead of a text.
    if (store.HasKey(PrefsMgr::strToken) && store.GetString(PrefsMgr::strToken, "x") != "")
    {
        store.SetString(PrefsMgr::strToken, "");
        store.Save();
        log::Warn("preferences: blanked a stored session token");
    }
}

bool IsToken(std::string_view key)
{
    return key == PrefsMgr::strToken;
}
} // namespace

bool PrefsMgr::IsSavedAtOnce(std::string_view key)
{
    if (std::find(kSavedAtOnce.begin(), kSavedAtOnce.end(), key) != kSavedAtOnce.end())
        return true;
    // Numbered keys match a prefix followed by digits only: with prefix "P", "P12" matches, while
    // "P" and "P1a" do not. The size test comes first because all_of is true for an empty rest.
    for (const std::string_view prefix : kSavedAtOncePrefixes)
        if (key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix &&
            std::all_of(key.begin() + static_cast<std::ptrdiff_t>(prefix.size()), key.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    return false;
}

namespace
{
// A plain write is saved as the key table says.
void SaveWrite(std::string_view key)
{
    if (PrefsMgr::IsSavedAtOnce(key))
        PrefsMgr::Store().Save();
    else
        PrefsMgr::Store().SaveSoon();
}
} // namespace

PrefsMgr& PrefsMgr::Instance()
{
    static PrefsMgr instance;
    return instance;
}

// Replaces the bound store, saving the old one first so that its pending writes are not dropped.
// Null binds a store with an empty path, the same kind Store falls back to without a home folder.
// References obtained from Store earlier dangle after this.
void PrefsMgr::UseStore(std::unique_ptr<PreferencesStore> store)
{
    Bound& b = GetBound();
    if (b.store)
        b.store->Save();
    b.store = store ? std::move(store) : std::make_unique<PreferencesStore>(std::filesystem::path());
    BlankToken(*b.store);
}

PreferencesStore& PrefsMgr::Store()
{
    Bound& b = GetBound();
    if (!b.store)
    {
        const auto file = PreferencesStore::DefaultFile();
        if (!file)
            log::Warn("preferences: no home folder; settings last for this run only");
        b.store = std::make_unique<PreferencesStore>(file.value_or(std::filesystem::path()));
        BlankToken(*b.store);
    }
    return *b.store;
}

void PrefsMgr::SetInt(std::string_view key, int iValue)
{
    // A number under the token key would be a copy of it too, so an empty text is written instead.
    if (IsToken(key))
        Store().SetString(key, "");
    else
        Store().SetInt(key, iValue);
    SaveWrite(key);
}

void PrefsMgr::SetFloat(std::string_view key, float fValue)
{
    if (IsToken(key))
        Store().SetString(key, "");
    else
        Store().SetFloat(key, fValue);
    SaveWrite(key);
}

void PrefsMgr::SetString(std::string_view key, std::string_view sValue)
{
    // Clearing the token with an empty text is a normal write and gives no warning.
    if (IsToken(key) && !sValue.empty())
        log::Warn("preferences: the session token is not stored");
    Store().SetString(key, IsToken(key) ? std::string_view() : sValue);
    SaveWrite(key);
}

int PrefsMgr::GetInt(std::string_view key, int iDefault) const
{
    return Store().GetInt(key, iDefault);
}

float PrefsMgr::GetFloat(std::string_view key, float fDefault) const
{
    return Store().GetFloat(key, fDefault);
}

std::string PrefsMgr::GetString(std::string_view key) const
{
    return Store().GetString(key, "");
}

bool PrefsMgr::HasKey(std::string_view key) const
{
    return Store().HasKey(key);
}

void PrefsMgr::DeleteKey(std::string_view key)
{
    Store().DeleteKey(key);
}

bool PrefsMgr::Save()
{
    return Store().Save();
}

void PrefsMgr::Flush()
{
    // Tests the bound store directly, as going through Store would open one merely to save it.
    if (GetBound().store)
        GetBound().store->Save();
}

void PrefsMgr::SetVolumnFX(float fVolumn)
{
    // Clamp lets NaN through, since both of its comparisons are false, so NaN is dropped here and
    // the old volume stays. Other values are limited: 1.5 is stored as 1.0.
    if (std::isnan(fVolumn))
        return;
    SetFloat(strVolumnFX, std::clamp(fVolumn, 0.0f, 1.0f));
}

void PrefsMgr::SetVolumnBGM(float fVolumn)
{
    if (std::isnan(fVolumn))
        return;
    SetFloat(strVolumnBGM, std::clamp(fVolumn, 0.0f, 1.0f));
}

float PrefsMgr::GetVolumnFX() const
{
    return GetFloat(strVolumnFX, 1.0f);
}
float PrefsMgr::GetVolumnBGM() const
{
    return GetFloat(strVolumnBGM, 1.0f);
}

void PrefsMgr::SetAuthType(AuthPlatformType eValue)
{
    SetAuthType(static_cast<int>(eValue));
}
void PrefsMgr::SetAuthType(int iValue)
{
    Store().SetInt(strAuthType, iValue);
}
int PrefsMgr::GetAuthType() const
{
    return GetInt(strAuthType, 0);
}

void PrefsMgr::SetSlotBagAquiredState(int iIndex, int iValue)
{
    // An index outside 0 to 3 lands on the nearest slot: -1 uses slot 0 and 7 uses slot 3. The
    // getter clamps the same way, so both agree on the key.
    Store().SetInt(strSlotBagAquired[static_cast<std::size_t>(std::clamp(iIndex, 0, 3))], iValue);
}

int PrefsMgr::GetSlotBagAquiredState(int iIndex, int iDefault) const
{
    return GetInt(strSlotBagAquired[static_cast<std::size_t>(std::clamp(iIndex, 0, 3))], iDefault);
}

void PrefsMgr::SetNewMarkMissionsMailNews(int iIndex, int iValue)
{
    // Unlike the bag slots, a bad index is refused, so it cannot overwrite another tab's mark.
    if (iIndex < 0 || iIndex >= static_cast<int>(strNewMark_MissionsMailNews.size()))
    {
        log::Warn("preferences: no new-mark tab {}", iIndex);
        return;
    }
    Store().SetInt(strNewMark_MissionsMailNews[static_cast<std::size_t>(iIndex)], iValue);
}

int PrefsMgr::GetNewMarkMissionsMailNews(int iIndex, int iDefault) const
{
    if (iIndex < 0 || iIndex >= static_cast<int>(strNewMark_MissionsMailNews.size()))
        return iDefault;
    return GetInt(strNewMark_MissionsMailNews[static_cast<std::size_t>(iIndex)], iDefault);
}

std::string PrefsMgr::BowlKey(int id)
{
    return std::string(strHasThisBowl) + std::to_string(id);
}
std::string PrefsMgr::TourKey(int tour)
{
    return std::string(strEachTourBestScore) + std::to_string(tour);
}

void PrefsMgr::SaveBowlListToPrefs(std::span<const int> ownedBowlIds)
{
    // Writes go straight to the store so that one save after the loop covers the whole list. Ids
    // absent from the list keep their earlier mark.
    for (const int id : ownedBowlIds)
        Store().SetInt(BowlKey(id), 1);
    SaveWrite(strHasThisBowl);
}

bool PrefsMgr::GetHasThisBowl(int iBowlID) const
{
    return GetInt(BowlKey(iBowlID), 0) == 1;
}

void PrefsMgr::SaveOpenTour(int iTour)
{
    // The stored tour only rises: with 3 stored, 2 changes nothing and 5 is written.
    if (iTour > GetInt(strOpenAlley, 0))
        SetInt(strOpenAlley, iTour);
}

void PrefsMgr::SavePrevStarCnt(int iStar)
{
    SetInt(strPrevStarCnt, iStar);
}
void PrefsMgr::SaveFinalOpenTour(int iTour)
{
    SetInt(strFinalOpenTour, iTour);
}
void PrefsMgr::PinBoxTriggerEntered()
{
    SetInt(strToolTip_PinBox, GetInt(strToolTip_PinBox, 0) + 1);
}

void PrefsMgr::SaveEachTourBestScore(int iCurScore)
{
    const auto tour = SelectedTour();
    if (!tour)
    {
        log::Warn("preferences: no selected stage; best score not kept");
        return;
    }
    SaveEachTourBestScore(*tour, iCurScore);
}

void PrefsMgr::SaveEachTourBestScore(int iTour, int iCurScore)
{
    // Ties and lower scores cause no write or save. A tour without an entry counts as 0, so a
    // first score of 0 is not stored.
    if (iCurScore > GetsTourBestScore(iTour))
        SetInt(TourKey(iTour), iCurScore);
}

int PrefsMgr::GetsTourBestScore() const
{
    const auto tour = SelectedTour();
    return tour ? GetsTourBestScore(*tour) : 0;
}

int PrefsMgr::GetsTourBestScore(int iTour) const
{
    return GetInt(TourKey(iTour), 0);
}

void PrefsMgr::InitializeAllState()
{
    // With the keys gone, getters answer with their defaults again, such as 1.0 for both volumes.
    Store().DeleteAll();
}
} // namespace zorvo
