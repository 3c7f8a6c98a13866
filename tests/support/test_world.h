#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/platform/headless_backend.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"

namespace test {

// A headless engine with a memory-only store and a build list made in the test. Scenes are built by
// the lambdas given; advance() runs frames of a fixed frame time, as a test of a physics engine
// advances its world by an explicit time.
class TestWorld {
  public:
    using Builder = std::function<void(sw::Scene&)>;

    explicit TestWorld(float frameTime = 1.0f / 60.0f) : backend_(frameTime) {
        engine_ = std::make_unique<sw::Engine>(store_, backend_, sw::Engine::Options{1, true});
    }

    /// Scenes in build order, each with its name.
    void setScenes(std::vector<std::pair<std::string, Builder>> scenes) {
        std::vector<sw::SceneDefinition> list;
        for (auto& [name, build] : scenes) {
            list.push_back({name, nullptr, [b = build](sw::Scene& s, std::any&) { b(s); }});
        }
        engine_->scenes().setBuildList(std::move(list));
    }

    /// A real build list (the game's own scenes), with scene `index` loaded now.
    sw::Scene& loadFrom(std::vector<sw::SceneDefinition> list, int index) {
        engine_->scenes().setBuildList(std::move(list));
        engine_->scenes().loadImmediately(index);
        return *engine_->scene();
    }

    /// One scene named "test" (or as given) built by `build`, loaded now: its wakes have run.
    sw::Scene& load(Builder build, std::string name = "test") {
        setScenes({{std::move(name), std::move(build)}});
        engine_->scenes().loadImmediately(0);
        return *engine_->scene();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->tick();
    }
    /// Runs frames until `seconds` of unscaled frame time have passed.
    void advance(float seconds) {
        const int n = static_cast<int>(seconds / backend_.frameTime() + 0.5f);
        frames(n);
    }

    sw::Engine& engine() { return *engine_; }
    sw::Scene& scene() { return *engine_->scene(); }
    sw::Store& store() { return store_; }
    sw::Time& time() { return engine_->time(); }
    float frameTime() const { return backend_.frameTime(); }

  private:
    sw::Store store_;
    sw::HeadlessBackend backend_;
    std::unique_ptr<sw::Engine> engine_;
};

}  // namespace test
