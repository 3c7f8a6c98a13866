#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

class Engine;
class Scene;
class Services;

/// Reported by a scene's preparation, 0 … 1, from the loading thread.
class LoadProgress {
  public:
    void report(float fraction) { fraction_.store(fraction, std::memory_order_relaxed); }
    [[nodiscard]] float fraction() const { return fraction_.load(std::memory_order_relaxed); }

  private:
    std::atomic<float> fraction_{0.0f};
};

// One entry of the build list. `prepare` does the slow, engine-free work (reading track data,
// building mesh data) and may run on a loading thread; `build` makes the objects on the main thread.
struct SceneDefinition {
    std::string name;
    std::function<std::any(LoadProgress&)> prepare;  ///< optional
    std::function<void(Scene&, std::any& prepared)> build;
};

// A scene load running in the background. Its progress climbs to 0.9 while the scene is prepared;
// with the activation gate closed it stays there; once the gate is open the scene is switched in
// at the end of a frame and the load is done.
class AsyncLoad {
  public:
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    [[nodiscard]] bool allowActivation() const { return allowActivation_; }
    void setAllowActivation(bool allow) { allowActivation_ = allow; }
    [[nodiscard]] int sceneIndex() const { return index_; }

  private:
    friend class SceneManager;
    int index_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    bool prepared_ = false;
    std::shared_ptr<LoadProgress> reporter_;
    std::future<std::any> future_;
    std::any result_;
};

class SceneManager {
  public:
    SceneManager(Engine& engine, Services& services);
    ~SceneManager();

    void setBuildList(std::vector<SceneDefinition> list) { buildList_ = std::move(list); }
    [[nodiscard]] const std::vector<SceneDefinition>& buildList() const { return buildList_; }
    [[nodiscard]] int indexOf(std::string_view name) const;  ///< −1 when not in the list
    /// Background loads finish inside the frame that asked for them, so a run is repeatable.
    void setSynchronousPreparation(bool on) { synchronous_ = on; }
    /// Told of every scene once it is built (its wakes have run), before its first frame: a tool
    /// (a race recorder) adds its own objects to it there.
    void setLoadedListener(std::function<void(Scene&)> listener) { loaded_ = std::move(listener); }

    [[nodiscard]] Scene* active() const { return active_.get(); }
    [[nodiscard]] int activeIndex() const;
    [[nodiscard]] const std::string& activeName() const;

    /// Loads a scene at the end of the current frame; false (and nothing happens) for an index or
    /// name that is not in the build list.
    bool load(int index);
    bool load(std::string_view name);
    /// Begins a background load; nullptr for an unknown index.
    std::shared_ptr<AsyncLoad> loadAsync(int index);
    /// Loads a scene now (start-up, tools). Prefer load() from game code.
    void loadImmediately(int index);

    /// End-of-frame step: background progress, then the pending switch if there is one.
    void endOfFrame();
    void unloadAll();

    [[nodiscard]] std::uint64_t loadsCompleted() const { return loadsCompleted_; }

  private:
    void switchTo(int index, std::any& prepared);
    void poll(AsyncLoad& load);

    Engine& engine_;
    Services& services_;
    std::vector<SceneDefinition> buildList_;
    std::unique_ptr<Scene> active_;
    std::optional<int> pending_;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
    bool synchronous_ = false;
    std::uint64_t loadsCompleted_ = 0;
    std::function<void(Scene&)> loaded_;
};

}  // namespace sw
