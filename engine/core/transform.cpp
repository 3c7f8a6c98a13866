/*
 * Derives world placement from local position, rotation and scale by recursing up the parent
 * chain. Setters store local values and call moved(), which takes a new version number and
 * notifies the owner; descendants are not touched. Instead, a getter with a cache compares the
 * chain's newest version with the one it was filled at and recomputes on a mismatch. These const
 * getters write their caches, so one transform must not be read from two threads at once without
 * locking.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/math/rotation.h"

namespace sw {

const Transform* Transform::parent() const {
    const SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

std::uint64_t Transform::nextVersion() {
    // Scenes are also built on workers (the showroom's figures): the count is shared by all.
    static std::atomic<std::uint64_t> last{0};
    // Numbers start at 1, which leaves 0 to mean an empty cache. Relaxed order is enough, since
    // only distinct, growing numbers matter and no other data is published through the counter.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// With versions 5 here and 9 on the parent the result is 9; moving this transform next might give
// it 10, and the result changes too. The maximum suffices because a new number exceeds all earlier
// ones.
std::uint64_t Transform::chainVersion() const {
    std::uint64_t newest = version_;
    for (const Transform* p = parent(); p != nullptr; p = p->parent())
        newest = std::max(newest, p->version_);
    return newest;
}

void Transform::moved() {
    version_ = nextVersion();
    owner_.noteChange();
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    moved();
}

void Transform::setLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    moved();
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    moved();
}

// Goes through the parent's matrix, so the parent's rotation and scale act on the local offset.
glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    if (p == nullptr)
        return localRotation_;
    const std::uint64_t version = chainVersion();
    if (rotationVersion_ != version) {
        // Parent on the left: the local rotation applies first. Normalizing keeps rounding errors
        // from building up down the chain.
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
        rotationVersion_ = version;
    }
    return worldRotation_;
}

// Multiplies scales per axis and ignores rotations between levels, so it is only approximate when
// a rotated child sits under a non-uniformly scaled parent.
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

// Solves for the local position: under an unrotated parent at x = 10 with scale 2, world x = 14 is
// stored as 2.
void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    moved();
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    // Since world = parent * local, local = inverse(parent) * world.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    moved();
}

glm::vec3 Transform::eulerAngles() const {
    // A car's angles are asked for by the minimap and again by the chase camera in one frame.
    const std::uint64_t version = chainVersion();
    if (eulerVersion_ != version) {
        euler_ = math::toEuler(rotation());
        eulerVersion_ = version;
    }
    return euler_;
}
glm::vec3 Transform::localEulerAngles() const {
    return math::toEuler(localRotation_);
}
void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(math::fromEuler(degrees));
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    setLocalRotation(math::fromEuler(degrees));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

// Translation * rotation * scale, so a point is scaled first, then turned, then moved.
glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
    const std::uint64_t version = chainVersion();
    if (worldVersion_ != version) {
        const Transform* p = parent();
        world_ = p ? p->localToWorld() * localMatrix() : localMatrix();
        worldVersion_ = version;
    }
    return world_;
}

glm::mat4 Transform::worldToLocal() const {
    const std::uint64_t version = chainVersion();
    if (inverseVersion_ != version) {
        // localToWorld() refreshes its own cache first, so the inverse matches the current matrix.
        inverse_ = glm::inverse(localToWorld());
        inverseVersion_ = version;
    }
    return inverse_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    // The w of 1 lets the matrix's translation take part.
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

// Rotation only: position and scale have no effect, so the vector keeps its length.
glm::vec3 Transform::transformDirection(const glm::vec3& local) const {
    return rotation() * local;
}

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

// Turns the object in place; the target must differ from position(), or there is no direction to
// look in.
void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    setRotation(math::lookRotation(worldTarget - position(), worldUp));
}

}  // namespace sw
