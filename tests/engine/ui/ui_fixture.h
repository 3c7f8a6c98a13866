#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "support/test_world.h"

namespace uitest {

// An empty scene with one canvas on a 1920×1080 screen (one reference pixel per pixel), and a
// finger that goes through the engine's input one frame at a time.
class UiFixture {
  public:
    UiFixture() {
        world.engine().graphics().setScreenSize({1920, 1080});
        scene = &world.load([](sw::Scene&) {});
        canvasObject = scene->create("Canvas");
        canvas = canvasObject->add<sw::ui::Canvas>();
    }

    /// An object under `parent` (the canvas when null) with a fixed-size rectangle held at `anchor`.
    sw::SceneObject* make(const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                          sw::SceneObject* parent = nullptr) {
        sw::SceneObject* o = scene->create(name, parent ? parent : canvasObject);
        o->add<sw::ui::RectTransform>()->pin(anchor, offset, size);
        return o;
    }
    /// Centred on the screen (960, 540) when on the canvas.
    sw::SceneObject* centred(const std::string& name, glm::vec2 size, sw::SceneObject* parent = nullptr) {
        return make(name, {0.5f, 0.5f}, {0.0f, 0.0f}, size, parent);
    }

    void down(glm::vec2 at, int id = 1) {
        input([=](sw::Input& in) { in.touchDown(id, at); });
    }
    void move(glm::vec2 at, int id = 1) {
        input([=](sw::Input& in) { in.touchMove(id, at); });
    }
    void up(glm::vec2 at, int id = 1) {
        input([=](sw::Input& in) { in.touchUp(id, at); });
    }
    void tap(glm::vec2 at, int id = 1) {
        down(at, id);
        up(at, id);
    }
    /// Applies the event at the start of the next frame and runs that frame.
    void input(std::function<void(sw::Input&)> event) {
        world.engine().queueInput(std::move(event));
        world.frames(1);
    }

    test::TestWorld world;
    sw::Scene* scene = nullptr;
    sw::SceneObject* canvasObject = nullptr;
    sw::ui::Canvas* canvas = nullptr;
};

}  // namespace uitest
