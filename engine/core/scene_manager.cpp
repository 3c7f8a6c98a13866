/*
 * Keeps one active scene and replaces it with another from the build list, at once or at the end
 * of a frame. Plain requests leave only an index behind, while background requests run their
 * preparation on another thread and are polled once per frame. Both routes meet in switchTo, which
 * destroys the old scene before it builds the new one. An activated background load takes
 * precedence over a plain request waiting in the same frame and discards it.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace sw {
namespace {
constexpr float kGateProgress = 0.9f;
// activeName returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoScene;
}  // namespace

SceneManager::SceneManager(Engine& engine, Services& services) : engine_(engine), services_(services) {}

SceneManager::~SceneManager() {
    unloadAll();
}

int SceneManager::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int SceneManager::activeIndex() const {
    return active_ ? active_->buildIndex() : -1;
}

const std::string& SceneManager::activeName() const {
    return active_ ? active_->name() : kNoScene;
}

bool SceneManager::load(int index) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        log::error("scene index " + std::to_string(index) + " is not in the build list");
        return false;
    }
    // A second request before the frame ends overwrites this one.
    pending_ = index;
    return true;
}

bool SceneManager::load(std::string_view name) {
    const int index = indexOf(name);
    if (index < 0) {
        log::error("scene \"" + std::string(name) + "\" is not in the build list");
        return false;
    }
    return load(index);
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int index) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        log::error("scene index " + std::to_string(index) + " is not in the build list");
        return nullptr;
    }
    auto load = std::make_shared<AsyncLoad>();
    load->index_ = index;
    load->reporter_ = std::make_shared<LoadProgress>();
    const auto& prepare = buildList_[static_cast<std::size_t>(index)].prepare;
    if (prepare) {
        auto reporter = load->reporter_;
        // The lambda holds its own copies of the function and the reporter, so the thread doesn't
        // rely on the build list or the AsyncLoad staying put.
        load->future_ = std::async(std::launch::async, [prepare, reporter] { return prepare(*reporter); });
    } else {
        // With nothing to prepare, future_ stays invalid, which is why the waits elsewhere check
        // valid() first.
        load->prepared_ = true;
        load->progress_ = kGateProgress;
    }
    loads_.push_back(load);
    return load;
}

void SceneManager::loadImmediately(int index) {
    std::any prepared;
    // Unlike load(), a bad index throws here, through at().
    const auto& def = buildList_.at(static_cast<std::size_t>(index));
    if (def.prepare) {
        LoadProgress progress;
        prepared = def.prepare(progress);
    }
    switchTo(index, prepared);
}

void SceneManager::poll(AsyncLoad& load) {
    // get() empties the future, so a prepared load must not reach the wait below again.
    if (load.prepared_)
        return;
    auto ready = [&] { return load.future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    if (synchronous_)
        load.future_.wait();
    if (ready()) {
        load.result_ = load.future_.get();
        load.prepared_ = true;
        load.progress_ = kGateProgress;
    } else {
        // A reported 0.5 shows as 0.45; the cap holds even if a preparation reports more than 1.
        load.progress_ = std::min(kGateProgress, kGateProgress * load.reporter_->fraction());
    }
}

void SceneManager::endOfFrame() {
    // The newest activated load wins, as a later request replaces an earlier one.
    std::shared_ptr<AsyncLoad> activate;
    for (const auto& load : loads_) {
        poll(*load);
        if (load->prepared_ && load->allowActivation_)
            activate = load;
    }
    if (activate) {
        activate->progress_ = 1.0f;
        activate->done_ = true;
        // Whatever else the old scene had under way is moot once it is replaced.
        for (auto& load : loads_) {
            if (load != activate && load->future_.valid())
                load->future_.wait();
        }
        // Cleared before the switch, so that requests made while the new scene builds survive
        // until the next frame's end.
        loads_.clear();
        pending_.reset();
        switchTo(activate->index_, activate->result_);
        return;
    }
    if (pending_) {
        const int index = *pending_;
        pending_.reset();
        loadImmediately(index);
    }
}

void SceneManager::switchTo(int index, std::any& prepared) {
    // The old scene's objects, behaviours and routines end before the new scene wakes.
    active_.reset();
    const auto& def = buildList_.at(static_cast<std::size_t>(index));
    active_ = std::make_unique<Scene>(engine_, services_, def.name, index);
    {
        // This block ends before notifySceneBuilt because closing the scope runs the held-back
        // wakes, and objects they create then exist too.
        Scene::BuildScope build(*active_);
        if (def.build)
            def.build(*active_, prepared);
    }
    // The level's collision trees are built now, behind the loading screen, not by the first ray.
    active_->notifySceneBuilt();
    ++loadsCompleted_;
    log::info("scene \"" + active_->name() + "\" (" + std::to_string(active_->buildIndex()) + ") loaded");
    if (loaded_)
        loaded_(*active_);
}

void SceneManager::unloadAll() {
    for (auto& load : loads_) {
        if (load->future_.valid())
            load->future_.wait();
    }
    loads_.clear();
    active_.reset();
}

}  // namespace sw
