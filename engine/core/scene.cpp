#include "engine/core/scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "engine/core/behaviour.h"
#include "engine/core/services.h"
#include "engine/core/time.h"

namespace sw {

Scene::Scene(Engine& engine, Services& services, std::string name, int buildIndex)
    : engine_(engine),
      services_(services),
      name_(std::move(name)),
      buildIndex_(buildIndex),
      timers_(services.get<Time>()) {}

Scene::~Scene() {
    tearingDown_ = true;
    for (Behaviour* b : behaviours_) {
        if (b->awoken_)
            b->onDestroy();
    }
    extensionKeys_.clear();
    extensions_
        .clear();     // the physics world's records point at colliders and bodies that go with the objects
    timers_.clear();  // routine frames go before the behaviours they point at
    behaviours_.clear();
    objects_.clear();
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) {
    ++scene_.buildDepth_;
}

Scene::BuildScope::~BuildScope() {
    if (--scene_.buildDepth_ > 0)
        return;
    // Wakes may create objects of their own; those wake at once since no build is running.
    std::vector<Behaviour*> toWake;
    toWake.swap(scene_.pendingWake_);
    for (Behaviour* b : toWake) {
        if (b->object().activeInHierarchy() && !b->object().destroyRequested())
            scene_.wake(*b);
    }
}

SceneObject* Scene::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* object = objects_.back().get();
    if (parent != nullptr)
        object->setParent(parent, false);
    return object;
}

SceneObject* Scene::instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                std::string name) {
    BuildScope build(*this);
    SceneObject* root = create(std::move(name));
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    if (tmpl)
        tmpl(*root);
    return root;
}

void Scene::destroy(SceneObject* object) {
    if (object == nullptr || object->destroyRequested_)
        return;
    // The whole subtree is doomed from now on: it gets no further call-outs and finds skip it.
    std::vector<SceneObject*> subtree;
    collectForRemoval(*object, subtree);
    for (SceneObject* o : subtree)
        o->destroyRequested_ = true;
    pendingRemoval_.push_back(object);
}

SceneObject* Scene::find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o->name() == name && o->activeInHierarchy() && !o->destroyRequested_)
            return o.get();
    }
    return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o->tag() == tag && o->activeInHierarchy() && !o->destroyRequested_)
            return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (o->tag() == tag && o->activeInHierarchy() && !o->destroyRequested_)
            out.push_back(o.get());
    }
    return out;
}

SceneObject* Scene::findAny(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o->name() == name && !o->destroyRequested_)
            return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (o->parent() == nullptr && !o->destroyRequested_)
            out.push_back(o.get());
    }
    return out;
}

void Scene::followChange(std::uint64_t before, Behaviour* added, bool (*gone)(const void*, Behaviour*),
                         const void* goneContext) {
    auto follow = [&](TypeList& list, auto&& belongs) {
        if (list.version != before)
            return;
        if (added != nullptr && belongs(added))
            list.items.push_back(added);
        if (gone != nullptr)
            std::erase_if(list.items, [&](Behaviour* b) { return gone(goneContext, b); });
        list.version = behavioursVersion_;
    };
    // Named references, not structured bindings: clang does not let a lambda capture those.
    for (auto& entry : typeLists_) {
        TypeList& list = entry.second;
        follow(list, [&](Behaviour* b) { return list.isA(b); });
    }
    for (auto& entry : nameLists_) {
        const auto& name = entry.first;
        follow(entry.second, [&](Behaviour* b) { return name == b->typeName(); });
    }
}

void Scene::onBehaviourAdded(Behaviour& b) {
    behaviours_.push_back(&b);
    const std::uint64_t before = behavioursVersion_++;
    if (buildDepth_ == 0)
        followChange(before, &b, nullptr, nullptr);
    if (buildDepth_ > 0) {
        pendingWake_.push_back(&b);
    } else if (b.object().activeInHierarchy()) {
        wake(b);
    }
    // An inactive object's behaviours wake when it first becomes active.
}

void Scene::onBecameActive(SceneObject& object) {
    if (buildDepth_ > 0)
        return;  // the build's end wakes whatever is active by then
    wakeSubtree(object);
}

const std::vector<Behaviour*>& Scene::behavioursNamed(const std::string& name) const {
    TypeList& list = nameLists_[name];
    if (list.version != behavioursVersion_) {
        list.items.clear();
        for (Behaviour* b : behaviours_) {
            if (name == b->typeName())
                list.items.push_back(b);
        }
        list.version = behavioursVersion_;
    }
    return list.items;
}

void Scene::onReparented(SceneObject& /*object*/) {}

void Scene::onWatchedChange(SceneObject& object) {
    for (auto& [type, extension] : extensions_)
        extension->onWatchedChange(object);
}

void Scene::wakeSubtree(SceneObject& object) {
    if (!object.activeSelf())
        return;
    for (const auto& b : object.behaviours()) {
        if (!b->awoken_)
            wake(*b);
    }
    for (SceneObject* c : object.children())
        wakeSubtree(*c);
}

void Scene::wake(Behaviour& b) {
    if (b.awoken_ || tearingDown_)
        return;
    b.awoken_ = true;
    pendingStart_.push_back(&b);
    b.awake();
}

int Scene::runPendingStarts() {
    int ran = 0;
    bool progress = true;
    while (progress && !pendingStart_.empty()) {
        progress = false;
        // The waiting list keeps its room from frame to frame (behaviours on inactive objects
        // wait there for good); moved out, so a start that runs the starts again is safe.
        std::vector<Behaviour*> batch = std::move(startScratch_);
        batch.clear();
        batch.swap(pendingStart_);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Behaviour* b = batch[i];
            if (b->started_ || b->object().destroyRequested())
                continue;
            if (!b->isActiveAndEnabled()) {
                pendingStart_.push_back(b);  // starts once it is active and enabled
                continue;
            }
            b->started_ = true;
            b->start();
            ++ran;
            progress = true;
        }
        startScratch_ = std::move(batch);
    }
    // Starts happen before the frame's passes (and only a few times a race after the first
    // frame): the passes take in what started at their next run.
    if (ran > 0) {
        for (Pass* pass : {&fixedPass_, &updatePass_, &latePass_})
            pass->stale = true;
    }
    return ran;
}

const std::vector<Behaviour*>& Scene::behavioursMatching(const void* type, bool (*isA)(Behaviour*)) const {
    TypeList& list = typeLists_[type];
    list.isA = isA;
    if (list.version != behavioursVersion_) {
        list.items.clear();
        for (Behaviour* b : behaviours_) {
            if (isA(b))
                list.items.push_back(b);
        }
        list.version = behavioursVersion_;
    }
    return list.items;
}

template <class Fn>
void Scene::runPass(Pass& pass, Fn&& fn) {
    if (pass.stale || pass.version != behavioursVersion_) {
        pass.list.clear();
        for (Behaviour* b : behaviours_) {
            if (b->started_ && (b->lacks_ & pass.lacks) == 0)
                pass.list.push_back(b);
        }
        pass.version = behavioursVersion_;
        pass.stale = false;
    }
    // The list stays as it is during the pass (it is remade at the next one), so what a call-out
    // creates gets its first call-outs in the next pass; removals wait for the end of the frame.
    for (Behaviour* b : pass.list) {
        if (!b->started_ || !b->isActiveAndEnabled() || b->object().destroyRequested())
            continue;
        fn(*b);
        if ((b->lacks_ & pass.lacks) != 0)
            pass.stale = true;
    }
}

void Scene::runFixedUpdate() {
    runPass(fixedPass_, [](Behaviour& b) { b.fixedUpdate(); });
}

void Scene::runUpdate() {
    runPass(updatePass_, [](Behaviour& b) { b.update(); });
}

void Scene::runLateUpdate() {
    runPass(latePass_, [](Behaviour& b) { b.lateUpdate(); });
}

void Scene::dispatchTriggerEnter(SceneObject& a, SceneObject& b) {
    auto send = [](SceneObject& self, SceneObject& other) {
        std::vector<Behaviour*> list;
        for (const auto& beh : self.behaviours())
            list.push_back(beh.get());
        for (Behaviour* beh : list) {
            if (beh->started_ && beh->isActiveAndEnabled())
                beh->onTriggerEnter(other);
        }
    };
    if (a.destroyRequested() || b.destroyRequested())
        return;
    send(a, b);
    send(b, a);
}

void Scene::collectForRemoval(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (SceneObject* c : object.children())
        collectForRemoval(*c, out);
}

void Scene::runRemovals() {
    while (!pendingRemoval_.empty()) {
        std::vector<SceneObject*> requested;
        requested.swap(pendingRemoval_);
        std::vector<SceneObject*> doomed;
        std::vector<SceneObject*> all;
        for (SceneObject* o : requested)
            collectForRemoval(*o, all);
        // A child asked for on its own and again with its parent is removed once, parents first.
        std::unordered_set<const SceneObject*> gone;
        for (SceneObject* o : all) {
            if (gone.insert(o).second)
                doomed.push_back(o);
        }
        std::unordered_set<const Behaviour*> goneBehaviours;
        for (SceneObject* o : doomed) {
            o->destroyRequested_ = true;
            for (const auto& b : o->behaviours()) {
                goneBehaviours.insert(b.get());
                if (b->awoken_)
                    b->onDestroy();  // may ask for more removals: the loop takes them
                timers_.forget(*b);
            }
        }
        auto isGone = [&](Behaviour* b) { return goneBehaviours.count(b) > 0; };
        std::erase_if(behaviours_, isGone);
        const std::uint64_t before = behavioursVersion_++;
        followChange(
            before, nullptr,
            [](const void* set, Behaviour* b) {
                return static_cast<const std::unordered_set<const Behaviour*>*>(set)->count(b) > 0;
            },
            &goneBehaviours);
        std::erase_if(pendingStart_, isGone);
        std::erase_if(pendingWake_, isGone);
        for (SceneObject* o : requested) {
            if (o->parent_ != nullptr && !gone.count(o->parent_)) {
                auto& siblings = o->parent_->children_;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
                o->parent_->addWatches(-o->watchedInSubtree_);  // what onDestroy left watched
            }
        }
        std::erase_if(objects_,
                      [&](const std::unique_ptr<SceneObject>& o) { return gone.count(o.get()) > 0; });
    }
}

}  // namespace sw
