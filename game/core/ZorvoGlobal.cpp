#include "game/core/ZorvoGlobal.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

#include <vector>

namespace zorvo
{
namespace
{
ZorvoGlobal*& StaticGlobal()
{
    static ZorvoGlobal* global = nullptr;
    return global;
}

std::function<void()>& GoBackToTitle()
{
    static std::function<void()> goBack;
    return goBack;
}
} // namespace

ZORVO_CLASS_INFO(ZorvoGlobal)

ZorvoGlobal::~ZorvoGlobal()
{
    if (StaticGlobal() == this)
        StaticGlobal() = nullptr;
}

ZorvoGlobal* ZorvoGlobal::Static()
{
    return StaticGlobal();
}

void ZorvoGlobal::SetGoBackToTitle(std::function<void()> goBackToTitle)
{
    GoBackToTitle() = std::move(goBackToTitle);
}

void ZorvoGlobal::Awake()
{
    if (StaticGlobal() != nullptr && StaticGlobal() != this)
    {
        SceneObject::Destroy(&GetSceneObject());
        return;
    }
    StaticGlobal() = this;
    Runtime::Current().KeepAcrossLoads(GetSceneObject());
}

void ZorvoGlobal::OnDestroy()
{
    if (StaticGlobal() == this)
        StaticGlobal() = nullptr;
}

void ZorvoGlobal::Update()
{
#ifdef ZORVO_DEVELOPER
    if (StaticGlobal() != this)
        return;
    const input::Input* in = input::Input::Current();
    if (in != nullptr && in->GetKeyUp(input::Key::F10))
    {
        if (GoBackToTitle())
            GoBackToTitle()();
        else
            log::Warn("F10: no way back to the title installed");
    }
#endif
}

std::string ZorvoGlobal::SeperateText3UnitByComma(long long inDigit)
{
    if (inDigit < 1000)
        return std::to_string(inDigit);
    std::vector<long long> groups;
    long long value = inDigit;
    while (value >= 1000)
    {
        groups.push_back(value % 1000);
        value /= 1000;
    }
    std::string text = std::to_string(value);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    {
        const std::string digits = std::to_string(*it);
        text += ',';
        text += std::string(3 - digits.size(), '0') + digits;
    }
    return text;
}
} // namespace zorvo
