/*
 * Ages, moves and removes particles in world space, then adds new ones along the emitter's path.
 * Each update passes the frame time to simulate(), which erases expired particles before births so
 * that their slots count as free under the cap. Both burst() and simulate() create particles
 * through spawn(), which draws from the emitter's own random sequence.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/graphics.h"

namespace sw::render {

void ParticleEmitter::describe(Fields& fields) const {
    fields.add("emitting", emitting);
    fields.add("particleCount", static_cast<std::int32_t>(particles_.size()));
    fields.add("material", material);
}

void ParticleEmitter::awake() {
    // Each emitter has its own random sequence, so smoke never changes the game's random draws.
    random_.seed(static_cast<std::uint32_t>(std::hash<std::string>{}(object().name())));
}

void ParticleEmitter::update() {
    simulate(services().get<Time>().deltaTime());
}

void ParticleEmitter::burst(int count) {
    const glm::vec3 at = object().transform().position();
    for (int i = 0; i < count; ++i)
        spawn(at, glm::vec3(0.0f));
}

void ParticleEmitter::spawn(const glm::vec3& at, const glm::vec3& inherited) {
    // The lower of the two caps wins; at the limit a birth is dropped, not queued.
    const int limit =
        std::min(settings.maxParticles, services().get<Graphics>().quality().current().maxParticles);
    if (static_cast<int>(particles_.size()) >= limit)
        return;
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    // The fixed upward 1 keeps the vector from having zero length when it is normalized.
    glm::vec3 dir(u(random_) * settings.spread, 1.0f, u(random_) * settings.spread);
    dir = glm::normalize(dir);
    Particle p;
    p.position = at + glm::vec3(u(random_), 0.0f, u(random_)) * 0.1f;
    // Speed varies from 0.4 to 1.0 of startSpeed.
    p.velocity =
        dir * settings.startSpeed * (0.7f + 0.3f * u(random_)) + inherited * settings.inheritVelocity;
    p.lifetime = settings.lifetime * (0.8f + 0.2f * u(random_));
    p.spin = u(random_) * 3.14159f;
    particles_.push_back(p);
}

void ParticleEmitter::simulate(float dt) {
    if (dt <= 0.0f)
        return;
    // The same lift and drag for every particle this frame.
    const glm::vec3 lift = glm::vec3(0.0f, settings.buoyancy, 0.0f) * dt;
    // Exponential decay stays between 0 and 1 for positive drag, however long the frame, so drag
    // can't reverse a velocity.
    const float keep = std::exp(-settings.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += lift;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    const glm::vec3 here = object().transform().position();
    const glm::vec3 velocity = hasLast_ ? (here - lastPosition_) / dt : glm::vec3(0.0f);
    if (emitting) {
        // Fractions carry over: rate 30 at dt 1/60 owes 0.5, so one particle is born every second
        // frame.
        owed_ += settings.rate * dt;
        const int born = static_cast<int>(owed_);
        owed_ -= static_cast<float>(born);
        for (int i = 0; i < born; ++i) {
            // Spread births along the path the emitter moved this frame, so a fast car leaves a
            // trail rather than clumps.
            const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(born);
            spawn(hasLast_ ? lastPosition_ + (here - lastPosition_) * t : here, velocity);
        }
    } else {
        owed_ = 0.0f;
    }
    // Recorded even while not emitting, so a restart doesn't lay a trail from where the smoke last
    // stopped.
    lastPosition_ = here;
    hasLast_ = true;
}

}  // namespace sw::render
