/*
 * Simulates particles on the CPU and turns them into billboards. Update() passes the frame's delta
 * time to Simulate(), which moves and retires live particles and then has Emit() add new ones;
 * Collect() reads the result through GetBillboards(). Play() resets the generator and the emission
 * counters but leaves live particles alone, so a restart needs Clear() as well to repeat a run
 * exactly.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ProceduralImages.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zorvo::render
{
ZORVO_CLASS_INFO(ParticleSystem, )

namespace
{
const std::shared_ptr<const Material>& DefaultParticleMaterial()
{
    static const auto material = std::make_shared<const Material>(
        Material{.texture = std::make_shared<const Image>(images::SoftDot(32)),
                 .blend = BlendMode::Additive,
                 .lit = false});
    return material;
}
} // namespace

void ParticleSystem::Start()
{
    // Start, not Awake: the creator sets the settings after AddComponent, which already woke us.
    if (settings.playOnAwake && !m_playing)
        Play();
}

void ParticleSystem::Update()
{
    Simulate(Runtime::Current().GetClock().DeltaTime());
}

float ParticleSystem::Random01()
{
    // xorshift32: cheap, and the same on every platform.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return float(m_random >> 8) / float(1u << 24);
}

void ParticleSystem::Play()
{
    m_playing = true;
    // A zero state would stay zero through every xorshift step, so seed 0 is replaced by 1.
    m_random = settings.seed ? settings.seed : 1u;
    m_cycleTime = 0.0f;
    m_emitCarry = 0.0f;
}

void ParticleSystem::Stop()
{
    m_playing = false;
}

void ParticleSystem::Emit(int count)
{
    const Transform& transform = GetTransform();
    const glm::vec3 up = transform.Up();
    const glm::vec3 right = transform.Right();
    const glm::vec3 forward = transform.Forward();
    const float spread = glm::radians(std::clamp(settings.spreadDegrees, 0.0f, 180.0f));
    // Stops at maxParticles and drops the rest. Each particle takes four random draws, and their
    // order is part of what a seed reproduces.
    for (int i = 0; i < count && int(m_particles.size()) < settings.maxParticles; ++i)
    {
        // A direction inside the cone: uniform in angle around the axis, uniform in cos(polar).
        const float cosPolar = 1.0f - Random01() * (1.0f - std::cos(spread));
        // With a spread of 180 degrees cosPolar spans -1..1, the full sphere; with 0 it is 1,
        // straight up. The max() keeps rounding from feeding sqrt a negative.
        const float sinPolar = std::sqrt(std::max(0.0f, 1.0f - cosPolar * cosPolar));
        const float around = Random01() * 2.0f * std::numbers::pi_v<float>;
        const glm::vec3 direction =
            up * cosPolar + (right * std::cos(around) + forward * std::sin(around)) * sinPolar;
        // The cube root spreads starting points evenly by volume instead of crowding them at the
        // centre.
        const glm::vec3 offset = direction * (settings.shapeRadius * std::cbrt(Random01()));
        Particle p;
        p.position = settings.worldSpace ? transform.GetPosition() + offset : offset;
        p.velocity = direction * settings.startSpeed;
        p.rotation = Random01() * 2.0f * std::numbers::pi_v<float>;
        m_particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt)
{
    if (dt <= 0.0f)
        return;
    for (Particle& p : m_particles)
    {
        p.age += dt;
        p.velocity += settings.gravity * dt;
        p.position += p.velocity * dt;
    }
    // Done before emission, so expired particles free room under maxParticles.
    std::erase_if(m_particles, [&](const Particle& p) { return p.age >= settings.lifetime; });
    if (!m_playing)
        return;
    m_cycleTime += dt;
    // Whole particles are emitted and the fraction is carried over: at 10 per second and dt 0.06
    // the carry goes 0.6, then 1.2, which emits one and leaves 0.2.
    m_emitCarry += settings.emissionRate * dt;
    const int due = int(m_emitCarry);
    m_emitCarry -= float(due);
    Emit(due);
    if (m_cycleTime >= settings.duration)
    {
        // Looping keeps the overshoot: with duration 1, time 1.05 continues at 0.05. The lower
        // bound avoids fmod by zero.
        if (settings.loop)
            m_cycleTime = std::fmod(m_cycleTime, std::max(settings.duration, 1e-3f));
        else
            m_playing = false;
    }
}

void ParticleSystem::GetBillboards(std::vector<Billboard>& out, bool local) const
{
    out.reserve(out.size() + m_particles.size());
    const float life = std::max(settings.lifetime, 1e-6f);
    for (const Particle& p : m_particles)
    {
        const float t = std::clamp(p.age / life, 0.0f, 1.0f);
        const float size = settings.startSize + (settings.endSize - settings.startSize) * t;
        // Converted below when the stored space and the requested one differ.
        glm::vec3 position = p.position;
        if (settings.worldSpace && local)
            position = GetTransform().InverseTransformPoint(p.position);
        else if (!settings.worldSpace && !local)
            position = GetTransform().TransformPoint(p.position);
        out.push_back(Billboard{position, glm::vec2(size), p.rotation,
                                settings.startColor + (settings.endColor - settings.startColor) * t});
    }
}

void ParticleSystem::Collect(RenderFrame& frame) const
{
    if (m_particles.empty() || drawnByUi)
        return;
    BillboardBatch batch;
    batch.material = material ? material : DefaultParticleMaterial();
    batch.layer = Layer();
    GetBillboards(batch.items, false);
    frame.billboards.push_back(std::move(batch));
}
} // namespace zorvo::render
