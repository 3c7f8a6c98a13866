/*
 * Keeps an object's links to its parent and children in step with two values cached along the
 * tree: the active state, pushed down to descendants, and the watch counts, summed up through
 * ancestors. setActive() and setParent() update these first and then tell the scene, noting
 * whether the object was active beforehand so that only a change from inactive to active is
 * announced as such.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"

namespace sw {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

// Defaulted here because deleting the owned behaviours needs the complete Behaviour type, which
// the header only declares.
SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    layer_ = std::clamp(layer, 0, 31);
}

void SceneObject::refreshActive() {
    const bool now = active_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_)
        return;  // the descendants follow from this one's state
    // Must be stored before the recursion, as each child reads it through parent_.
    activeInHierarchy_ = now;
    for (SceneObject* c : children_)
        c->refreshActive();
}

void SceneObject::watch() {
    addWatches(1);
}

void SceneObject::unwatch() {
    assert(watchedInSubtree_ > 0);
    addWatches(-1);
}

// Walks up to the root, so noteChange() can tell from one counter whether anything below is
// watched.
void SceneObject::addWatches(int count) {
    for (SceneObject* o = this; o != nullptr; o = o->parent_)
        o->watchedInSubtree_ += count;
}

void SceneObject::noteWatchedChange() {
    scene_.onWatchedChange(*this);
}

void SceneObject::setActive(bool active) {
    if (active_ == active)
        return;
    const bool wasActive = activeInHierarchy();
    active_ = active;
    refreshActive();
    noteChange();
    // Switching on under an inactive parent leaves activeInHierarchy() false, so nothing is
    // announced yet.
    if (!wasActive && activeInHierarchy())
        scene_.onBecameActive(*this);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    assert(parent != this && (parent == nullptr || !parent->isDescendantOf(*this)));
    if (parent == this || (parent != nullptr && parent->isDescendantOf(*this)))
        return;
    if (parent == parent_)
        return;

    // World values derive from the parent chain, so they are read before the link changes.
    const bool wasActive = activeInHierarchy();
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();

    // The whole subtree's watches move along: with 2 in it, the old ancestors lose 2 and the new
    // ones gain 2.
    const int watches = watchedInSubtree_;
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_->addWatches(-watches);
    }
    parent_ = parent;
    transform_.reparented();
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        parent_->addWatches(watches);
    }
    refreshActive();
    scene_.onReparented(*this);
    noteChange();

    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
        // Component-wise: world scale 2 under a parent scale of 4 gives local 0.5.
        transform_.setLocalScale(worldScale / parentScale);
    }
    if (!wasActive && activeInHierarchy())
        scene_.onBecameActive(*this);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (SceneObject* c : children_) {
        if (c->name_ == name)
            return c;
    }
    return nullptr;
}

// Depth-first: a child's whole subtree is searched before its next sibling, and this object itself
// is not tested.
SceneObject* SceneObject::findDescendant(std::string_view name) const {
    for (SceneObject* c : children_) {
        if (c->name_ == name)
            return c;
        if (SceneObject* d = c->findDescendant(name))
            return d;
    }
    return nullptr;
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) {
        if (o == &ancestor)
            return true;
    }
    return false;
}

// The back pointer is set before the scene hears of the behaviour; raw stays valid because moving
// the unique_ptr does not move the behaviour.
void SceneObject::attach(std::unique_ptr<Behaviour> behaviour) {
    Behaviour* raw = behaviour.get();
    raw->object_ = this;
    behaviours_.push_back(std::move(behaviour));
    scene_.onBehaviourAdded(*raw);
}

}  // namespace sw
