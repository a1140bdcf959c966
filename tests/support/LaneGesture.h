#pragma once
// A player's throw through the host's scripted input, for tests that play a lane as a person would:
// take the ball, pull it straight back a quarter of the frame's height, and let go as the swinging
// aiming arrow crosses the middle. `tick` runs one frame (the test's own pace and message pumping).
// Headless and off-screen hosts only (they have a scripted input). Main thread.

#include <functional>

namespace zorvo
{
class GameHost;
class ZorvoLaneMaster;
} // namespace zorvo

namespace zorvo::test
{
// False when there was no ball, camera or scripted input to throw with.
bool ThrowTheBall(GameHost& host, ZorvoLaneMaster& lane, const std::function<void()>& tick);
} // namespace zorvo::test
