#pragma once
// Builds the in-game ball switcher into a heads-up display: the icon of the ball-change button and
// the panel of the two ball lists above it (with the tap-to-close background behind), and fills the
// display's hooks that reach them (open on the change button, initialise with the game). Widget
// names: "BowlSelectorBG", "BowlSelector" (its "First"/"Second" backgrounds and
// "FirstList"/"SecondList"). The older ball drawer (ZorvoUIPlayInvenChange) is not built: its picks
// change no ball, and a list that ignores the player's choice would look broken; the switcher is
// the way to change balls. Main thread only.

namespace zorvo
{
class SceneObject;
class UIBowlSelectorMgr;
class ZorvoUIPlay;

class BowlSwitcherBuilder
{
public:
    BowlSwitcherBuilder() = delete;

    // Adds the switcher under canvas (the display's canvas); returns the panel.
    static UIBowlSelectorMgr* Build(ZorvoUIPlay& hud, SceneObject& canvas);
};
} // namespace zorvo
