#pragma once

#include <functional>
#include <string>

#include "content/scenes/menu_scene.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/garage/renk_secme.h"
#include "game/garage/teker_secme.h"
#include "game/menu/game_manager_menu.h"
#include "game/menu/main_menu.h"
#include "support/test_world.h"

namespace menutest {

// The game's menu scene on a 1920×1080 screen, built after the test has filled the store, in a
// build list with empty stand-ins for the scenes the menu leaves for: race levels 1 … `levels`
// and "freeDrive".
class MenuWorld {
  public:
    using Prefs = std::function<void(sw::Store&)>;
    /// Lets a test change the scene after it is built and before it wakes.
    using Tweak = std::function<void(sw::Scene&)>;

    explicit MenuWorld(const Prefs& prefs = {}, int levels = 3, Tweak tweak = {}) {
        world.engine().graphics().setScreenSize({1920, 1080});
        if (prefs)
            prefs(world.store());
        std::vector<std::pair<std::string, test::TestWorld::Builder>> scenes;
        scenes.push_back({"menu", [levels, tweak](sw::Scene& s) {
                              content::buildMenuScene(s, {levels});
                              if (tweak)
                                  tweak(s);
                          }});
        for (int n = 1; n <= levels; ++n)
            scenes.push_back({"level" + std::to_string(n), [](sw::Scene&) {}});
        scenes.push_back({"freeDrive", [](sw::Scene&) {}});
        world.setScenes(std::move(scenes));
        world.engine().scenes().loadImmediately(0);
    }

    game::MainMenu& menu() { return *world.scene().behavioursOf<game::MainMenu>().front(); }
    game::GameManagerMenu& manager() { return *world.scene().behavioursOf<game::GameManagerMenu>().front(); }
    game::RenkSecme& paints() { return *world.scene().behavioursOf<game::RenkSecme>().front(); }
    game::TekerSecme& wheels() { return *world.scene().behavioursOf<game::TekerSecme>().front(); }
    sw::SceneObject& object(const std::string& name) { return *world.scene().findAny(name); }
    sw::Store& store() { return world.store(); }
    /// Shown: active with all its parents.
    bool shown(const sw::SceneObject* o) const { return o != nullptr && o->activeInHierarchy(); }

    /// Runs one frame with a raw touch event first.
    void touch(std::function<void(sw::Input&)> event) {
        world.engine().queueInput(std::move(event));
        world.frames(1);
    }

    test::TestWorld world;
};

}  // namespace menutest
