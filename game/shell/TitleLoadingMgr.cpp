/*
 * Drives a title loading bar from broadcast events through two numbers, a target and a shown
 * value. The progress event raises only the target, while a routine started on each enable moves
 * the shown value after it and draws each step. Widgets are looked up through their handles at
 * each use, so a missing one is skipped.
 */
#include "game/shell/TitleLoadingMgr.h"

#include "engine/core/Runtime.h"
#include "game/core/WyEventListener.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zorvo
{
// looked up by name: keep as written
// clang-format off
ZORVO_CLASS_INFO(TitleLoadingMgr,
                 ZORVO_HANDLER(EVENT_TITLE_LOADING_PROGRESS_START)
                 ZORVO_HANDLER(EVENT_TITLE_LOADING_PROGRESS))
// clang-format on

void TitleLoadingMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void TitleLoadingMgr::OnEnable()
{
    if (SceneObject* root = m_objRoot.Get())
        root->SetActive(false);
    // Two bars running at once would both write m_fShown, so the old one is stopped first. The
    // target is not reset here: a restarted bar climbs from 0 to what has been added so far.
    StopRoutine(m_bar);
    m_bar = StartRoutine(Bar(), "Bar");
}

void TitleLoadingMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    StopAllRoutines();
}

Routine TitleLoadingMgr::Bar()
{
    m_fShown = 0.0f;
    m_bDone = false;
    while (m_fShown < 0.99f)
    {
        // A 0.02 s frame closes 0.1 of the gap; from 0.2 s on the cap of 1 lands exactly on the
        // target instead of overshooting it.
        const float blend = std::min(Runtime::Current().GetClock().DeltaTime() * 5.0f, 1.0f);
        m_fShown += (m_fTargetProgress - m_fShown) * blend;
        Show(m_fShown);
        co_await NextTick{};
    }
    m_fShown = 1.0f;
    Show(1.0f);
    co_await WaitSeconds{1.0f};
    m_bDone = true;
}

void TitleLoadingMgr::Show(float value)
{
    if (ui::Image* image = m_imageProgress.Get())
        image->SetFillAmount(value);
    if (ui::Text* text = m_textProgress.Get())
        text->SetText(std::to_string(std::lround(value * 100.0f)) + "%");
}

void TitleLoadingMgr::EVENT_TITLE_LOADING_PROGRESS_START()
{
    if (SceneObject* root = m_objRoot.Get())
        root->SetActive(true);
    if (ui::Image* image = m_imageProgress.Get())
        image->SetFillAmount(0.0f);
    if (ui::Text* text = m_textProgress.Get())
        text->SetText("0%");
}

void TitleLoadingMgr::EVENT_TITLE_LOADING_PROGRESS(float fProgress)
{
    m_fTargetProgress += fProgress;
}
} // namespace zorvo
