#pragma once
// The title scene's start-up: the frame size the title asks for, and the table load it waits for.
//
// Created: the frame is asked for at a height of 1280 pixels and a width of
// trunc(screen width / screen height x 1280), full screen, running in the background, with the
// developer console on. On the desktop the window belongs to the player and the host fits the
// portrait frame into it; the request goes to `hooks.setResolution`, which the host leaves to the
// window (a desktop game keeps running when it loses focus and has its log for a console).
// Started: runs the table manager's loading routine (ZorvoTableManager, when there is one) and waits
// for it; IsTablesLoaded() tells when it has finished. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <glm/vec2.hpp>

#include <functional>

namespace zorvo
{
class ZorvoApplication : public Component
{
    ZORVO_CLASS(ZorvoApplication, Component)

public:
    struct Hooks
    {
        std::function<void(glm::ivec2 size, bool fullScreen)> setResolution;
        std::function<glm::ivec2()> screenSize;
    };
    static Hooks hooks;
    static constexpr int kFrameHeight = 1280;

    // The frame asked for on a screen of that size (a zero height gives the portrait 720 x 1280).
    static glm::ivec2 FrameFor(glm::ivec2 screen);
    bool IsTablesLoaded() const { return m_bTablesLoaded; }

protected:
    void Awake() override;
    void Start() override;

private:
    Routine Load();
    bool m_bTablesLoaded = false;
};
} // namespace zorvo
