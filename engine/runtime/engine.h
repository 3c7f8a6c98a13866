#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "engine/audio/audio.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"

namespace sw {

class Backend;
class Store;
namespace ui {
class UiSystem;
}

// The runtime passed to whoever needs it: time, input, scenes, the saved-state store, graphics,
// audio and UI. It ties the engine's modules together, owns no game rules, and `tick()` is the
// frame. The modules below it see its parts through services(), never through the engine itself.
class Engine {
  public:
    struct Options {
        std::uint64_t seed = 1;
        /// Background scene preparation finishes within the frame that asks for it, so that a
        /// script gives the same output every run.
        bool repeatableLoads = false;
    };

    Engine(Store& store, Backend& backend, Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// One frame, in this order: input, starts, physics steps, updates, timers, late updates,
    /// render, then the end of frame (removals, scene switch, store flush).
    void tick();

    /// Input from a script or a test, applied at the start of the next frame after the platform's
    /// own events, so that its edges last exactly that frame.
    void queueInput(std::function<void(Input&)> event) { queuedInput_.push_back(std::move(event)); }

    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] const Time& time() const { return time_; }
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] SceneManager& scenes() { return scenes_; }
    [[nodiscard]] Scene* scene() const { return scenes_.active(); }
    [[nodiscard]] Store& store() { return store_; }
    [[nodiscard]] Backend& backend() { return backend_; }
    [[nodiscard]] std::mt19937& random() { return random_; }
    /// The UI of the active scene: layout, touch and pointer handling, what the renderer draws.
    [[nodiscard]] ui::UiSystem& ui() { return *ui_; }
    /// Materials (app-wide, by name), quality level and screen size.
    [[nodiscard]] render::Graphics& graphics() { return graphics_; }
    [[nodiscard]] render::MaterialLibrary& materials() { return graphics_.materials(); }
    /// The audio listener, the live sources and the synthesised sounds.
    [[nodiscard]] audio::Audio& audio() { return audio_; }
    /// A uniform draw in [min, max].
    float randomRange(float min, float max);

    void quit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }

    /// Every part above, by type, for the engine's modules.
    [[nodiscard]] Services& services() { return services_; }

  private:
    void runPhysicsSteps(Scene& scene);
    void endOfFrame();

    Store& store_;
    Backend& backend_;
    Options options_;
    Time time_;
    Input input_;
    Services services_;
    SceneManager scenes_;
    std::mt19937 random_;
    render::Graphics graphics_;
    audio::Audio audio_;
    std::unique_ptr<ui::UiSystem> ui_;
    std::vector<std::function<void(Input&)>> queuedInput_;
    bool quitRequested_ = false;
};

}  // namespace sw
