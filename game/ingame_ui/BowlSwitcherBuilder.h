#pragma once
// Builds the in-game ball switcher into a heads-up display: the icon of the ball-change button, the
// panel of the two ball lists above it (with the tap-to-close background behind) and the older
// drawer, and fills the display's hooks that reach them (open on the change button, initialise with
// the game, the drawer shown while the local player aims). Widget names: "BowlSelectorBG",
// "BowlSelector" (its "First"/"Second" backgrounds and "FirstList"/"SecondList"), "InvenBowl".
// Main thread only.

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
