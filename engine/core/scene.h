#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/core/timers.h"

namespace sw {

class Behaviour;
class Engine;
class Services;

// Per-scene state that a module above the core adds to a scene (the rigid-body world): made on first
// use, it ends with the scene, after the behaviours' destroy call-outs and before the objects.
class SceneExtension {
  public:
    virtual ~SceneExtension() = default;
    /// Once the scene's build has run, behind the loading screen.
    virtual void onSceneBuilt() {}
    /// The object, or an object it carries, is watched (SceneObject::watch) and may have moved
    /// or been switched on or off. Called as it happens, so keep it to noting the change.
    virtual void onWatchedChange(SceneObject& /*object*/) {}
};

/// Builds an object tree under the given root: the vehicle of a race, a pickup, a whole level.
using Template = std::function<void(SceneObject& root)>;

// One loaded scene: its objects, their behaviours in creation order, and its timers. It runs the
// behaviour passes that the engine's frame asks for.
class Scene {
  public:
    Scene(Engine& engine, Services& services, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int buildIndex() const { return buildIndex_; }
    /// The runtime that owns the scene; only the layers above the engine's modules see inside it.
    [[nodiscard]] Engine& engine() const { return engine_; }
    /// The engine's parts by type, for the engine's own modules.
    [[nodiscard]] Services& services() const { return services_; }
    [[nodiscard]] Timers& timers() { return timers_; }

    /// The scene's T (default-made on first use).
    template <class T>
    [[nodiscard]] T& extension() {
        if (SceneExtension* kept = keptExtension(typeKey<T>()))
            return static_cast<T&>(*kept);
        std::unique_ptr<SceneExtension>& slot = extensions_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_unique<T>();
        extensionKeys_.emplace_back(typeKey<T>(), slot.get());
        return static_cast<T&>(*slot);
    }
    /// Tells every extension that the build has run.
    void notifySceneBuilt() {
        for (auto& [type, extension] : extensions_)
            extension->onSceneBuilt();
    }
    /// nullptr until the first extension<T>().
    template <class T>
    [[nodiscard]] T* findExtension() const {
        if (SceneExtension* kept = keptExtension(typeKey<T>()))
            return static_cast<T*>(kept);
        const auto it = extensions_.find(std::type_index(typeid(T)));
        if (it == extensions_.end())
            return nullptr;
        extensionKeys_.emplace_back(typeKey<T>(), it->second.get());
        return static_cast<T*>(it->second.get());
    }

    /// A new empty object. Inside a build its behaviours' wakes wait for the build's end.
    SceneObject* create(std::string name, SceneObject* parent = nullptr);
    /// A new object tree from a template, placed in the world; its behaviours wake before this returns
    /// (unless an outer build is still running) and start before their first frame.
    SceneObject* instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                             std::string name = "");
    /// Removal happens at the end of the frame, children included.
    void destroy(SceneObject* object);

    // Holds back wakes while a tree is built, so that a wake sees the whole tree.
    class BuildScope {
      public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Scene& scene_;
    };

    [[nodiscard]] SceneObject* find(std::string_view name) const;  ///< active objects only
    [[nodiscard]] SceneObject* findWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    [[nodiscard]] SceneObject* mainCamera() const { return findWithTag("MainCamera"); }
    /// Any object, also inactive, by name (for tools and the automation interface).
    [[nodiscard]] SceneObject* findAny(std::string_view name) const;
    [[nodiscard]] std::vector<SceneObject*> roots() const;
    [[nodiscard]] std::size_t objectCount() const { return objects_.size(); }

    /// Every behaviour of type T (or derived from it), in creation order. The per-type lists are
    /// kept until a behaviour is added or removed, so asking every frame costs no type tests.
    template <class T>
    [[nodiscard]] std::vector<T*> behavioursOf() const {
        const std::vector<Behaviour*>& matches =
            behavioursMatching(typeKey<T>(), [](Behaviour* b) { return dynamic_cast<T*>(b) != nullptr; });
        std::vector<T*> out;
        out.reserve(matches.size());
        for (Behaviour* b : matches) {
            if constexpr (std::is_base_of_v<Behaviour, T>) {
                out.push_back(static_cast<T*>(b));
            } else {
                out.push_back(dynamic_cast<T*>(b));
            }
        }
        return out;
    }
    /// Calls fn(T&) for each behaviour behavioursOf<T>() would list, in its order, without
    /// making the list (for per-frame code). fn must not add behaviours of type T.
    template <class T, class Fn>
    void forEachBehaviourOf(Fn&& fn) const {
        const std::vector<Behaviour*>& matches =
            behavioursMatching(typeKey<T>(), [](Behaviour* b) { return dynamic_cast<T*>(b) != nullptr; });
        for (std::size_t i = 0; i < matches.size(); ++i) {
            if constexpr (std::is_base_of_v<Behaviour, T>) {
                fn(*static_cast<T*>(matches[i]));
            } else {
                fn(*dynamic_cast<T*>(matches[i]));
            }
        }
    }
    [[nodiscard]] const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
    /// Every behaviour whose typeName() is `name`, in creation order; kept like the lists of
    /// behavioursOf (an automation script's `until` asks every frame).
    [[nodiscard]] const std::vector<Behaviour*>& behavioursNamed(const std::string& name) const;

    // Frame passes, called by the engine's frame in its order.
    /// Runs starts until none is pending; returns how many ran.
    int runPendingStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void runTimers() { timers_.runDue(); }
    /// Trigger-entry call-outs of both objects' behaviours.
    void dispatchTriggerEnter(SceneObject& a, SceneObject& b);
    void runRemovals();

  private:
    friend class SceneObject;
    void onBehaviourAdded(Behaviour& b);
    void onBecameActive(SceneObject& object);
    void onReparented(SceneObject& object);
    void onWatchedChange(SceneObject& object);
    void wake(Behaviour& b);
    void wakeSubtree(SceneObject& object);
    void collectForRemoval(SceneObject& object, std::vector<SceneObject*>& out);
    /// One per-frame pass: the started behaviours that have the call-out `lacks` names (all of
    /// them until each has been called once), in creation order. Most of a level's behaviours
    /// sit on inactive objects and never start; the list leaves them out until they do.
    struct Pass {
        unsigned lacks = 0;
        std::uint64_t version = 0;  ///< the behaviours_ version the list was made from
        bool stale = true;          ///< a member turned out to lack the call-out, or one started
        std::vector<Behaviour*> list;
    };
    template <class Fn>
    void runPass(Pass& pass, Fn&& fn);
    const std::vector<Behaviour*>& behavioursMatching(const void* type, bool (*isA)(Behaviour*)) const;

    struct TypeList {
        std::uint64_t version = 0;  ///< the behaviours_ version it was made from
        std::vector<Behaviour*> items;
        bool (*isA)(Behaviour*) = nullptr;  ///< by type: who belongs (by name: the map's key)
    };
    /// Brings the lists made from the behaviours before the latest change up to date with it, one
    /// behaviour added (`added`) or some removed (`gone`): a race that adds or removes a few
    /// behaviours no longer has every list made again over its thousands. Lists that were stale
    /// already (a level's build adds thousands) are made again when next asked.
    void followChange(std::uint64_t before, Behaviour* added, bool (*gone)(const void*, Behaviour*),
                      const void* goneContext);

    Engine& engine_;
    Services& services_;
    std::string name_;
    int buildIndex_;
    Timers timers_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneExtension>> extensions_;
    /// The extensions by typeKey, as found: asked every frame, where a std::type_index hashes
    /// the type's whole name. Extensions stay until the scene goes.
    mutable std::vector<std::pair<const void*, SceneExtension*>> extensionKeys_;
    [[nodiscard]] SceneExtension* keptExtension(const void* key) const {
        for (const auto& [k, e] : extensionKeys_) {
            if (k == key)
                return e;
        }
        return nullptr;
    }
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_;  ///< creation order
    std::vector<Behaviour*> pendingWake_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> startScratch_;  ///< runPendingStarts' spare list (its room only)
    std::vector<SceneObject*> pendingRemoval_;
    Pass fixedPass_{Behaviour::kLacksFixedUpdate}, updatePass_{Behaviour::kLacksUpdate},
        latePass_{Behaviour::kLacksLateUpdate};
    std::uint64_t behavioursVersion_ = 1;                          ///< bumped whenever behaviours_ changes
    mutable std::unordered_map<const void*, TypeList> typeLists_;  ///< by typeKey
    mutable std::unordered_map<std::string, TypeList> nameLists_;
    int buildDepth_ = 0;
    bool tearingDown_ = false;
};

}  // namespace sw
