// MainMenu: the level panel and the start of a race.
#include "game/menu/main_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/menu/main_menu_look.h"
#include "game/race/format_seconds_script.h"
#include "game/race/time_text.h"
#include "game/state/color_prefs.h"
#include "game/state/pref_keys.h"

namespace game {

using namespace main_menu_look;

// --- levels ---------------------------------------------------------------------------------------

void MainMenu::currentLevel(int current) {
    const sw::Store& store = engine().store();
    const auto* formatter = object().get<FormatSecondsScript>();
    for (std::size_t i = 0; i < levelSetting.size(); ++i) {
        LevelSetting& level = levelSetting[i];
        sw::ui::Image* face = level.panel != nullptr ? level.panel->object().get<sw::ui::Image>() : nullptr;
        const bool selected = static_cast<int>(i) == current;
        // The selected button is white and clickable even when its record is locked.
        const bool open = selected || !level.locked;
        if (selected)
            currentLevelNumber = current;
        if (face != nullptr)
            face->setColor(selected ? kWhite : level.locked ? kLockedLevel : kOpenLevel);
        if (level.panel != nullptr)
            level.panel->setInteractable(open);
        show(objectOf(level.lockImage), !open);
        if (selected)
            engine().store().writeInt(keys::CurrentLevelNumber, currentLevelNumber);

        if (level.bestTime == nullptr)
            continue;
        const int raceScene = static_cast<int>(i) + 1;
        const float best = store.readFloat(keys::bestTime(raceScene));
        if (best == 0.0f)
            continue;
        // Stars are only ever lit; an unearned one keeps the colour the scene gave it.
        const std::int32_t stars = store.readInt(keys::levelStar(raceScene));
        if (stars >= 1 && stars <= 3) {
            sw::ui::Image* lit[] = {level.stars.Star1, level.stars.Star2, level.stars.Star3};
            for (int s = 0; s < stars; ++s) {
                if (lit[s] != nullptr)
                    lit[s]->setColor(kWhite);
            }
        }
        level.bestTime->setText("BEST : " +
                                (formatter != nullptr ? formatter->FormatSeconds(best) : timeText(best)));
    }
}

void MainMenu::StartGame() {
    if (startingGame)
        return;
    // A stored selection the level list no longer has would load no scene and leave the player on
    // the loading screen for good.
    if (currentLevelNumber < 0 || currentLevelNumber >= static_cast<std::int32_t>(levelSetting.size())) {
        sw::log::warning("no level is selected; choose one before starting");
        return;
    }
    transition_.begin(settings_.startWait);
    startingGame = true;
}

}  // namespace game
