#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "content/hud/race_hud.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "game/race/ai_control.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui.h"
#include "support/test_world.h"
#include "vehicle/vehicle_builder.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_presets.h"

namespace gameui_test {

inline constexpr int kFreeDrive = 14;  ///< scene index of "freeDrive" in the fixture's build list

struct RaceOptions {
    std::array<float, 3> stars{60.0f, 55.0f, 52.0f};  ///< s for one, two and three stars
    bool withSetup = false;  ///< a race set-up (with no templates) carrying the control mode
    sw::ControlMode controlMode = sw::ControlMode::Simple;
};

// A build list of the menu (0, empty), levels 1 … 13 and "freeDrive" (14). Each race scene holds a
// car standing on flat ground with its driver switched off (the test sets its clock and lap), the
// race controller with the game's HUD, and optionally a race set-up for the control mode. The
// car is published as the current vehicle, as the set-up would; it counts no drift, so the test
// alone writes the drift counter.
class RaceWorld {
  public:
    explicit RaceWorld(RaceOptions options = {}) : options_(options) {
        std::vector<std::pair<std::string, test::TestWorld::Builder>> list;
        list.emplace_back("menu", [](sw::Scene&) {});
        for (int n = 1; n <= 13; ++n)
            list.emplace_back("level" + std::to_string(n), [this](sw::Scene& s) { build(s); });
        list.emplace_back("freeDrive", [this](sw::Scene& s) { build(s); });
        world.setScenes(std::move(list));
    }
    ~RaceWorld() { game::AIControl::CurrentVehicle = nullptr; }

    /// Loads a scene now: its wakes have run, its starts run in the first frame.
    void load(int index) { world.engine().scenes().loadImmediately(index); }

    void frames(int n) { world.frames(n); }
    /// Frames of the fixed frame time until `seconds` of it have passed.
    void seconds(float s) { world.advance(s); }

    [[nodiscard]] game::GameUI& ui() const { return *game::GameUI::manage; }
    [[nodiscard]] sw::VehicleController& car() const { return *game::AIControl::CurrentVehicle; }
    [[nodiscard]] game::AIVehicle& driver() const { return *car().object().get<game::AIVehicle>(); }
    [[nodiscard]] sw::Store& store() { return world.store(); }
    [[nodiscard]] sw::Engine& engine() { return world.engine(); }
    [[nodiscard]] float dt() const { return world.frameTime(); }

    /// Down and up on the centre of a control, one frame each, as a finger would.
    void tap(const sw::ui::UiElement& control) {
        const glm::vec2 at = centreOf(control);
        input([at](sw::Input& in) { in.touchDown(7, at); });
        input([at](sw::Input& in) { in.touchUp(7, at); });
    }
    void input(std::function<void(sw::Input&)> event) {
        world.engine().queueInput(std::move(event));
        world.frames(1);
    }
    glm::vec2 centreOf(const sw::ui::UiElement& element) {
        const auto placement = world.engine().ui().placementOf(element);
        return placement ? placement->centre() : glm::vec2(-1.0f);
    }

    test::TestWorld world;

  private:
    void build(sw::Scene& s) {
        sw::SceneObject* ground = s.create("Ground");
        ground->transform().setPosition({0.0f, -0.5f, 0.0f});
        ground->add<sw::Collider>(sw::Collider::Box{{400.0f, 1.0f, 400.0f}});
        sw::SceneObject* root = s.create("Player Vehicle");
        root->transform().setPosition({0.0f, 0.05f, 0.0f});
        sw::VehicleController* car = sw::buildVehicle(*root, sw::presets::coupe());
        auto* driver = root->add<game::AIVehicle>();
        driver->setEnabled(false);
        car->driver = driver;
        game::AIControl::CurrentVehicle = car;

        auto* ui = s.create("Race Controller")->add<game::GameUI>();
        content::buildRaceHud(s, *ui, options_.stars);
        if (options_.withSetup)
            s.create("Race Setup")->add<game::AIControl>()->controlMode = options_.controlMode;
    }

    RaceOptions options_;
};

}  // namespace gameui_test
