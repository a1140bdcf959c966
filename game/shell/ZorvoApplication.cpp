/*
 * Asks the host for a frame when the component wakes, then loads the tables in a routine begun by
 * Start and raises the loaded flag at its end.
 */
#include "game/shell/ZorvoApplication.h"

#include "game/core/LogMgr.h"
#include "game/data/ZorvoTableManager.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoApplication)

ZorvoApplication::Hooks ZorvoApplication::hooks;

glm::ivec2 ZorvoApplication::FrameFor(glm::ivec2 screen)
{
    if (screen.x <= 0 || screen.y <= 0)
        return {kFrameHeight * 9 / 16, kFrameHeight};
    // Divided as doubles, since integer division would make 1080 / 1920 zero; here it gives 0.5625
    // x 1280 = 720.
    const double width = static_cast<double>(screen.x) / static_cast<double>(screen.y) * kFrameHeight;
    return {static_cast<int>(width), kFrameHeight};
}

void ZorvoApplication::Awake()
{
    const glm::ivec2 screen = hooks.screenSize ? hooks.screenSize() : glm::ivec2(0);
    const glm::ivec2 frame = FrameFor(screen);
    LogMgr::Instance().LogFormat("ZorvoApplication: frame {} x {}", frame.x, frame.y);
    if (hooks.setResolution)
        hooks.setResolution(frame, true);
}

void ZorvoApplication::Start()
{
    StartRoutine(Load(), "Load");
}

Routine ZorvoApplication::Load()
{
    // With no manager, or with tables already loaded, nothing is awaited and the flag is set
    // straight away.
    if (ZorvoTableManager* tables = ZorvoTableManager::Static; tables && !tables->IsLoaded())
        co_await tables->RoutineLoad();
    m_bTablesLoaded = true;
}
} // namespace zorvo
