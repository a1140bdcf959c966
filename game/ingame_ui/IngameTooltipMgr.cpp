#include "game/ingame_ui/IngameTooltipMgr.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/GameRandom.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/items/ItemBoxMgr.h"

#include <algorithm>

namespace zorvo
{
namespace
{
bool IsPVP()
{
    return ZorvoLaneMaster::Static && ZorvoLaneMaster::Static->IsPVP();
}

bool IsMultiPlay()
{
    return ZorvoLaneMaster::Static && ZorvoLaneMaster::Static->IsMultiPlay();
}

int ActivePinBoxes()
{
    const ItemBoxMgr* boxes = WyShareObject::Get<ItemBoxMgr>(ItemBoxMgr::kRegistryKey);
    return boxes ? boxes->GetActivatePinBoxCount() : 0;
}

// One of two eligible tips: the generator's 1 picks the second.
template <class T> T Pick(bool first, bool second, T a, T b)
{
    if (first && second)
        return platform::GameRandom::IntInclusive(0, 1) == 1 ? b : a;
    return first ? a : b;
}
} // namespace

// Raisers: the lane master (the check at roll preparation, the hide when aiming starts); the
// buttons' clicks from the ball switcher, the oil-zone overlay and the consumables.
// clang-format off
ZORVO_CLASS_INFO(IngameTooltipMgr,
    ZORVO_HANDLER(EVENT_INGAME_TOOLTIP_CHECK_CONDITION)
    ZORVO_HANDLER(EVENT_INGAME_TOOLTIP_DISAPPEAR)
    ZORVO_HANDLER(EVENT_TOOLTIP_BUTTON_CLICKED)
)
// clang-format on

std::string_view IngameTooltipMgr::KeyOf(eTOOLTIP_BUTTON eButton)
{
    switch (eButton)
    {
    case eTOOLTIP_BUTTON::OILZONE:
        return PrefsMgr::strToolTip_Oilzone;
    case eTOOLTIP_BUTTON::BOWL_CHANGE:
        return PrefsMgr::strToolTip_BowlChange;
    case eTOOLTIP_BUTTON::GLOVE:
        return PrefsMgr::strToolTip_Glove;
    case eTOOLTIP_BUTTON::SHOES:
        return PrefsMgr::strToolTip_Shoes;
    }
    return {};
}

void IngameTooltipMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void IngameTooltipMgr::OnDisable()
{
    Initialize();
}

void IngameTooltipMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

UIAppearCtrl* IngameTooltipMgr::AppearOf(eTOOLTIP_BUTTON eButton) const
{
    switch (eButton)
    {
    case eTOOLTIP_BUTTON::OILZONE:
        return m_scriptAppear_Oilzone.Get();
    case eTOOLTIP_BUTTON::BOWL_CHANGE:
        return m_scriptAppear_BowlChange.Get();
    case eTOOLTIP_BUTTON::GLOVE:
        return m_scriptAppear_Glove.Get();
    case eTOOLTIP_BUTTON::SHOES:
        return m_scriptAppear_Shoes.Get();
    }
    return nullptr;
}

void IngameTooltipMgr::Initialize()
{
    StopAllRoutines();
    HideTips();
}

void IngameTooltipMgr::HideTips()
{
    for (const eTOOLTIP_BUTTON b : {eTOOLTIP_BUTTON::OILZONE, eTOOLTIP_BUTTON::BOWL_CHANGE,
                                    eTOOLTIP_BUTTON::GLOVE, eTOOLTIP_BUTTON::SHOES})
        if (UIAppearCtrl* tip = AppearOf(b))
            tip->Disappear(true, false);
    m_bShowCondition_Oilzone = m_bShowCondition_BowlChange = m_bShowCondition_Glove = m_bShowCondition_Shoes =
        m_bShowCondition_PinBox = false;
}

void IngameTooltipMgr::ShowTip(eTOOLTIP_BUTTON eButton)
{
    if (UIAppearCtrl* tip = AppearOf(eButton))
        tip->Appear();
    PrefsMgr& prefs = PrefsMgr::Instance();
    prefs.SetInt(KeyOf(eButton), prefs.GetInt(KeyOf(eButton)) + 1);
}

void IngameTooltipMgr::CheckTooltipCondition()
{
    Initialize();
    const PrefsMgr& prefs = PrefsMgr::Instance();
    m_iCountOilzone = prefs.GetInt(PrefsMgr::strToolTip_Oilzone);
    m_iCountBowlChange = prefs.GetInt(PrefsMgr::strToolTip_BowlChange);
    m_iCountGlove = prefs.GetInt(PrefsMgr::strToolTip_Glove);
    m_iCountShoes = prefs.GetInt(PrefsMgr::strToolTip_Shoes);
    m_iCountPinBoxGet = prefs.GetInt(PrefsMgr::strToolTip_PinBox);
    m_bShowCondition_Oilzone = m_iCountOilzone < m_iMaxCountDisplayTooltip;
    m_bShowCondition_BowlChange = m_iCountBowlChange < m_iMaxCountDisplayTooltip;
    m_bShowCondition_Glove = m_iCountGlove < m_iMaxCountDisplayTooltip;
    m_bShowCondition_Shoes = m_iCountShoes < m_iMaxCountDisplayTooltip;
    m_bShowCondition_PinBox = m_iCountPinBoxGet <= 0 && IsPVP();

    const int tutorialStep = prefs.GetInt(PrefsMgr::strTutorialStep);
    if (tutorialStep >= 2 && (m_bShowCondition_Oilzone || m_bShowCondition_BowlChange))
        ShowTip(Pick(m_bShowCondition_Oilzone, m_bShowCondition_BowlChange, eTOOLTIP_BUTTON::OILZONE,
                     eTOOLTIP_BUTTON::BOWL_CHANGE));
    if (tutorialStep >= 2 && (m_bShowCondition_Glove || m_bShowCondition_Shoes) && IsMultiPlay())
        ShowTip(Pick(m_bShowCondition_Glove, m_bShowCondition_Shoes, eTOOLTIP_BUTTON::GLOVE,
                     eTOOLTIP_BUTTON::SHOES));

    if (SceneObject* pinBoxTip = m_objPinBoxToolTip.Get())
        pinBoxTip->SetActive(false);
    if (tutorialStep <= 2 && m_bShowCondition_PinBox && IsPVP())
        StartRoutine(WaitPinBox(), "WaitPinBox");
    StartRoutine(HideLater(), "HideLater");
}

Routine IngameTooltipMgr::WaitPinBox()
{
    while (ActivePinBoxes() <= 0)
        co_await NextTick{};
    co_await WaitSeconds{kPinBoxDelay};
    if (SceneObject* pinBoxTip = m_objPinBoxToolTip.Get())
        pinBoxTip->SetActive(true);
}

Routine IngameTooltipMgr::HideLater()
{
    co_await WaitSeconds{kShowSeconds};
    StopRoutine("WaitPinBox"); // Initialize, but this routine ends by itself
    HideTips();
}

void IngameTooltipMgr::EVENT_INGAME_TOOLTIP_CHECK_CONDITION()
{
    CheckTooltipCondition();
}

void IngameTooltipMgr::EVENT_INGAME_TOOLTIP_DISAPPEAR()
{
    Initialize();
}

void IngameTooltipMgr::EVENT_TOOLTIP_BUTTON_CLICKED(eTOOLTIP_BUTTON eClickedBtn)
{
    const std::string_view key = KeyOf(eClickedBtn);
    if (key.empty())
        return; // not one of the four
    // At least the limit, so a used button's tip stays away whatever limit the scene sets.
    PrefsMgr::Instance().SetInt(key, std::max(kCountWhenUsed, m_iMaxCountDisplayTooltip));
    if (UIAppearCtrl* tip = AppearOf(eClickedBtn))
        tip->Disappear(true, false);
}
} // namespace zorvo
