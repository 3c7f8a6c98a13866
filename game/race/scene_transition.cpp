#include "game/race/scene_transition.h"

#include <algorithm>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"
#include "engine/runtime/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"

namespace game {

SceneTransition::SceneTransition(sw::Behaviour& owner, std::function<Parts()> parts,
                                 std::function<int()> sceneIndex, const SceneTransitionSettings& settings)
    : owner_(owner), parts_(std::move(parts)), sceneIndex_(std::move(sceneIndex)), settings_(settings) {}

SceneTransition::~SceneTransition() = default;

void SceneTransition::begin(float waitTime) {
    fadeOut();
    owner_.startRoutine(LoadLevelGame(waitTime));
}

void SceneTransition::fadeOut() {
    if (sw::ui::Animator* fade = parts_().fade)
        fade->setBool("FadeOut", true);
}

sw::Routine SceneTransition::LoadLevelGame(float waitTime) {
    co_await sw::WaitSeconds{waitTime};
    if (sw::SceneObject* loading = parts_().loading)
        loading->setActive(true);
    owner_.startRoutine(LoadLevelAsync());
}

sw::Routine SceneTransition::LoadLevelAsync() {
    co_await sw::WaitSeconds{settings_.loadingScreenWait};
    const int index = sceneIndex_();
    sceneLoadingOperation_ = owner_.engine().scenes().loadAsync(index);
    if (!sceneLoadingOperation_) {
        // The scene manager has logged the unknown index; the player stays where they are.
        co_return;
    }
    sceneLoadingOperation_->setAllowActivation(false);
    while (
        !(sceneLoadingOperation_->isDone() && sceneLoadingOperation_->progress() >= settings_.gateProgress)) {
        co_await sw::NextFrame{};
    }
}

void SceneTransition::loadingRule() {
    if (!sceneLoadingOperation_)
        return;
    const float progress = sceneLoadingOperation_->progress();
    if (sw::ui::Image* bar = parts_().loadingBar) {
        const float dt = owner_.engine().time().deltaTime();
        bar->setFillAmount(std::clamp(
            sw::math::moveTowards(bar->fillAmount(), progress + settings_.barLead, settings_.barSpeed * dt),
            0.0f, 1.0f));
        // The bar never waits for the load: the new scene may come in as soon as the bar is past it.
        if (bar->fillAmount() > progress)
            sceneLoadingOperation_->setAllowActivation(true);
    } else {
        // Without a bar there is nothing to wait for on screen.
        sceneLoadingOperation_->setAllowActivation(true);
    }
}

}  // namespace game
