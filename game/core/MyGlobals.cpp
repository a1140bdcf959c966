#include "game/core/MyGlobals.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceId.h"

namespace zorvo
{

namespace
{
std::function<bool()>& TutorialQuery()
{
    static std::function<bool()> query;
    return query;
}

std::function<void()>& QuitHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

bool MyGlobals::IsQemTutorial()
{
    const auto& query = TutorialQuery();
    return query ? query() : false;
}

void MyGlobals::SetGameModeTutorialQuery(std::function<bool()> query)
{
    TutorialQuery() = std::move(query);
}

void MyGlobals::SetDeviceID(std::string_view id)
{
    DeviceID = std::string(id);
}

std::string MyGlobals::GetDeviceID()
{
    if (!DeviceID.empty())
        return DeviceID;
    return platform::DeviceId::Get();
}

void MyGlobals::Quit()
{
    // UseCompleteQuit picks the app's own quit path over the plain one; on the desktop both end the
    // frame loop the same way.
    if (QuitHandler())
        QuitHandler()();
    else
        log::Warn("quit requested before the frame loop was running");
}

void MyGlobals::SetQuitHandler(std::function<void()> handler)
{
    QuitHandler() = std::move(handler);
}
} // namespace zorvo
