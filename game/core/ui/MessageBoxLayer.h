#pragma once
// The message box every scene shows its blocking notices in ("server require v1.2.X", a failed
// sign-in, a sanction, the pending-deletion question): one canvas above the screens and popups
// (below the scene fade), kept across scene loads, with the box (ZorvoUIMsgbox on "MessageBox/Box",
// hidden until a box is raised) and its queue (ZorvoUIMsgboxManager on "MessageBox").
//
//   MessageBox/Box                 the dim that takes every tap while a box shows
//   MessageBox/Box/Panel           the popup frame: its title band is the caption
//   .../Panel/Frame/Body/Message   the message
//   .../Panel/Frame/Footer/Cancel, OK, OKCenter
//
// Made once: a second call finds the one there is. Main thread only.

namespace zorvo
{
class ZorvoUIMsgboxManager;
}

namespace zorvo::kit
{
constexpr int kMessageBoxCanvasOrder = 900; // above the popups, below the scene fade
constexpr const char* kMessageBoxCanvasName = "MessageBox";

ZorvoUIMsgboxManager& EnsureMessageBoxLayer();
} // namespace zorvo::kit
