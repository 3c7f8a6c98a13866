#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace sw {

class SceneObject;

// Placement of a scene object relative to its parent. World values are derived from the parent
// chain, so a parent's move is seen by its children at once; the world matrix and rotation are
// kept until this transform, its parent link or an ancestor changes (the same values, computed
// once instead of at every question: a frame asks for the car's parts' places dozens of times).
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    [[nodiscard]] const glm::vec3& localPosition() const { return localPosition_; }
    [[nodiscard]] const glm::quat& localRotation() const { return localRotation_; }
    [[nodiscard]] const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& r);
    void setLocalScale(const glm::vec3& s);

    [[nodiscard]] glm::vec3 position() const;
    [[nodiscard]] glm::quat rotation() const;
    [[nodiscard]] glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);

    /// Euler angles in degrees: (x pitch, y yaw, z roll), applied roll, then pitch, then yaw.
    [[nodiscard]] glm::vec3 eulerAngles() const;
    [[nodiscard]] glm::vec3 localEulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    void setLocalEulerAngles(const glm::vec3& degrees);

    [[nodiscard]] glm::vec3 forward() const;  ///< world +Z of this object
    [[nodiscard]] glm::vec3 right() const;    ///< world +X
    [[nodiscard]] glm::vec3 up() const;       ///< world +Y

    [[nodiscard]] glm::mat4 localMatrix() const;
    [[nodiscard]] glm::mat4 localToWorld() const;
    [[nodiscard]] glm::mat4 worldToLocal() const;
    [[nodiscard]] glm::vec3 transformPoint(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    [[nodiscard]] glm::vec3 transformDirection(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

    void translate(const glm::vec3& world) { setPosition(position() + world); }
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    /// The owner was put under another parent.
    void reparented() { version_ = nextVersion(); }

  private:
    [[nodiscard]] const Transform* parent() const;
    /// Tells the owner that this world pose (and its descendants') may have changed.
    void moved();
    /// A number every change anywhere takes a new, larger one of.
    static std::uint64_t nextVersion();
    /// The newest change of this transform and its ancestors: while it stays, so does the pose.
    [[nodiscard]] std::uint64_t chainVersion() const;

    SceneObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint64_t version_ = nextVersion();
    mutable std::uint64_t worldVersion_ = 0;  ///< chainVersion() when world_ was made; 0 none
    mutable std::uint64_t rotationVersion_ = 0;
    mutable std::uint64_t inverseVersion_ = 0;
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverse_{1.0f};  ///< of world_
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable std::uint64_t eulerVersion_ = 0;
    mutable glm::vec3 euler_{0.0f};  ///< of the world rotation, degrees
};

}  // namespace sw
