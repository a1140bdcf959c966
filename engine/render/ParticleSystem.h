#pragma once
// Simple particles: camera-facing quads emitted from the object (over time and in bursts), moving
// in a straight line under gravity, growing or shrinking and fading over their life. Advanced in
// Update by the game's scaled delta time; random values come from the system's own generator,
// seeded by every Play(), so the same seed and steps give the same particles. With playOnAwake
// the system starts playing before its first update. Main thread only.

#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderable.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace zorvo::render
{
struct ParticleSettings
{
    float duration = 1.0f; // seconds of emission per cycle
    bool loop = true;      // start another cycle when one ends
    bool playOnAwake = true;
    float emissionRate = 10.0f; // particles per second while emitting
    int maxParticles = 256;
    float lifetime = 1.0f;   // seconds
    float startSpeed = 1.0f; // metres per second
    float startSize = 0.1f;  // metres
    float endSize = 0.1f;
    Color startColor = Color(1.0f);
    Color endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    glm::vec3 gravity = glm::vec3(0.0f); // acceleration, m/s^2 (world)
    float shapeRadius = 0.0f;            // particles start within this sphere around the object
    float spreadDegrees = 25.0f;         // cone around the object's up axis (180: every direction)
    bool worldSpace = true;              // false: particles follow the object
    uint32_t seed = 1;
};

class ParticleSystem : public Renderable
{
    ZORVO_CLASS(ParticleSystem, Renderable)

public:
    ParticleSettings settings;
    std::shared_ptr<const Material> material; // null: soft white, additive
    // Drawn by the UI (ui::UIParticles on the same object) in canvas units instead of by the 3D
    // cameras: Collect adds nothing.
    bool drawnByUi = false;

    // Starts a cycle of emission and reseeds the generator from settings.seed.
    void Play();
    // Stops emitting; live particles finish their life.
    void Stop();
    // Removes every particle at once.
    void Clear() { m_particles.clear(); }
    // Emits count particles now, whether playing or not.
    void Emit(int count);
    bool IsPlaying() const { return m_playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    size_t ParticleCount() const { return m_particles.size(); }
    // Advances the particles by dt seconds (Update does this each frame with the game's delta time).
    void Simulate(float dt);

    void Collect(RenderFrame& frame) const override;
    // The live particles as they look now (size, colour and rotation over their life); positions
    // are world, or the system's own space with local.
    void GetBillboards(std::vector<Billboard>& out, bool local) const;

protected:
    void Start() override;
    void Update() override;

private:
    struct Particle
    {
        glm::vec3 position; // world, or local when not worldSpace
        glm::vec3 velocity;
        float age = 0.0f;
        float rotation = 0.0f;
    };
    float Random01();

    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_cycleTime = 0.0f;
    float m_emitCarry = 0.0f;
    uint32_t m_random = 1;
};
} // namespace zorvo::render
