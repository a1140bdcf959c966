#pragma once
// Typed access to the player's preferences under the game's fixed key names: settings, tutorial
// progress, tool-tip counters, "new" badges, owned balls, opened tours and best training scores.
//
// A plain object made on first use (Instance). It keeps no state besides the store it writes to: by
// default the platform store at its usual place (PreferencesStore::DefaultFile), loaded on first use.
// UseStore swaps in another (tests, another location); Flush at quit makes pending writes durable.
//
// The plain setters write and save: at once, on the calling thread, for the keys of kSavedAtOnce
// (progress a crash must not take back); for every other key the save is coalesced and done by the
// store's writer within a second, and at quit, so a counter written every roll or a slider dragged
// every frame does not write the disk each time. The writes marked "not saved" here stay pending
// until the next save or the flush at quit. Reads of absent keys give the defaults listed below.
//
// The session token is never stored: any write to "Token" stores the empty string, and a token
// found in an old file is blanked when the store is bound.
//
// Main thread only.

#include "game/core/AuthPlatformType.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
namespace platform
{
class PreferencesStore;
}

class PrefsMgr
{
public:
    // Keys (type, default).
    static constexpr std::string_view strAuthType = "AuthType";                     // int, 0 when absent
    static constexpr std::string_view strLogout = "Logout";                         // int, 0
    static constexpr std::string_view strTutorialStep = "TutorialStep";             // int, 0
    static constexpr std::string_view strTutorialStep_Lobby = "TutorialStep_Lobby"; // int, never read
    static constexpr std::string_view strTutorialComplete = "TutorialComplete";     // int, 0
    static constexpr std::string_view strVolumnFXOn = "VolumnFxOn";                 // int, 1
    static constexpr std::string_view strVolumnFX = "VolumnFx";                     // float 0..1, 1
    static constexpr std::string_view strVolumnBGMOn = "VolumnBGMOn";               // int, 1
    static constexpr std::string_view strVolumnBGM = "VolumnBGM";                   // float 0..1, 1
    static constexpr std::string_view strGraphicQuality = "GraphicQuality"; // int 0 high, 1 middle, 2 low; 2
    static constexpr std::string_view strVibration = "Vibration";           // int 1 on, 0 off; 1
    static constexpr std::string_view strLanguage = "Language";             // declared, never used
    static constexpr std::string_view strPushAlarm = "PushAlarm";           // int 1 on, 0 off; 1
    static constexpr std::string_view strToolTip_FirstBowl = "ToolTip_FirstBowl";     // int, 0
    static constexpr std::string_view strToolTip_SecondBowl = "ToolTip_SecondBowl";   // int, 0
    static constexpr std::string_view strToolTip_Oilzone = "ToolTip_Oilzone";         // int, 0
    static constexpr std::string_view strToolTip_BowlChange = "ToolTip_BowlChange";   // int, 0
    static constexpr std::string_view strToolTip_Glove = "ToolTip_Glove";             // int, 0
    static constexpr std::string_view strToolTip_Shoes = "ToolTip_Shoes";             // int, 0
    static constexpr std::string_view strToolTip_PinBox = "ToolTip_PinBox";           // int, 0
    static constexpr std::string_view strStrikeModeFirstTime = "StrikeModeFirstTime"; // int, 1
    static constexpr std::string_view strSpareModeFirstTime = "SpareModeFirstTime";   // int, 1
    static constexpr std::array<std::string_view, 4> strSlotBagAquired = {
        "SlotBagAquired_1", "SlotBagAquired_2", "SlotBagAquired_3", "SlotBagAquired_4"};
    static constexpr std::array<std::string_view, 3> strNewMark_MissionsMailNews = {
        "NewMark_Mission", "NewMark_Mail", "NewMark_News"};
    static constexpr std::string_view strNewMark_MailSlot = "NewMark_MailSlot"; // string, ""
    static constexpr std::string_view strMissionPlayTime = "MissionPlayTime";   // int seconds, 0
    static constexpr std::string_view strHasThisBowl = "HasThisBowl";           // + ball id: int, 0
    static constexpr std::string_view strHasNewBowl = "HasNewBowl";             // int, 0
    static constexpr std::string_view strOpenAlley = "OpenAlley";               // int, 0; only raised
    static constexpr std::string_view strNotiLatestStamp = "NotiLatestStamp";   // string, ""
    static constexpr std::string_view strEachTourBestScore = "BestScore_Tour";  // + tour: int, 0; only raised
    static constexpr std::string_view strWebLog = "WebLog";                     // declared, never used
    static constexpr std::string_view strNetworkError = "Network_Error";        // int, 0
    static constexpr std::string_view strPrevStarCnt = "PrevStarCnt";           // int, 0
    static constexpr std::string_view strFinalOpenTour = "FinalOpenTour";       // int, 0
    // Keys that other parts of the game use directly.
    static constexpr std::string_view strSound = "Sound";                 // float, 1
    static constexpr std::string_view strToken = "Token";                 // string, always ""
    static constexpr std::string_view strNickName = "_NICK_NAME";         // int
    static constexpr std::string_view strDoneTutorial = "_DONE_TUTORIAL"; // int

    // Keys whose plain writes are saved at once; a key that starts with one of kSavedAtOncePrefixes
    // (followed by a number) counts too.
    static constexpr std::array<std::string_view, 11> kSavedAtOnce = {
        strLogout,    strTutorialStep,       strTutorialStep_Lobby, strTutorialComplete,
        strOpenAlley, strFinalOpenTour,      strPrevStarCnt,        strStrikeModeFirstTime,
        strPushAlarm, strSpareModeFirstTime, strNetworkError};
    static constexpr std::array<std::string_view, 1> kSavedAtOncePrefixes = {strEachTourBestScore};
    static bool IsSavedAtOnce(std::string_view key);

    static PrefsMgr& Instance();

    // Binds another store (tests; another location). Saves and drops the previous one. Null binds a
    // store kept in memory only.
    static void UseStore(std::unique_ptr<platform::PreferencesStore> store);
    // The bound store (the default one is opened on first use).
    static platform::PreferencesStore& Store();

    // Plain access: the setters save (at once or soon, as kSavedAtOnce says).
    void SetInt(std::string_view key, int iValue);
    void SetFloat(std::string_view key, float fValue);
    void SetString(std::string_view key, std::string_view sValue);
    int GetInt(std::string_view key, int iDefault = 0) const;
    float GetFloat(std::string_view key, float fDefault = 0.0f) const;
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key); // not saved
    // Writes pending changes now; false (logged) when the file could not be written.
    bool Save();
    // At quit: saves whatever is pending.
    void Flush();

    // Volumes are clamped to 0..1 and saved soon; a non-number leaves the stored value.
    void SetVolumnFX(float fVolumn);
    void SetVolumnBGM(float fVolumn);
    float GetVolumnFX() const;
    float GetVolumnBGM() const;

    void SetAuthType(AuthPlatformType eValue); // not saved (AuthManager::PlatformType)
    void SetAuthType(int iValue);              // not saved
    int GetAuthType() const;

    // Reward-bag slot flags, index clamped to 0..3; not saved.
    void SetSlotBagAquiredState(int iIndex, int iValue);
    int GetSlotBagAquiredState(int iIndex, int iDefault) const;
    // "New" badges of the missions (0), mail (1) and news (2) tabs; not saved. Another index is
    // ignored on write and gives the default on read.
    void SetNewMarkMissionsMailNews(int iIndex, int iValue);
    int GetNewMarkMissionsMailNews(int iIndex, int iDefault) const;

    // Writes 1 under "HasThisBowl" + id for every ball of the player's inventory (ZorvoNetData), in
    // order, and saves soon; nothing while there is no data model.
    void SaveBowlListToPrefs(std::span<const int> ownedBowlIds);
    void SaveBowlListToPrefs();
    void SaveBowlListToPlayerPrefs() { SaveBowlListToPrefs(); }
    bool GetHasThisBowl(int iBowlID) const;

    void SaveOpenTour(int iTour); // only when higher than the stored value
    void SavePrevStarCnt(int iStar);
    void SaveFinalOpenTour(int iTour);
    void PinBoxTriggerEntered();

    // Best training score on the tour of the selected stage (the stage table's tour column in
    // ZorvoNetData; the explicit forms take the tour). Saved only when higher than the stored value.
    // Without a data model or a known stage nothing is kept and 0 is read.
    void SaveEachTourBestScore(int iCurScore);
    void SaveEachTourBestScore(int iTour, int iCurScore);
    int GetsTourBestScore() const;
    int GetsTourBestScore(int iTour) const;

    // Deletes every key (durable with the next save).
    void InitializeAllState();

private:
    PrefsMgr() = default;
    static std::string BowlKey(int id);
    static std::string TourKey(int tour);
    static std::optional<int> SelectedTour();
    // SaveBowlListToPrefs() and SelectedTour() read ZorvoNetData and are defined in
    // game/data/PrefsMgrNetData.cpp.
};
} // namespace zorvo
