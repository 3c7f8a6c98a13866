#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/type_key.h"

namespace sw {

class Behaviour;
class Scene;

// A node of a scene: a name, a tag, a layer, an active flag, a place in the hierarchy, a
// transform and the behaviours attached to it. The scene owns its objects; an object owns its
// behaviours.
class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] int layer() const { return layer_; }
    void setLayer(int layer);  ///< 0 … 31

    [[nodiscard]] bool activeSelf() const { return active_; }
    /// Active, and so are all its ancestors (kept up to date as objects turn on and off and move).
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }

    [[nodiscard]] SceneObject* parent() const { return parent_; }
    [[nodiscard]] const std::vector<SceneObject*>& children() const { return children_; }
    /// Moves the object under a new parent (or to the root with nullptr). With keepWorld the
    /// object stays where it is in the world; otherwise its local values are kept.
    void setParent(SceneObject* parent, bool keepWorld = true);
    [[nodiscard]] SceneObject* findChild(std::string_view name) const;  ///< direct children only
    [[nodiscard]] SceneObject* findDescendant(std::string_view name) const;
    [[nodiscard]] bool isDescendantOf(const SceneObject& ancestor) const;

    [[nodiscard]] Scene& scene() const { return scene_; }
    [[nodiscard]] bool destroyRequested() const { return destroyRequested_; }

    /// From now on the scene's extensions hear (SceneExtension::onWatchedChange) of every change
    /// that may move this object in the world or switch it on or off: a move, turn or rescale of
    /// it or an ancestor, an active flag set on it or an ancestor, a new parent, or one of its
    /// behaviours enabled or disabled. Counted: each watch() needs its unwatch().
    void watch();
    void unwatch();

    /// Attaches a new behaviour. Its wake runs now, or when the surrounding build ends, or when
    /// the object first becomes active, whichever is last.
    template <class T, class... Args>
    T* add(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }

    /// The first behaviour that is a T, in the order they were added. Per-frame code asks for
    /// the same few types again and again, so each answer is kept: behaviours are only ever
    /// added to an object (it goes as a whole), so a behaviour found stays the first one, and a
    /// miss only has to look at the behaviours added since.
    template <class T>
    [[nodiscard]] T* get() const {
        Lookup& kept = lookup(typeKey<T>());
        if (kept.found == nullptr) {
            for (; kept.seen < behaviours_.size(); ++kept.seen) {
                if (T* t = dynamic_cast<T*>(behaviours_[kept.seen].get())) {
                    kept.found = const_cast<void*>(static_cast<const void*>(t));
                    break;
                }
            }
        }
        return static_cast<T*>(kept.found);
    }
    template <class T>
    [[nodiscard]] T* getInChildren() const;  ///< this object first, then descendants depth-first
    template <class T>
    [[nodiscard]] T* getInParent() const;  ///< this object first, then its ancestors

    [[nodiscard]] const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  private:
    friend class Scene;
    friend class Transform;
    friend class Behaviour;
    struct Lookup {
        const void* key;
        void* found;       ///< the T* found (as a T*, so no cast is needed again), or null
        std::size_t seen;  ///< behaviours looked at while nothing was found
    };
    /// The kept answer for `key`, made empty on the first ask.
    Lookup& lookup(const void* key) const {
        for (Lookup& l : lookups_) {
            if (l.key == key)
                return l;
        }
        return lookups_.emplace_back(Lookup{key, nullptr, 0});
    }
    void attach(std::unique_ptr<Behaviour> behaviour);
    /// Passes a change of this object to the scene when it or a descendant is watched.
    void noteChange() {
        if (watchedInSubtree_ > 0)
            noteWatchedChange();
    }
    void noteWatchedChange();
    /// Adds `count` to the watch counts of this object and its ancestors.
    void addWatches(int count);
    /// Works activeInHierarchy_ out again for this object and its descendants.
    void refreshActive();

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    int watchedInSubtree_ = 0;  ///< watch() calls on this object and its descendants
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    mutable std::vector<Lookup> lookups_;
};

template <class T>
T* SceneObject::getInChildren() const {
    if (T* t = get<T>())
        return t;
    for (SceneObject* c : children_) {
        if (T* t = c->getInChildren<T>())
            return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::getInParent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (T* t = o->get<T>())
            return t;
    }
    return nullptr;
}

}  // namespace sw
