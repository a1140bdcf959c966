#pragma once
// Builds the stage carousel into the lobby's channel block: a heading with the player's total stars
// (a tap explains them), the cards in the middle ("Carousel/Stage<index>", each with its "Start"
// button), the arrows either side and, under the cards, TRAINING on the focused stage and HOME.
//
//   UIChannelMgr* carousel = ChannelScreen::Build(channelBlock);
//
// The block is the 1080-wide channel area between the lobby's title bar and its bottom menu. The
// cards are made when the carousel wakes, from the server's stage table. Main thread.

namespace zorvo
{
class SceneObject;
class UIChannelCtrl;
class UIChannelMgr;

class ChannelScreen
{
public:
    static constexpr float kCardWidth = 480.0f, kCardHeight = 1040.0f;
    static UIChannelMgr* Build(SceneObject& block);
    // One stage card under parent (the carousel's card template).
    static UIChannelCtrl* BuildStageCard(SceneObject& parent, int index);
};
} // namespace zorvo
