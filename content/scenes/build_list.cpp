#include "content/scenes/build_list.h"

#include "content/scenes/menu_scene.h"
#include "content/scenes/paint_studio_scene.h"
#include "content/scenes/race_scene.h"

namespace content {

std::vector<sw::SceneDefinition> buildList() {
    std::vector<sw::SceneDefinition> list;
    list.push_back({"menu", nullptr, [](sw::Scene& s, std::any&) { buildMenuScene(s); }});
    for (int level = 1; level <= kRaceLevels; ++level)
        list.push_back(raceSceneDefinition(level));
    list.push_back(freeDriveSceneDefinition());
    for (int level = 1; level <= kRaceLevels; ++level)
        list.push_back(bestLapSceneDefinition(level));
    list.push_back(paintStudioSceneDefinition());
    return list;
}

}  // namespace content
