/*
 * Builds the front board from simple meshes and drives its pin lamps from bus events. Make creates
 * the parts and keeps handles to them; Awake subscribes and Start enters IDLE. The event handlers
 * request states, and the hold routines wait until m_State changes before they call NextState. A
 * throw result also starts a separate lamp routine, which works on the same lamps as the reset
 * sequence.
 */
#include "game/lane/props/ZorvoFrontDispaly.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/WyEventListener.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/props/PinStateDisplay.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoFrontDispaly,
    ZORVO_HANDLER(EVENT_FRONT_DISPLAY_RESET)
    ZORVO_HANDLER(EVENT_FRONT_DISPLAY_NEXT_ROLL)
    ZORVO_HANDLER(EVENT_THROW_RESULT)
    ZORVO_ROUTINE(IDLE_STATE)
    ZORVO_ROUTINE(RESET_STATE)
    ZORVO_ROUTINE(PIN_STATE_STATE)
    ZORVO_ROUTINE(SPARE_STATE)
    ZORVO_ROUTINE(STRIKE_STATE)
    ZORVO_ROUTINE(DOUBLE_STATE)
    ZORVO_ROUTINE(TURKEY_STATE)
    ZORVO_ROUTINE(GUTTER_STATE))
// clang-format on

namespace
{
using render::Rgba8;

// The board's face: lamps laid out like the rack seen from the foul line, scaled down.
constexpr float kRackScale = 0.36f; // board metres per metre of rack
// The sockets, glows and label offsets are multiples of this radius, so they scale with it; the
// glow, for instance, is 0.045 x 1.7 = 0.0765 m.
constexpr float kLampRadius = 0.045f;
constexpr float kPanelWidth = 0.92f;
constexpr float kPanelHeight = 0.62f;
constexpr float kPanelDepth = 0.04f;

// Unlit and without specular, so a part keeps its own colour whatever the scene's lights do.
std::shared_ptr<const render::Material> Flat(render::Color color, bool alpha = false)
{
    auto m = std::make_shared<render::Material>();
    m->color = color;
    m->lit = false;
    m->specular = 0.0f;
    if (alpha)
        m->blend = render::BlendMode::Alpha;
    return m;
}

// With a null mesh this yields a bare object without a renderer. The position is local to the
// parent.
SceneObject* Part(SceneObject* parent, const std::string& name, const std::shared_ptr<render::MeshData>& mesh,
                  const std::shared_ptr<const render::Material>& material, const glm::vec3& at)
{
    SceneObject* object = SceneObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(at);
    if (mesh)
    {
        auto* renderer = object->AddComponent<render::MeshRenderer>();
        renderer->SetMesh(mesh);
        renderer->SetSharedMaterial(material);
    }
    return object;
}

// A disc facing the bowler (-z): the cylinder's axis turned from y onto z.
std::shared_ptr<render::MeshData> Disc(float radius, float thickness)
{
    return std::make_shared<render::MeshData>(render::meshes::Cylinder(radius, thickness, 28, true));
}

SceneObject* FacingBowler(SceneObject* object)
{
    // A quarter turn about x carries local +y onto +z, so anything parented to a turned disc has
    // its +y pointing away from the bowler.
    object->GetTransform().SetLocalRotation(
        glm::angleAxis(glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f)));
    return object;
}

// An empty handle is passed over, so a board with some parts unset still works.
void SetShown(const Handle<SceneObject>& object, bool shown)
{
    if (SceneObject* o = object.Get())
        o->SetActive(shown);
}
} // namespace

ZorvoFrontDispaly* ZorvoFrontDispaly::Make(SceneObject* parent, const glm::vec3& localPosition)
{
    namespace R = LaneRegulation;
    SceneObject* root = SceneObject::Create("FrontDisplay", parent);
    root->GetTransform().SetLocalPosition(localPosition);

    // A bezel, then the black face a little in front of it; everything on the face stands out
    // towards -z.
    Part(root, "Bezel",
         std::make_shared<render::MeshData>(
             render::meshes::Box({kPanelWidth + 0.06f, kPanelHeight + 0.06f, kPanelDepth})),
         Flat(Rgba8(0x3B404CFF)), {0.0f, 0.0f, 0.01f});
    Part(root, "Face",
         std::make_shared<render::MeshData>(render::meshes::Box({kPanelWidth, kPanelHeight, kPanelDepth})),
         Flat(Rgba8(0x0D0F14FF)), {0.0f, 0.0f, -0.005f});
    // Comes to -0.04 x 0.5 - 0.01 = -0.03. A smaller z is nearer the bowler, so parts are layered
    // by small steps from here.
    const float front = -kPanelDepth * 0.5f - 0.01f;

    // These meshes are static and serve every board; the materials below are made anew for each
    // board and shared by its ten pins.
    static const auto socket = Disc(kLampRadius * 1.25f, 0.004f);
    static const auto lamp = Disc(kLampRadius, 0.006f);
    static const auto halo = Disc(kLampRadius * 1.7f, 0.002f);
    static const auto label =
        std::make_shared<render::MeshData>(render::meshes::Box({0.03f, 0.012f, 0.004f}));
    static const auto banner =
        std::make_shared<render::MeshData>(render::meshes::Box({kPanelWidth * 0.8f, 0.12f, 0.004f}));
    const auto socketMaterial = Flat(Rgba8(0x2B211DFF));
    const auto lampMaterial = Flat(Rgba8(0xFFC648FF));
    const auto haloMaterial = Flat(Rgba8(0xFF9A1A40), true);
    const auto labelMaterial = Flat(Rgba8(0x8A8F9CFF));

    // Rack spots: the head pin at the front (smallest z) goes lowest on the board, pin 7's side
    // stays on the bowler's left.
    const auto spots = R::PinSpots();
    // Halfway between the first and the last spot, so the rack is centred on the board before the
    // small upward shift below.
    const float midZ = (spots[0].z + spots[9].z) * 0.5f;
    auto* board = root->AddComponent<ZorvoFrontDispaly>();
    for (size_t i = 0; i < spots.size(); ++i)
    {
        const std::string n = std::to_string(i + 1);
        // Depth in the rack becomes height on the board, scaled by 0.36 x 1.25 = 0.45. A pin 0.2 m
        // behind the middle sits at 0.2 x 0.45 + 0.02 = 0.11 m.
        const glm::vec3 at{spots[i].x * kRackScale, (spots[i].z - midZ) * kRackScale * 1.25f + 0.02f, front};
        FacingBowler(Part(root, "Socket" + n, socket, socketMaterial, at + glm::vec3(0.0f, 0.0f, 0.002f)));
        SceneObject* lit =
            FacingBowler(Part(root, "Lamp" + n, lamp, lampMaterial, at - glm::vec3(0.0f, 0.0f, 0.003f)));
        // A child of the lamp, so switching the lamp also switches its glow. Its +y offset moves
        // it back from the lamp's centre, because the lamp has been turned.
        Part(lit, "Glow", halo, haloMaterial, {0.0f, 0.004f, 0.0f});
        // Appended in pin order, which the lamp code depends on: it finds pin n at index n - 1.
        board->arrayPinState.emplace_back(lit);
        board->arrayPinNumber.emplace_back(Part(root, "Number" + n, label, labelMaterial,
                                                at + glm::vec3(0.0f, -kLampRadius * 1.6f, -0.004f)));
    }
    // All five banners share this place, at a height of -0.31 + 0.09 = -0.22 m.
    const glm::vec3 bannerAt{0.0f, -kPanelHeight * 0.5f + 0.09f, front - 0.006f};
    board->rootGutter = Part(root, "Gutter", banner, Flat(Rgba8(0x6A7080FF)), bannerAt);
    board->rootSpare = Part(root, "Spare", banner, Flat(Rgba8(0x3A8CFFFF)), bannerAt);
    board->rootStrike = Part(root, "Strike", banner, Flat(Rgba8(0xFF4A3AFF)), bannerAt);
    board->rootDouble = Part(root, "Double", banner, Flat(Rgba8(0xFF8A2AFF)), bannerAt);
    board->rootTurkey = Part(root, "Turkey", banner, Flat(Rgba8(0xFFD02AFF)), bannerAt);
    board->HideLabelsAndBanners(true, true);
    return board;
}

ZorvoFrontDispaly::State ZorvoFrontDispaly::StateForResult(int result, int strikeAccumulate)
{
    // The run matters only for a strike: result 1 with a run of 2 gives DOUBLE, while result 2
    // gives SPARE whatever the run.
    return pin_display::StateForResult<State>(result, strikeAccumulate);
}

void ZorvoFrontDispaly::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoFrontDispaly::Start()
{
    InitState(State::IDLE);
}

void ZorvoFrontDispaly::OnDestroy()
{
    // Undoes the registration made in Awake, so that the bus does not go on calling a board that
    // is gone.
    WyEventListener::RemoveListener(this);
}

void ZorvoFrontDispaly::EVENT_FRONT_DISPLAY_RESET()
{
    SetNextState(State::RESET);
}

void ZorvoFrontDispaly::EVENT_FRONT_DISPLAY_NEXT_ROLL()
{
    SetNextState(State::IDLE);
}

void ZorvoFrontDispaly::EVENT_THROW_RESULT(int result, int strikeAccumulate, const std::vector<int>& deadPins,
                                           int /*pinDisplay*/, bool /*bLocal*/)
{
    // The list must be replaced before the routine starts, since its pins are copied at that
    // moment. The earlier routine is stopped first so that two never put out lamps together; lamps
    // it had not reached stay lit unless the new list names them.
    listDeadPinNo = deadPins;
    StopRoutine(m_lampRoutine);
    m_lampRoutine = StartRoutine(RoutineDeadLamps(), "RoutineDeadLamps");
    SetNextState(StateForResult(result, strikeAccumulate));
}

// Two flags, because the reset hides the labels one step earlier than the banners.
void ZorvoFrontDispaly::HideLabelsAndBanners(bool labels, bool banners)
{
    if (labels)
        for (const Handle<SceneObject>& number : arrayPinNumber)
            SetShown(number, false);
    if (banners)
        for (const Handle<SceneObject>* root :
             {&rootGutter, &rootSpare, &rootStrike, &rootDouble, &rootTurkey})
            SetShown(*root, false);
}

Routine ZorvoFrontDispaly::IDLE_STATE()
{
    HideLabelsAndBanners(true, true);
    co_await pin_display::HoldState(*this, State::IDLE);
}

Routine ZorvoFrontDispaly::RESET_STATE()
{
    // Unlike the hold states this does not watch m_State: the sequence runs to its end before IDLE
    // is requested.
    co_await ResetSequence();
    SetNextState(State::IDLE);
    NextState();
}

Routine ZorvoFrontDispaly::ResetSequence()
{
    pin_display::ShowAll(arrayPinState, false);
    HideLabelsAndBanners(true, false);
    co_await WaitSeconds{kResetStepSeconds};
    HideLabelsAndBanners(false, true);
    // Together with the wait above, these five make 6 x 0.1 = 0.6 s of darkness before the first
    // lamp.
    for (int i = 0; i < 5; ++i)
        co_await WaitSeconds{kResetStepSeconds};
    for (const Handle<SceneObject>& lamp : arrayPinState)
    {
        SetShown(lamp, true);
        // Waits after the last lamp as well, and also for an empty handle, so ten entries take 1.0
        // s.
        co_await WaitSeconds{kResetStepSeconds};
    }
}

Routine ZorvoFrontDispaly::RoutineDeadLamps()
{
    // A copy of the list: a result arriving meanwhile replaces it and restarts this routine.
    return pin_display::PutOutDeadPins(arrayPinState, listDeadPinNo, kDeadLampSeconds);
}

Routine ZorvoFrontDispaly::PIN_STATE_STATE()
{
    // Passes on the shared hold routine instead of being a coroutine itself; the result states
    // below do the same and differ only in the state they wait on.
    return pin_display::HoldState(*this, State::PIN_STATE);
}

Routine ZorvoFrontDispaly::SPARE_STATE()
{
    return pin_display::HoldState(*this, State::SPARE);
}

Routine ZorvoFrontDispaly::STRIKE_STATE()
{
    return pin_display::HoldState(*this, State::STRIKE);
}

Routine ZorvoFrontDispaly::DOUBLE_STATE()
{
    return pin_display::HoldState(*this, State::DOUBLE);
}

Routine ZorvoFrontDispaly::TURKEY_STATE()
{
    return pin_display::HoldState(*this, State::TURKEY);
}

Routine ZorvoFrontDispaly::GUTTER_STATE()
{
    // The lamps do not depend on this state: if the result's dead-pin list was empty, the lamp
    // routine ends without touching one.
    return pin_display::HoldState(*this, State::GUTTER);
}
} // namespace zorvo
