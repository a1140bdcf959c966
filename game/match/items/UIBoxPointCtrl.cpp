/*
 * Builds a small popup under a canvas and moves it with a point of the 3D scene. Make wires the
 * widgets. The event handler fills in the points and icon, then starts one follow routine each for
 * the text root and the particle. Each routine shows its element, places it at every step and
 * hides it when the time is up. The handles are checked at use, so a missing widget is skipped.
 */
#include "game/match/items/UIBoxPointCtrl.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ScreenKit.h"
#include "game/data/ZorvoSocketCodes.h"

#include <string>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(UIBoxPointCtrl,
    ZORVO_HANDLER(EVENT_UI_INGAME_PIN_BOX_AQUIRED))
// clang-format on

UIBoxPointCtrl* UIBoxPointCtrl::Make(SceneObject* canvasRoot)
{
    SceneObject* self = kit::Widget(*canvasRoot, "BoxPoint", kit::Place::Fill());
    // Both elements sit at the canvas's bottom-left corner: their anchored position is the canvas point.
    const kit::Place corner{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 90.0f}};
    SceneObject* root = kit::Widget(*self, "Root", corner);
    SceneObject* particle =
        kit::Panel(*self, "Particle",
                   {corner.anchorMin, corner.anchorMax, corner.pivot, corner.position, {120.0f, 120.0f}},
                   render::Rgba8(0xFFD24A55));
    kit::RoundedImage(*particle, render::Rgba8(0xFFD24A55), 1.0f);
    // Made before the main text and offset by (3, -3) so that it lies behind it; the handler
    // writes the same string to both.
    ui::Text* shadow =
        kit::Label(*root, "PointShadow", "", kit::TextRole::Title, kit::Place::Center({220, 90}, {3, -3}));
    shadow->SetColor(render::Rgba8(0x00000099));
    ui::Text* text = kit::Label(*root, "Point", "", kit::TextRole::Title, kit::Place::Center({220, 90}));
    text->SetColor(render::Rgba8(0xFFE45CFF));
    // Both icons take the same place left of the number, so at most one may be active.
    SceneObject* gold =
        kit::Panel(*root, "GoldIcon", kit::Place::Left({46, 46}, -40), render::Rgba8(0xFFC21AFF));
    kit::RoundedImage(*gold, render::Rgba8(0xFFC21AFF), 1.0f);
    SceneObject* coin =
        kit::Panel(*root, "CoinIcon", kit::Place::Left({46, 46}, -40), render::Rgba8(0xE8B04AFF));
    kit::RoundedImage(*coin, render::Rgba8(0xE8B04AFF), 1.0f);

    auto* ctrl = self->AddComponent<UIBoxPointCtrl>();
    ctrl->m_canvas = self->GetComponentInParent<ui::Canvas>();
    ctrl->m_objRoot = root;
    ctrl->m_objParticle = particle;
    ctrl->m_textBonusPoint = text;
    ctrl->m_textBonusPoint2 = shadow;
    ctrl->m_objGoldIcon = gold;
    ctrl->m_objCoinIcon = coin;
    // Runs after the handles are filled, because a hide with unset handles would reach neither
    // element.
    ctrl->HideAndStop();
    return ctrl;
}

void UIBoxPointCtrl::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void UIBoxPointCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void UIBoxPointCtrl::OnEnable()
{
    HideAndStop();
}

void UIBoxPointCtrl::OnDisable()
{
    StopRoutine(m_rootRoutine);
    StopRoutine(m_particleRoutine);
}

void UIBoxPointCtrl::HideAndStop()
{
    for (const Handle<SceneObject>* element : {&m_objRoot, &m_objParticle})
        if (SceneObject* o = element->Get())
            o->SetActive(false);
    StopRoutine(m_rootRoutine);
    StopRoutine(m_particleRoutine);
}

void UIBoxPointCtrl::EVENT_UI_INGAME_PIN_BOX_AQUIRED(Transform* transBox, const std::string& strItemType,
                                                     uint32_t iBonusPoint)
{
    m_strItemType = strItemType;
    if (SceneObject* coin = m_objCoinIcon.Get())
        coin->SetActive(strItemType == ZorvoSocket::ITEM_TYPE::COIN);
    if (SceneObject* gold = m_objGoldIcon.Get())
        gold->SetActive(strItemType == ZorvoSocket::ITEM_TYPE::GOLD);
    const std::string points = "+" + std::to_string(iBonusPoint);
    for (const Handle<ui::Text>* text : {&m_textBonusPoint, &m_textBonusPoint2})
        if (ui::Text* t = text->Get())
            t->SetText(points);
    // The running pair must stop first: a box taken 1.0 s after another would otherwise have its
    // popup hidden after 0.5 s by the older routine.
    StopRoutine(m_rootRoutine);
    StopRoutine(m_particleRoutine);
    m_rootRoutine = StartRoutine(RoutineFollow(m_objRoot, transBox), "RoutineFollowRoot");
    m_particleRoutine = StartRoutine(RoutineFollow(m_objParticle, transBox), "RoutineFollowParticle");
}

// Takes the handle by value, so the coroutine keeps its own copy across the waits. The box pointer
// is read only before the first wait; a null box gives the world origin.
Routine UIBoxPointCtrl::RoutineFollow(Handle<SceneObject> element, Transform* box)
{
    if (SceneObject* e = element.Get())
        e->SetActive(true);
    // The box may be put away while the popup shows: its last place is kept.
    const glm::vec3 boxAt = box ? box->GetPosition() : glm::vec3(0.0f);
    for (float elapsed = 0.0f; elapsed < kShowSeconds; elapsed += Runtime::Current().GetClock().DeltaTime())
    {
        // Camera, canvas and element are looked up again at each step, since any of them can go
        // away during a wait; that step then moves nothing but its time still counts.
        const render::Camera* camera = m_camMain ? m_camMain.Get() : render::Camera::GetMain();
        const ui::Canvas* canvas = m_canvas.Get();
        SceneObject* e = element.Get();
        if (camera && canvas && e)
            if (auto* rect = e->GetComponent<ui::RectTransform>())
            {
                const glm::vec3 screen = camera->WorldToScreenPoint(boxAt);
                rect->SetAnchoredPosition(canvas->ScreenToCanvas({screen.x, screen.y}));
            }
        co_await WaitFixedUpdate{};
    }
    if (SceneObject* e = element.Get())
        e->SetActive(false);
}
} // namespace zorvo
