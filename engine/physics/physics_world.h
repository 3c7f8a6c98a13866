#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/scene.h"
#include "engine/physics/ray_cache.h"

namespace sw {

class Collider;
class PhysicsAction;
class RigidBody;

/// One bit per scene-object layer (0 … 31).
using LayerMask = std::uint32_t;

// A scene's rigid-body world on Bullet: static and trigger colliders, dynamic bodies, ray casts.
// The engine's frame calls step() once per fixed step, after the physics-step call-outs, and
// dispatches the trigger entries it collected; interpolate() places the drawn poses afterwards.
class PhysicsWorld : public SceneExtension {
  public:
    /// The scene's world, made on first use.
    [[nodiscard]] static PhysicsWorld& of(Scene& scene) { return scene.extension<PhysicsWorld>(); }
    /// nullptr while the scene has no collider or body.
    [[nodiscard]] static PhysicsWorld* findIn(const Scene& scene) {
        return scene.findExtension<PhysicsWorld>();
    }

    /// Objects on this layer are skipped by ray casts with the default mask.
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr LayerMask kAllLayers = 0xffffffffu;
    static constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycastLayer);
    [[nodiscard]] static constexpr LayerMask layerBit(int layer) { return LayerMask{1} << (layer & 31); }

    struct Settings {
        glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< m/s²
        int subSteps = 1;                       ///< world sub-steps per physics step, 1 … 8
    };

    struct RayHit {
        SceneObject* object = nullptr;  ///< the object of the collider that was hit
        Collider* collider = nullptr;
        RigidBody* body = nullptr;  ///< the body the collider belongs to, if any
        glm::vec3 point{0.0f};      ///< world, m
        glm::vec3 normal{0.0f};     ///< world, unit, facing the ray
        float distance = 0.0f;      ///< m from the ray's origin
    };

    struct RayQuery {
        LayerMask layers = kDefaultRaycastLayers;
        const RigidBody* ignore = nullptr;  ///< a body the ray passes through (the caster's own)
        bool hitTriggers = false;
        /// Kept by a caller that casts along nearly the same path again and again (a wheel's
        /// ray): the statics near it are gathered once and reused. The hit is the same with it.
        RayCache* cache = nullptr;
    };

    PhysicsWorld();
    explicit PhysicsWorld(Settings settings);
    ~PhysicsWorld() override;
    void onSceneBuilt() override { prepare(); }
    void onWatchedChange(SceneObject& object) override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    [[nodiscard]] const Settings& settings() const { return settings_; }
    void setGravity(const glm::vec3& gravity);

    /// Makes the collision objects of every collider and body added so far (a road's triangle
    /// tree among them), so that a scene pays for them while it loads, not at its first ray.
    void prepare();
    /// Advances the world by one physics step (split into the sub-steps of the settings). Newly
    /// begun trigger overlaps are kept for takeTriggerEntries().
    void step(float seconds);
    /// Pairs (trigger object, other object) whose overlap began in the steps since the last call.
    [[nodiscard]] std::vector<std::pair<SceneObject*, SceneObject*>> takeTriggerEntries();
    /// Writes blended poses of the interpolated bodies into their transforms; fraction 0 is the
    /// step before the last, 1 the last.
    void interpolate(float fraction);

    /// The nearest hit along a ray, at most maxDistance away. A direction of zero length, or a
    /// value that is not finite, hits nothing.
    [[nodiscard]] std::optional<RayHit> rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, const RayQuery& query);
    [[nodiscard]] std::optional<RayHit> rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance);

    /// Runs the action inside every sub-step until it is removed. The world does not own it.
    void addAction(PhysicsAction& action);
    void removeAction(PhysicsAction& action);

    [[nodiscard]] int bodyCount() const;      ///< bodies taking part in the simulation
    [[nodiscard]] int colliderCount() const;  ///< static and trigger collision objects

    // Registration, called by the components themselves.
    void add(Collider& collider);
    void remove(Collider& collider);
    void markChanged(Collider& collider);
    void add(RigidBody& body);
    void remove(RigidBody& body);
    void markChanged(RigidBody& body);
    /// Moves a body and its object at once (RigidBody::place).
    void place(RigidBody& body, const glm::vec3& position, const glm::quat& rotation);

  private:
    struct Impl;
    Settings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
