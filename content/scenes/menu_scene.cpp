#include "content/scenes/menu_scene.h"

#include "engine/core/scene.h"

namespace content {

void buildMenuScene(sw::Scene& scene) {
    sw::SceneObject* camera = scene.create("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0.0f, 1.6f, -6.0f});
    scene.create("Menu");
}

}  // namespace content
