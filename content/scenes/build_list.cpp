#include "content/scenes/build_list.h"

#include <memory>
#include <utility>

#include "content/scenes/menu_scene.h"
#include "content/scenes/paint_studio_scene.h"
#include "content/scenes/race_scene.h"

namespace content {

std::vector<sw::SceneDefinition> buildList() {
    std::vector<sw::SceneDefinition> list;
    // The view the next menu opens on, set by a scene that the garage opened and handed back (once)
    // when the menu is built: it lasts for the run, not in the store.
    auto entry = std::make_shared<MenuEntry>(MenuEntry::MainPanel);
    list.push_back({"menu", nullptr, [entry](sw::Scene& s, std::any&) {
                        MenuSceneOptions options;
                        options.entry = std::exchange(*entry, MenuEntry::MainPanel);
                        buildMenuScene(s, options);
                    }});
    for (int level = 1; level <= kRaceLevels; ++level)
        list.push_back(raceSceneDefinition(level));
    list.push_back(freeDriveSceneDefinition());
    for (int level = 1; level <= kRaceLevels; ++level)
        list.push_back(bestLapSceneDefinition(level, entry));
    list.push_back(paintStudioSceneDefinition(entry));
    return list;
}

}  // namespace content
