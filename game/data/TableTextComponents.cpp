/*
 * Looks up string-table texts and passes them to setters bound by the UI. A label fills itself
 * from its own id in Start, unless a script has already written to it; a shared flag records that.
 * Tips are drawn at random, first the kind and then the id, and a routine restarted on enabling
 * keeps replacing them. The loading tip uses one drawn index for both picture and text.
 */
#include "game/data/TableTextComponents.h"

#include "engine/platform/GameRandom.h"

#include "game/data/ZorvoTableManager.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoTextFromTable)
ZORVO_CLASS_INFO(TipMgr, ZORVO_ROUTINE(TipRoutine))
ZORVO_CLASS_INFO(LoadingToolTipMgr)
ZORVO_CLASS_INFO(FontReplacer)
ZORVO_CLASS_INFO(WyUILangauageSprite)

void ZorvoTextFromTable::Start()
{
    if (m_bStringSettedFromScript || !m_text || tableId <= 0 || ZorvoTableManager::Static == nullptr)
        return;
    const std::string text = ZorvoTableManager::Static->GetString(tableId);
    // An id without text leaves the label showing what it had.
    if (!text.empty())
        m_text(text);
}

void ZorvoTextFromTable::SetString(const std::string& strMessage)
{
    if (m_text)
        m_text(strMessage);
    // Set with or without a label. The text itself is not stored, so it shows only if a label is
    // bound at the time of the call.
    m_bStringSettedFromScript = true;
}

void ZorvoTextFromTable::SetString(int iStringIndex)
{
    if (iStringIndex <= 0 || !m_text || ZorvoTableManager::Static == nullptr)
        return;
    const std::string text = ZorvoTableManager::Static->GetString(iStringIndex);
    if (!text.empty())
        m_text(text);
    // Reached even when the id had no text, so Start will not fill the label afterwards; the early
    // return above leaves the flag as it was.
    m_bStringSettedFromScript = true;
}

void ZorvoTextFromTable::SetStringFormat(int id, const ValueList& args)
{
    // The plain text is looked up first to see that the id has one; otherwise both label and flag
    // stay unchanged.
    if (ZorvoTableManager::Static == nullptr || ZorvoTableManager::Static->GetString(id).empty())
        return;
    if (m_text)
        m_text(ZorvoTableManager::Static->GetString(id, args));
    m_bStringSettedFromScript = true;
}

int TipMgr::PickTipId()
{
    eTIP_TYPE kind = m_eTipType;
    // Each kind is equally likely however many tips it has: with ten term tips, each comes up once
    // in 40 draws on average.
    if (kind == eTIP_TYPE::ALL)
        kind =
            static_cast<eTIP_TYPE>(std::uniform_int_distribution<int>(1, 4)(platform::GameRandom::Engine()));
    int start = GameTipIndex_Start, end = GameTipIndex_End;
    if (kind == eTIP_TYPE::INTRO)
        start = IntroTipIndex_Start, end = IntroTipIndex_End;
    else if (kind == eTIP_TYPE::TERM)
        start = TermTipIndex_Start, end = TermTipIndex_End;
    else if (kind == eTIP_TYPE::FAMOUS_SAYING)
        start = FamousTipIndex_Start, end = FamousTipIndex_End;
    // uniform_int_distribution requires start <= end, so a reversed range must not reach it.
    if (end < start)
        return start; // a range set the wrong way round shows its start
    return std::uniform_int_distribution<int>(start, end)(platform::GameRandom::Engine());
}

void TipMgr::ShowTip()
{
    // Drawn before the label is tested, so the shared random engine advances even when nothing is
    // shown.
    const int id = PickTipId();
    if (m_text && ZorvoTableManager::Static != nullptr)
        m_text(ZorvoTableManager::Static->GetString(id));
}

Routine TipMgr::TipRoutine()
{
    while (true)
    {
        ShowTip();
        co_await WaitSeconds{1.5f};
    }
}

void TipMgr::OnEnable()
{
    // Stops a loop left from an earlier enabling, so two do not change the label side by side.
    StopRoutine("TipRoutine");
    StartRoutine("TipRoutine");
}

int LoadingToolTipMgr::ShowRandomToolTip()
{
    if (m_iPictureCount <= 0)
        return -1;
    // The texts must have consecutive ids in picture order: with 300 as the first id, picture 3
    // goes with string 303.
    const int index =
        std::uniform_int_distribution<int>(0, m_iPictureCount - 1)(platform::GameRandom::Engine());
    if (m_imaToolTip)
        m_imaToolTip(index);
    if (m_textToolTip && ZorvoTableManager::Static != nullptr)
        m_textToolTip(ZorvoTableManager::Static->GetString(m_iIndexOfFirstToolTipString + index));
    return index;
}
} // namespace zorvo
