#include "engine/runtime/engine.h"

#include "engine/core/backend.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"

namespace sw {

Engine::Engine(Store& store, Backend& backend, Options options)
    : store_(store),
      backend_(backend),
      options_(options),
      scenes_(*this, services_),
      random_(static_cast<std::mt19937::result_type>(options.seed)),
      ui_(std::make_unique<ui::UiSystem>([this] { return graphics_.screenSize(); })) {
    scenes_.setSynchronousPreparation(options.repeatableLoads);
    services_.provide(store_);
    services_.provide(backend_);
    services_.provide(time_);
    services_.provide(input_);
    services_.provide(scenes_);
    services_.provide(graphics_);
    services_.provide(graphics_.materials());
    services_.provide(audio_);
    services_.provide(*ui_);
}

Engine::~Engine() {
    scenes_.unloadAll();
    store_.flush();
}

float Engine::randomRange(float min, float max) {
    std::uniform_real_distribution<float> d(min, max);
    return d(random_);
}

void Engine::tick() {
    // 1. Input: last frame's edges go, the platform's events come in.
    input_.beginFrame();
    const float frameSeconds = backend_.beginFrame(input_, quitRequested_);
    std::vector<std::function<void(Input&)>> queued;
    queued.swap(queuedInput_);
    for (auto& apply : queued)
        apply(input_);
    time_.beginFrame(frameSeconds);

    Scene* scene = scenes_.active();
    if (scene != nullptr) {
        // The UI looks first and marks the touches it took, so a finger on a button does not drive.
        ui_->processInput(*scene, input_);
        // 2. Starts before anyone's first step; a start that creates objects starts those too.
        scene->runPendingStarts();
        // 3. Physics at a fixed rate of scaled time; none while the time scale is 0.
        runPhysicsSteps(*scene);
        // 4.–6. Per-frame call-outs, then what is due on the timers, then after-frame call-outs
        // (cameras follow what moved this frame).
        scene->runUpdate();
        scene->runTimers();
        scene->runLateUpdate();
    }
    // 7. Draw.
    backend_.render(services_);
    // 8.
    endOfFrame();
}

void Engine::runPhysicsSteps(Scene& scene) {
    const int steps = time_.takeFixedSteps();
    time_.setInFixedStep(true);
    for (int i = 0; i < steps; ++i) {
        scene.runFixedUpdate();
        // The world is made by the first collider or body; a scene without one skips it.
        if (PhysicsWorld* world = PhysicsWorld::findIn(scene)) {
            world->step(Time::kFixedStep);
            // Entries go out after the step, so both objects see the poses that overlapped.
            for (const auto& [trigger, other] : world->takeTriggerEntries()) {
                scene.dispatchTriggerEnter(*trigger, *other);
            }
        }
    }
    time_.setInFixedStep(false);
    // Drawn poses trail the simulation by the part of a step that has not been run yet.
    if (PhysicsWorld* world = PhysicsWorld::findIn(scene))
        world->interpolate(time_.fixedStepFraction());
}

void Engine::endOfFrame() {
    if (Scene* scene = scenes_.active())
        scene->runRemovals();
    scenes_.endOfFrame();
    // Never waits for the disk: the store hands its changes to its writer thread.
    store_.flush();
}

}  // namespace sw
