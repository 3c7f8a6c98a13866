#include "content/scenes/race_scene.h"

#include "engine/core/scene.h"
#include "game/race/game_ui.h"

namespace content {
namespace {

void buildCommon(sw::Scene& scene) {
    sw::SceneObject* camera = scene.create("Main Camera");
    camera->setTag("MainCamera");
    scene.create("Race Controller")->add<game::GameUI>();
}

}  // namespace

void buildRaceScene(sw::Scene& scene, int /*level*/) { buildCommon(scene); }

void buildFreeDriveScene(sw::Scene& scene) { buildCommon(scene); }

}  // namespace content
