#pragma once

#include <functional>
#include <memory>

#include "engine/core/routine.h"

namespace sw {
class AsyncLoad;
class Behaviour;
class SceneObject;
namespace ui {
class Animator;
class Image;
}  // namespace ui
}  // namespace sw

namespace game {

struct SceneTransitionSettings {
    float loadingScreenWait = 0.4f;  ///< s of scaled time from the loading screen to the load's begin, ≥ 0
    float barSpeed = 0.5f;           ///< fill per second of scaled time, > 0
    float barLead = 0.2f;            ///< how far the bar may run ahead of the load's progress, 0 … 1
    float gateProgress = 0.9f;       ///< progress at which a gated load waits, as the scene manager holds it
};

// The game's one way of changing scenes, shared by the race controller and the menu: the screen
// fades, a loading screen with a bar shows, the next scene loads in the background, and it is
// switched in once the bar has passed the load's progress.
//
// The owner keeps its own request flag and calls, in this order: begin(wait) for a request, and
// loadingRule() once in every frame of its update. The routines run on the owner, so they end with
// it (and with its scene). The parts and the scene index are asked for when they are needed: the
// index only after both waits, so a request may set its number after begin().
class SceneTransition {
  public:
    /// The scene-wired objects the transition works on; any may be missing (nothing is shown then).
    struct Parts {
        sw::ui::Animator* fade = nullptr;     ///< gets the bool "FadeOut"
        sw::SceneObject* loading = nullptr;   ///< the loading screen, shown after the first wait
        sw::ui::Image* loadingBar = nullptr;  ///< its fill runs ahead of the load
    };

    SceneTransition(sw::Behaviour& owner, std::function<Parts()> parts, std::function<int()> sceneIndex,
                    const SceneTransitionSettings& settings = {});
    ~SceneTransition();
    SceneTransition(const SceneTransition&) = delete;
    SceneTransition& operator=(const SceneTransition&) = delete;

    /// A request: sets "FadeOut" on the fade, then starts LoadLevelGame(waitTime) on the owner
    /// (which runs up to its first wait before this returns).
    void begin(float waitTime);
    /// Sets the fade's "FadeOut" to true.
    void fadeOut();

    /// Waits `waitTime` s of scaled time, shows the loading screen, starts LoadLevelAsync.
    sw::Routine LoadLevelGame(float waitTime);
    /// Waits, begins the background load of the scene index with its activation gate closed, and
    /// waits frame by frame until that load is done.
    sw::Routine LoadLevelAsync();

    /// Once per frame: the bar moves toward the load's progress plus the lead, and the activation
    /// gate opens (for good) once the bar is past the progress. Nothing while no load has begun.
    void loadingRule();

    /// The load in progress; nullptr until LoadLevelAsync has begun one.
    [[nodiscard]] const std::shared_ptr<sw::AsyncLoad>& sceneLoadingOperation() const {
        return sceneLoadingOperation_;
    }

  private:
    sw::Behaviour& owner_;
    std::function<Parts()> parts_;
    std::function<int()> sceneIndex_;
    SceneTransitionSettings settings_;
    std::shared_ptr<sw::AsyncLoad> sceneLoadingOperation_;
};

}  // namespace game
