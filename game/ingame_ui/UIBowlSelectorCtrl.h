#pragma once
// One ball button of the in-game ball switcher (UIBowlSelectorMgr): the ball's icon, its kind on a
// tinted strip and the in-use mark when it is the ball of the button's own sequence. A press swaps the
// ball of the coming roll: at once in training, otherwise by asking the game server, whose echo does
// the switch (the panel refreshes on it). Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTypes.h"
#include "game/data/DataEnums.h"
#include "game/data/ZorvoProfile.h"

#include <array>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Image;
class Text;
} // namespace ui

class UIBowlSelectorCtrl : public Component
{
    ZORVO_CLASS(UIBowlSelectorCtrl, Component)

public:
    // Kind captions. looked up by the string table: keep as written
    static constexpr int kTextStraight = 10357, kTextPower = 10358, kTextBounce = 10359;

    netdata::Bowl m_bowl;
    Handle<ui::Image> m_imgBowlIcon;
    Handle<SceneObject> m_objInUse;
    Handle<ui::Text> m_textType;
    Handle<ui::Image> m_imgTypeBG;
    std::array<render::Color, 3> m_arrColor{}; // tints by eBALL_TYPE (scene data)
    eBALL_SEQUENCE m_eBelongsSequence = eBALL_SEQUENCE::FIRST;
    eBALL_TYPE m_eBallType = eBALL_TYPE::STRAIGHT;

    // Stores the sequence and the ball; the kind is the ball table's TYPE of the ball at level 1.
    void Initialize(eBALL_SEQUENCE eSequence, const netdata::Bowl& bowl);
    // Icon, in-use mark and kind caption from the data model.
    void Refresh();
    // The press (bound by the builder).
    void OnClick_BowlSelector();

    // The ball table's kind of a ball at level 1 (STRAIGHT when unknown).
    static eBALL_TYPE TypeOf(int iBowlID);
};
} // namespace zorvo
