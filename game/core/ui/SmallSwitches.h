#pragma once
// Three tiny scene switches.
//
// ObjActivator: each time it is enabled the target takes the opposite of m_bUseAsActivator, then,
// once more than m_fDelay seconds of game time have passed, m_bUseAsActivator (on or off after a delay).
// OnOffByClick: enabled, the target is off; each tap flips it.
// ButtonCtrl: a tap raises the bus event named strMethodName without arguments. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace zorvo
{
class ObjActivator : public Component
{
    ZORVO_CLASS(ObjActivator, Component)

public:
    Handle<SceneObject> m_objTarget;
    float m_fDelay = 0.0f;
    bool m_bUseAsActivator = true;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float m_fElapsed = 0.0f;
    bool m_bDone = false;
};

class OnOffByClick : public Component
{
    ZORVO_CLASS(OnOffByClick, Component)

public:
    Handle<SceneObject> m_obj;
    bool bActivate = false;

    void OnClick();

protected:
    void OnEnable() override;
};

class ButtonCtrl : public Component
{
    ZORVO_CLASS(ButtonCtrl, Component)

public:
    std::string strMethodName; // scene data: the bus event a tap raises

    void OnClick();
};
} // namespace zorvo
