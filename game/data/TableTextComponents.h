#pragma once
// Small components that show string-table texts: ZorvoTextFromTable on a label, TipMgr for rotating
// tips, LoadingToolTipMgr for the loading picture with its text; FontReplacer and
// WyUILangauageSprite sit beside them. The text logic is here; the widget binding is one setter
// (SetLabel) that the UI layer connects to its text widget, so the logic runs without a window.
// Texts come from ZorvoTableManager::Static; with no manager nothing is shown. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Value.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace zorvo
{
// Shows a text on the bound widget. Bind it to something owned by the same scene object (or clear
// it before the widget goes): the component calls it whenever its text changes.
using LabelSetter = std::function<void(const std::string& text)>;

class ZorvoTextFromTable : public Component
{
    ZORVO_CLASS(ZorvoTextFromTable, Component)

public:
    void SetLabel(LabelSetter label) { m_text = std::move(label); }

    void SetString(const std::string& strMessage);
    // Nothing for an id of 0 or less, without a label or without the table manager.
    void SetString(int iStringIndex);
    void SetStringFormat(const ValueList& args) { SetStringFormat(tableId, args); }
    void SetStringFormat(const Value& arg) { SetStringFormat(tableId, ValueList{arg}); }
    void SetStringFormat(int id, const ValueList& args);
    void SetStringFormat(int id, const Value& arg) { SetStringFormat(id, ValueList{arg}); }

    int tableId = 0; // string-table id; scene data
    bool m_bStringSettedFromScript = false;

protected:
    // The scene's text, unless a script has set one already.
    void Start() override;

private:
    LabelSetter m_text;
};

enum class eTIP_TYPE : int
{
    ALL = 0,
    INTRO = 1,
    GAME = 2,
    TERM = 3,
    FAMOUS_SAYING = 4,
};

class TipMgr : public Component
{
    ZORVO_CLASS(TipMgr, Component)

public:
    void SetLabel(LabelSetter label) { m_text = std::move(label); }
    // The id of the next tip: the kind is m_eTipType, or a uniform 1..4 for ALL; then a uniform id of
    // that kind's inclusive range (GAME for any other kind).
    int PickTipId();
    void ShowTip();
    // Shows a tip at once and a new one every 1.5 s while active.
    Routine TipRoutine();

    eTIP_TYPE m_eTipType = eTIP_TYPE::ALL;
    int IntroTipIndex_Start = 0, IntroTipIndex_End = 0;
    int GameTipIndex_Start = 0, GameTipIndex_End = 0;
    int TermTipIndex_Start = 0, TermTipIndex_End = 0;
    int FamousTipIndex_Start = 0, FamousTipIndex_End = 0;

protected:
    void OnEnable() override;

private:
    LabelSetter m_text;
};

class LoadingToolTipMgr : public Component
{
    ZORVO_CLASS(LoadingToolTipMgr, Component)

public:
    using PictureSetter = std::function<void(int pictureIndex)>;
    void SetLabel(LabelSetter label) { m_textToolTip = std::move(label); }
    void SetPicture(PictureSetter picture) { m_imaToolTip = std::move(picture); }
    // Draws a picture index, shows it and the text m_iIndexOfFirstToolTipString + index; -1 when there
    // is no picture.
    int ShowRandomToolTip();

    int m_iPictureCount = 0; // number of pictures in m_arrSprToolTip
    int m_iIndexOfFirstToolTipString = 0;

protected:
    void OnEnable() override { ShowRandomToolTip(); }

private:
    LabelSetter m_textToolTip;
    PictureSetter m_imaToolTip;
};

// Sets one font on every label below its object; nothing calls it, and labels pick the packaged font
// themselves, so it only keeps the font's name.
class FontReplacer : public Component
{
    ZORVO_CLASS(FontReplacer, Component)

public:
    std::string m_font;
};

// A marker component whose set-up does nothing.
class WyUILangauageSprite : public Component
{
    ZORVO_CLASS(WyUILangauageSprite, Component)
};
} // namespace zorvo
