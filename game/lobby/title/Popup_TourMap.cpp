/*
 * Draws the tour map and moves a marker along the current tour's gauge. Make builds the widget
 * tree and fills the handle lists in the order by which the other methods index them. Start runs
 * SetInfo, which reads the stored tour and stars, closes everything and lets SetObj open what was
 * reached. SetObj also works out where the marker travels and starts PositionMove, which plays the
 * walk over many ticks and, if a new tour was reached, opens its piece.
 */
#include "game/lobby/title/Popup_TourMap.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/PrefsMgr.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/core/ePOPUP.h"
#include "game/core/ui/PopupFrame.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/UiPictures.h"
#include "game/data/ZorvoNetData.h"
#include "game/shell/PopupCtrl.h"
#include "game/shell/PopupMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(Popup_TourMap)

namespace
{
using kit::Place;
using kit::TextRole;

// In seconds: the pause before the marker sets off, the pause between showing the gained stars and
// opening a piece, and how long the marker remains after that piece has opened.
constexpr float kMarkerWait = 0.5f, kGainWait = 0.2f, kHideMarkerWait = 0.7f;
constexpr int kDirections = 4;

// A value of another kind reads as 0, which then means tour 0 in the tour column and no stars
// required in the trophy column.
int64_t IntOf(const Value& v)
{
    return v.GetKind() == Value::Kind::Int ? v.AsInt() : 0;
}

// Where tour t's gauge stands on the map (its parent's local position): a path that winds from the
// lower right to the left, up, right and down again.
glm::vec2 GaugePlace(int tour)
{
    static const glm::vec2 places[] = {{260, -360}, {-20, -360}, {-380, -300}, {-380, -70},
                                       {-380, 160}, {-60, 420},  {220, 420},   {400, 40}};
    if (tour >= 1 && tour <= 8)
        return places[tour - 1];
    // Tours above 8 continue straight down from tour 8 in steps of 220: tour 9 stands at (400,
    // -180) and tour 10 at (400, -400).
    return {400.0f, 40.0f - 220.0f * static_cast<float>(tour - 8)};
}

// Gives the highest tour number in the stage table, not the number of distinct tours, so a gap in
// the numbering still gets its gauge. The clamp keeps at least one tour for an empty table and at
// most ten; without a data model the map is drawn with 8.
int TourCount()
{
    int tours = 0;
    if (ZorvoNetData::Static == nullptr)
        return 8;
    const netdata::StageInfo& stages = ZorvoNetData::STAGE_INFO();
    for (int i = 0; i < stages.GetTotalStageCount(); ++i)
        tours = std::max<int>(
            tours, static_cast<int>(IntOf(stages.GetStageInfo(stages.GetStageID(i), eALLEY_DATA::TOUR))));
    return std::clamp(tours, 1, 10);
}

// The first open stage of a tour (its banner shows on the tour's piece), 0 when none.
int FirstStageOfTour(int tour)
{
    if (ZorvoNetData::Static == nullptr)
        return 0;
    const netdata::StageInfo& stages = ZorvoNetData::STAGE_INFO();
    for (int i = 0; i < stages.GetTotalStageCount(); ++i)
        if (IntOf(stages.GetStageInfo(stages.GetStageID(i), eALLEY_DATA::TOUR)) == tour)
            return stages.GetStageID(i);
    return 0;
}

// Plates, like the pictures and discs below, are decoration: they are no raycast targets, so they
// don't take clicks.
ui::Image* Plate(SceneObject& parent, std::string name, render::Color color, const Place& place)
{
    SceneObject* o = kit::Widget(parent, std::move(name), place);
    ui::Image* image = kit::RoundedImage(*o, color);
    image->SetRaycastTarget(false);
    return image;
}

ui::Image* Picture(SceneObject& parent, std::string name, const std::string& sprite, const Place& place)
{
    auto* image = kit::Widget(parent, std::move(name), place)->AddComponent<ui::Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

ui::Image* Disc(SceneObject& parent, std::string name, render::Color color, const Place& place)
{
    auto* image = kit::Widget(parent, std::move(name), place)->AddComponent<ui::Image>();
    image->SetTexture(kit::DiscPicture());
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// Adds a scale animation that grows in the first half of the clip and shrinks back in the second.
// With 1 second, from 1.0 to 1.12, it grows until 0.5 s and is back at 1.0 at 1 s, so the next
// round starts without a jump.
ui::UIAnimation* Pulse(SceneObject& o, float seconds, float from, float to)
{
    auto* anim = o.AddComponent<ui::UIAnimation>();
    ui::AnimationClip clip;
    clip.name = "Pulse";
    clip.length = seconds;
    ui::AnimationTrack grow;
    grow.property = ui::AnimatedProperty::LocalScale;
    grow.from = glm::vec4(from, from, 1.0f, 0.0f);
    grow.to = glm::vec4(to, to, 1.0f, 0.0f);
    grow.duration = seconds * 0.5f;
    grow.ease = tween::Ease::InOutQuad;
    // The copy keeps the duration and the easing; just the two end values and the start time
    // change.
    ui::AnimationTrack shrink = grow;
    shrink.from = grow.to;
    shrink.to = grow.from;
    shrink.start = seconds * 0.5f;
    clip.tracks = {grow, shrink};
    Handle<ui::UIAnimation> self(anim);
    // The repeat comes from this event at the clip's end, which plays the clip anew. It holds a
    // handle instead of the pointer and checks it when it fires, because the component may be gone
    // by then.
    clip.events.push_back({seconds, [self]
                           {
                               if (ui::UIAnimation* a = self.Get())
                                   a->Play("Pulse", true);
                           }});
    anim->AddClip(std::move(clip));
    anim->SetDefaultClip("Pulse");
    return anim;
}
} // namespace

// ---- the rules -------------------------------------------------------------------------------------

float Popup_TourMap::GetNormalized(double value, double total, int decimalplaces)
{
    // Written as a negated comparison so that a NaN total also ends here, before the division. A
    // value that is not finite counts as reached too.
    if (!(total > 0.0) || !std::isfinite(value))
        return 1.0f;
    const double scale = std::pow(10.0, std::clamp(decimalplaces, 0, 6));
    // With 0 decimal places the result moves in whole percents: 7 of 30 is 23.33 percent, rounded
    // to 23 and returned as 0.23. More stars than needed give 1.0.
    const double percent = std::nearbyint(value * 100.0 / total * scale) / scale;
    return static_cast<float>(std::clamp(percent / 100.0, 0.0, 1.0));
}

// t is not clamped, and a value outside 0..1 would run past the ends; the callers here stay within
// that range.
float Popup_TourMap::GetLerpValue(float start, float end, float t)
{
    return start + (end - start) * t;
}

// The result is also the index of the marker in objUser and the lists beside it. Directions 0 and
// 2 run along x, 1 and 3 along y, and the code that places bars and markers relies on that.
int Popup_TourMap::Direction(int tour)
{
    if (tour <= 2)
        return 0;
    if (tour <= 5)
        return 1;
    if (tour <= 7)
        return 2;
    return 3;
}

// ---- the popup -------------------------------------------------------------------------------------

void Popup_TourMap::Show(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}

void Popup_TourMap::Start()
{
    Show(objBtnClose, true);
    m_PrevStarCnt = 0;
    m_PrevOpenedTour = 0;
    SetInfo();
}

// The order matters: SetPrevInfo loads the earlier star count that SetObj hands to the routine,
// and InitInfo must close the map first because SetObj touches just the pieces and gauges up to
// the given tour.
void Popup_TourMap::SetInfo()
{
    SetPrevInfo();
    InitInfo();
    SetObj(PrefsMgr::Instance().GetInt(PrefsMgr::strFinalOpenTour, 0));
}

void Popup_TourMap::SetPrevInfo()
{
    m_PrevOpenedTour = PrefsMgr::Instance().GetInt(PrefsMgr::strFinalOpenTour, 0);
    m_PrevStarCnt = PrefsMgr::Instance().GetInt(PrefsMgr::strPrevStarCnt, 0);
}

// Puts the map into its closed state: locked pieces, disabled gauges, no markers. The lists are
// filled separately, so the companion lists are checked against their own size before they are
// indexed.
void Popup_TourMap::InitInfo()
{
    for (size_t k = 0; k < objMapClose.size(); ++k)
    {
        Show(objMapClose[k], true);
        if (k < objMapOpen.size())
            Show(objMapOpen[k], false);
        if (k < objEffect.size())
            Show(objEffect[k], false);
    }
    for (size_t i = 0; i < objGaugeAble.size(); ++i)
    {
        Show(objGaugeAble[i], false);
        if (i < animGaugeAble.size())
            if (ui::UIAnimation* anim = animGaugeAble[i].Get())
                anim->SetEnabled(false);
        if (i < objGaugeDisable.size())
            Show(objGaugeDisable[i], true);
    }
    for (const auto* list : {&objUser, &objParticle, &objGainStarCount})
        for (const Handle<SceneObject>& h : *list)
            Show(h, false);
    // A marker and its picture are switched separately: SetObj turns on the picture, PositionMove
    // the marker around it.
    for (const Handle<ui::Image>& h : objUserImg)
        if (ui::Image* image = h.Get())
            image->GetSceneObject().SetActive(false);
}

void Popup_TourMap::SetObj(int iTour)
{
    // Stays -1 on each early return below, which tells Marker() that no marker was chosen.
    m_iMarker = -1;
    // Piece k belongs to tour k + 2, so tour 4 opens pieces 0, 1 and 2, for tours 2 to 4, and tour
    // 1 opens none. The index is checked against objMapOpen alone, so objMapClose must be at least
    // as long; Make appends to both together.
    for (int k = 0; k <= iTour - 2 && static_cast<size_t>(k) < objMapOpen.size(); ++k)
    {
        Show(objMapOpen[static_cast<size_t>(k)], true);
        Show(objMapClose[static_cast<size_t>(k)], false);
    }
    const int gauges = static_cast<int>(objGaugeAble.size());
    // Gauges are indexed by tour - 1, so the current tour's own gauge is included: tour 4 lights
    // gauges 0 to 3. objGaugeDisable must be at least as long as objGaugeAble.
    for (int i = 0; i <= iTour - 1 && i < gauges; ++i)
    {
        Show(objGaugeAble[static_cast<size_t>(i)], true);
        Show(objGaugeDisable[static_cast<size_t>(i)], false);
    }
    // Before any match (tour 0) there is no current tour: the closed map.
    if (iTour < 1 || iTour - 1 >= gauges)
        return;
    const size_t current = static_cast<size_t>(iTour - 1);
    // InitInfo has stopped the gauge animations, so just the current tour's gauge pulses.
    if (current < animGaugeAble.size())
        if (ui::UIAnimation* anim = animGaugeAble[current].Get())
            anim->SetEnabled(true);
    if (ZorvoNetData::Static == nullptr)
        return;
    const netdata::StageInfo& stages = ZorvoNetData::STAGE_INFO();
    if (iTour == stages.GetTotalStageCount())
    {
        // The last tour: nothing further to reach.
        Show(objGaugeAble[current], false);
        Show(objGaugeDisable[current], true);
        if (current < animGaugeAble.size())
            if (ui::UIAnimation* anim = animGaugeAble[current].Get())
                anim->SetEnabled(false);
        // Leaving here starts no routine and shows no marker.
        return;
    }
    // The gauge's parent is the tour's place object, which lies under the same area as the
    // markers. Its local position can therefore be used directly as a marker position.
    const SceneObject* gauge = objGaugeAble[current].Get();
    const SceneObject* parent = gauge ? gauge->GetParent() : nullptr;
    const glm::vec3 p = parent ? parent->GetTransform().GetLocalPosition() : glm::vec3(0.0f);
    const int d = Direction(iTour);
    // Horizontal gauges are centred on the place, vertical ones reach 140 up from it, as Make
    // draws them. Tour 1 at (260, -360) runs from x 330 to x 190; tour 4 at (-380, -70) runs from
    // y -70 up to y 70; tour 8 at (400, 40) runs from y 180 down to y 40.
    switch (d)
    {
    case 0:
        m_vUserGaugePosStart = {p.x + kGaugeHalf, p.y, p.z};
        m_vUserGaugePosEnd = {p.x - kGaugeHalf, p.y, p.z};
        break;
    case 1:
        m_vUserGaugePosStart = p;
        m_vUserGaugePosEnd = {p.x, p.y + kGaugeLength, p.z};
        break;
    case 2:
        m_vUserGaugePosStart = {p.x - kGaugeHalf, p.y, p.z};
        m_vUserGaugePosEnd = {p.x + kGaugeHalf, p.y, p.z};
        break;
    default:
        m_vUserGaugePosStart = {p.x, p.y + kGaugeLength, p.z};
        m_vUserGaugePosEnd = p;
        break;
    }
    if (d >= static_cast<int>(objUserImg.size()))
        return;
    m_iMarker = d;
    // The marker shows the default picture (the player's own is not downloaded yet).
    if (ui::Image* image = objUserImg[static_cast<size_t>(d)].Get())
        image->GetSceneObject().SetActive(true);
    // Stage indices start at 0, so index iTour is the entry after the iTour-th: its star
    // requirement is the goal of this gauge. A tour equal to the stage count has already returned
    // above, as its index would be one past the last stage.
    const int needed =
        static_cast<int>(IntOf(stages.GetStageInfo(stages.GetStageID(iTour), eALLEY_DATA::UNLOCK_TROPHY)));
    const int stars = ZorvoNetData::PROFILE().GetTotalStarCount();
    SetStars(d, stars, needed);
    // The path is straight, so one coordinate is enough to describe the walk; SetUserPosition
    // takes the other from the start point.
    const bool alongX = d == 0 || d == 2;
    const float start = alongX ? m_vUserGaugePosStart.x : m_vUserGaugePosStart.y;
    const float end = alongX ? m_vUserGaugePosEnd.x : m_vUserGaugePosEnd.y;
    // For tour 1, with 100 stars needed, 20 before and 50 now, the fractions are 0.2 and 0.5, so
    // the marker walks from x 302 to x 260.
    m_fCalPosStart = GetLerpValue(start, end, GetNormalized(m_PrevStarCnt, needed, 0));
    m_fCalPosEnd = GetLerpValue(start, end, GetNormalized(stars, needed, 0));
    // The star counts travel as arguments, but the routine reads its positions from m_fCalPosStart
    // and m_fCalPosEnd, so both must be set before it starts.
    m_move = StartRoutine(PositionMove(d, m_PrevStarCnt, stars, needed), "PositionMove");
}

void Popup_TourMap::SetStars(int selectIndex, int stars, int needed)
{
    if (static_cast<size_t>(selectIndex) < textStarCount.size())
        if (ui::Text* t = textStarCount[static_cast<size_t>(selectIndex)].Get())
            t->SetText(std::to_string(stars) + " / " + std::to_string(needed));
}

void Popup_TourMap::SetUserPosition(int iSelect, float start, float end, float t)
{
    if (iSelect < 0 || static_cast<size_t>(iSelect) >= objUser.size())
        return;
    SceneObject* marker = objUser[static_cast<size_t>(iSelect)].Get();
    if (marker == nullptr)
        return;
    const float v = GetLerpValue(start, end, t);
    const glm::vec3 from = m_vUserGaugePosStart;
    // Only the coordinate along the gauge changes; the others stay at the start point's values,
    // which keeps the marker on the bar.
    marker->GetTransform().SetLocalPosition(iSelect == 0 || iSelect == 2 ? glm::vec3(v, from.y, from.z)
                                                                         : glm::vec3(from.x, v, from.z));
}

void Popup_TourMap::SetCalPos(int iSelect, int /*iNomal*/)
{
    m_fCalPosStart = iSelect == 0 || iSelect == 2 ? m_vUserGaugePosStart.x : m_vUserGaugePosStart.y;
}

// True when the profile now has more open stages than the tour stored when the match began: a
// stored 3 against 4 open stages means a new piece, equal numbers mean none.
bool Popup_TourMap::MapUnlockCheck() const
{
    return ZorvoNetData::Static != nullptr && PrefsMgr::Instance().GetInt(PrefsMgr::strFinalOpenTour, 0) <
                                                  ZorvoNetData::PROFILE().GetOpenStageCount();
}

// Plays in steps: wait at the old position, walk to the new one, show the gained stars, and open a
// piece if a tour was reached. Since it runs across ticks, handles and the data model are looked
// up again at each use.
Routine Popup_TourMap::PositionMove(int selectIndex, int prevMyStar, int curMyStar, int nextUnlockStar)
{
    const size_t d = static_cast<size_t>(selectIndex);
    // The marker is placed before it is shown, so it doesn't appear at its old spot first. With
    // the start passed for both ends, t has no effect.
    SetUserPosition(selectIndex, m_fCalPosStart, m_fCalPosStart, 0.0f);
    if (d < objUser.size())
        Show(objUser[d], true);
    // SetObj has written the current count; this goes back to the earlier one so that the number
    // can climb with the marker.
    SetStars(selectIndex, prevMyStar, nextUnlockStar);
    co_await WaitSeconds{kMarkerWait};
    // progress adds up elapsed seconds, so the walk takes about one second at any frame rate. The
    // count shown is cut to a whole number: from 20 to 50 at progress 0.25 it is 27.5 and shows
    // 27.
    for (float progress = 0.0f; progress < 1.0f;)
    {
        SetUserPosition(selectIndex, m_fCalPosStart, m_fCalPosEnd, progress);
        SetStars(selectIndex,
                 static_cast<int>(
                     GetLerpValue(static_cast<float>(prevMyStar), static_cast<float>(curMyStar), progress)),
                 nextUnlockStar);
        progress += static_cast<float>(Runtime::Current().GetClock().DeltaTime());
        co_await NextTick{};
    }
    // The loop leaves once progress reaches 1 without drawing that step, so the exact end position
    // and count are set here.
    SetUserPosition(selectIndex, m_fCalPosStart, m_fCalPosEnd, 1.0f);
    SetStars(selectIndex, curMyStar, nextUnlockStar);
    if (d < objParticle.size())
        Show(objParticle[d], true);
    if (d < objGainStarCount.size())
        Show(objGainStarCount[d], true);
    // Without a match result the gain is 0. A zero is shown without a plus, and a negative number
    // brings its own minus sign.
    const int gained = ZorvoNetData::Static != nullptr && ZorvoNetData::Static->gameResultMine
                           ? ZorvoNetData::Static->gameResultMine->star_add
                           : 0;
    if (d < textGainStarCount.size())
        if (ui::Text* t = textGainStarCount[d].Get())
            t->SetText((gained > 0 ? "+" : "") + std::to_string(gained));
    co_await WaitSeconds{kGainWait};
    // With 5 open stages k is 3, the piece of tour 5. Fewer than 2 open stages, or no data model,
    // give a negative k, which the next check rejects before it is used as an index.
    const int k = ZorvoNetData::Static != nullptr ? ZorvoNetData::PROFILE().GetOpenStageCount() - 2 : -1;
    // When no new tour was reached the routine ends here and the marker stays visible; it is
    // hidden only after a piece has opened.
    if (!MapUnlockCheck() || k < 0 || static_cast<size_t>(k) >= objMapOpen.size())
        co_return;
    Show(objMapOpen[static_cast<size_t>(k)], true);
    if (static_cast<size_t>(k) < objMapClose.size())
        Show(objMapClose[static_cast<size_t>(k)], false);
    if (static_cast<size_t>(k) < objEffect.size())
        Show(objEffect[static_cast<size_t>(k)], true);
    EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::CHANNEL_BET, false);
    co_await WaitSeconds{kHideMarkerWait};
    if (d < objUser.size())
        Show(objUser[d], false);
}

// Closing goes through the PopupCtrl that Make puts on the same object. Both the close button and
// the OK button end up here.
void Popup_TourMap::OnClickOk()
{
    if (PopupCtrl* ctrl = GetSceneObject().GetComponent<PopupCtrl>())
        ctrl->Close();
}

// ---- the scene -------------------------------------------------------------------------------------

void Popup_TourMap::Register(Runtime& runtime, PopupMgr& popups)
{
    runtime.RegisterTemplate(kTemplate, &Popup_TourMap::Make);
    // The list grows only when it is too short, and resizing upwards keeps the templates already
    // entered for other popups.
    if (popups.m_arrPopupTemplates.size() < static_cast<size_t>(ePOPUP::END))
        popups.m_arrPopupTemplates.resize(static_cast<size_t>(ePOPUP::END));
    popups.m_arrPopupTemplates[static_cast<size_t>(ePOPUP::TOUR_MAP)] = kTemplate;
}

// The order of the appends is what the rest of the class indexes by: gauges at tour - 1, pieces at
// tour - 2, markers at the path direction. A new list has to be filled in the same loop as its
// companions.
SceneObject* Popup_TourMap::Make(SceneObject* parent)
{
    const kit::UiTheme& theme = kit::Theme();
    kit::PopupFrame frame = kit::MakePopupFrame(*parent, "Popup_TourMap", {980, 1420}, "TOUR MAP", true);
    SceneObject* root = frame.root;
    // The popup is inactive while its parts and handles are put together, and it is returned that
    // way.
    root->SetActive(false);
    auto* ctrl = root->AddComponent<PopupCtrl>();
    ctrl->m_bUseBackground = true;
    auto* map = root->AddComponent<Popup_TourMap>();
    // The button listeners capture this handle and check it on each click, so they don't depend on
    // the component still being there.
    Handle<Popup_TourMap> self(map);
    if (frame.closeButton != nullptr)
    {
        map->objBtnClose = &frame.closeButton->GetSceneObject();
        frame.closeButton->onClick.AddListener(
            [self]
            {
                if (Popup_TourMap* m = self.Get())
                    m->OnClickOk();
            });
    }
    kit::AddFooterButton(frame, "OK", "OK", kit::ButtonRole::Primary)
        ->onClick.AddListener(
            [self]
            {
                if (Popup_TourMap* m = self.Get())
                    m->OnClickOk();
            });

    SceneObject* area = kit::Panel(*frame.body, "Map", Place::Fill(20), theme.panelInset);
    const std::string kitFolder = kit::UiPictures::KitFolder;
    const int tours = TourCount();
    for (int t = 1; t <= tours; ++t)
    {
        const glm::vec2 p = GaugePlace(t);
        const int d = Direction(t);
        const bool alongX = d == 0 || d == 2;
        SceneObject* place = kit::Widget(*area, "Tour" + std::to_string(t), Place::Center({0, 0}, p));
        // The bar runs along the path from the gauge's place: centred on it across, from it up or down.
        const glm::vec2 size = alongX ? glm::vec2(kGaugeLength + 24, 26) : glm::vec2(26, kGaugeLength + 24);
        // The bar is 24 longer than the 140 units the marker travels, which leaves 12 beyond each
        // end of the walk. A vertical bar is shifted up by half the walk because its path starts
        // at the place itself.
        const glm::vec2 centre = alongX ? glm::vec2(0) : glm::vec2(0, kGaugeHalf);
        ui::Image* off = Plate(*place, "GaugeDisable", theme.row, Place::Center(size, centre));
        ui::Image* on = Plate(*place, "GaugeAble", theme.textValue, Place::Center(size, centre));
        ui::UIAnimation* pulse = Pulse(on->GetSceneObject(), 1.0f, 1.0f, 1.12f);
        // Off until SetObj enables the pulse of the current tour.
        pulse->SetEnabled(false);
        map->objGaugeDisable.emplace_back(&off->GetSceneObject());
        map->objGaugeAble.emplace_back(&on->GetSceneObject());
        map->animGaugeAble.emplace_back(pulse);
        ui::Text* label = kit::Label(*place, "Label", "TOUR " + std::to_string(t), TextRole::Muted,
                                     Place::Center({160, 36}, d == 2 ? glm::vec2(0, 40) : glm::vec2(0, -36)));
        label->SetAlignment(ui::TextAnchor::MiddleCenter);
        label->SetFontSize(24);
        // Tour 1 gets a gauge but no piece, which is why the piece lists begin with tour 2.
        if (t < 2)
            continue;
        // The tour's piece of the map beside its gauge, closed until the tour opens.
        const glm::vec2 offset = d == 0   ? glm::vec2(0, -120)
                                 : d == 1 ? glm::vec2(170, kGaugeHalf)
                                 : d == 2 ? glm::vec2(0, -130)
                                          : glm::vec2(-170, kGaugeHalf);
        SceneObject* piece = kit::Widget(*place, "Piece", Place::Center({150, 96}, offset));
        ui::Image* glow = Plate(*piece, "Effect", render::Color(1.0f, 0.85f, 0.35f, 0.8f), Place::Fill(-14));
        // This pulse stays enabled, unlike the gauge's; InitInfo and PositionMove switch the whole
        // glow object instead.
        Pulse(glow->GetSceneObject(), 0.8f, 0.96f, 1.06f);
        SceneObject* openLook = kit::Widget(*piece, "OpenLook", Place::Fill());
        Picture(*openLook, "Banner",
                std::string(kit::UiPictures::StageCardFolder) + std::to_string(FirstStageOfTour(t)),
                Place::Fill(4));
        SceneObject* closed = kit::Widget(*piece, "Closed", Place::Fill());
        Plate(*closed, "Plate", render::Color(0.1f, 0.12f, 0.2f, 1.0f), Place::Fill());
        Picture(*closed, "Lock", kitFolder + "Lock", Place::Center({64, 64}));
        map->objMapOpen.emplace_back(openLook);
        map->objMapClose.emplace_back(closed);
        map->objEffect.emplace_back(&glow->GetSceneObject());
    }
    // The markers, one per path direction: the player's picture on a pin, the stars, a burst and the
    // stars the match gave.
    for (int d = 0; d < kDirections; ++d)
    {
        // The marker's origin is the point that travels along the gauge. The dot sits on it, while
        // the picture is centred 84 above and the star count 142 above, clear of the bar.
        SceneObject* marker = kit::Widget(*area, "User" + std::to_string(d), Place::Center({0, 0}));
        Disc(*marker, "Ring", theme.textValue, Place::Center({124, 124}, {0, 84}));
        ui::Image* picture =
            Disc(*marker, "Picture", render::Color(1.0f), Place::Center({108, 108}, {0, 84}));
        // Disc has given the image the round disc texture; it is cleared so that the picture comes
        // from the sprite set next.
        picture->SetTexture(nullptr);
        picture->SetSprite(std::string(ZorvoResourceManager::spriteUserInfoPath) + "DefaultPicture");
        Disc(*marker, "Dot", theme.textValue, Place::Center({30, 30}));
        SceneObject* pill = kit::Panel(*marker, "Stars", Place::Center({180, 48}, {0, 142}), theme.panel);
        ui::Text* stars = kit::Label(*pill, "Text", "", TextRole::Value, Place::Fill());
        stars->SetAlignment(ui::TextAnchor::MiddleCenter);
        SceneObject* burst = kit::Widget(*marker, "Particle", Place::Center({200, 200}, {0, 66}));
        for (int i = 0; i < 8; ++i)
        {
            // Eight sparks share a full turn, 45 degrees apart on a circle of radius 80: spark 0
            // is at (80, 0) and spark 2 at about (0, 80).
            const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
            Disc(*burst, "Spark" + std::to_string(i), render::Color(1.0f, 0.9f, 0.45f, 0.95f),
                 Place::Center({16, 16}, {80.0f * std::cos(a), 80.0f * std::sin(a)}));
        }
        Pulse(*burst, 0.6f, 0.85f, 1.15f);
        SceneObject* gain = kit::Panel(*marker, "Gain", Place::Center({110, 48}, {110, 90}), theme.positive);
        ui::Text* gainText = kit::Label(*gain, "Text", "", TextRole::Value, Place::Fill());
        gainText->SetAlignment(ui::TextAnchor::MiddleCenter);
        map->objUser.emplace_back(marker);
        map->objUserImg.emplace_back(picture);
        map->textStarCount.emplace_back(stars);
        map->objParticle.emplace_back(burst);
        map->objGainStarCount.emplace_back(gain);
        map->textGainStarCount.emplace_back(gainText);
    }
    return root;
}
} // namespace zorvo
