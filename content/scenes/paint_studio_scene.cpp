/*
 * Builds the scene in which the player paints the chosen car: hall, stand and lamp posts, then the
 * car, the orbiting camera, and last the editor with its panel and a back button. The car's body
 * object links the parts, since the car builder returns it and the paint editor takes it as its
 * mesh. The way out goes through a shared menu entry: the back button sets it before loading the
 * menu, which reads it while being built.
 */
#include "content/scenes/paint_studio_scene.h"

#include <algorithm>
#include <array>
#include <string>

#include "content/garage/car_model.h"
#include "content/garage/garage_paints.h"
#include "content/garage/menu_kit.h"
#include "content/garage/paint_editor_panel.h"
#include "content/garage/showroom_hall.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/cameras/my_camera.h"
#include "game/garage/araba_renk_giydir.h"
#include "game/garage/wheel_names.h"
#include "game/paint-editor/runtime_edit.h"
#include "game/state/pref_keys.h"
#include "vehicle/vehicle_catalogue.h"

namespace content {
namespace {

using sw::render::MeshFactory;
using sw::render::MeshRenderer;

constexpr float kStandRadius = 3.2f;    ///< m
constexpr float kStandHeight = 0.15f;   ///< m
constexpr int kPickLayer = 8;           ///< what a tap can make the orbit's target
constexpr float kFarthestZoom = 10.5f;  ///< m from the car

void buildSet(sw::Scene& scene) {
    // The garage's own hall, so the car is painted in the light it was bought in.
    buildShowroomHall(scene);
    sw::render::MaterialLibrary& lib = scene.engine().materials();
    auto& stand = lib.obtain("Studio Stand", "Standard", [](sw::render::Material& m) {
        m.setColor("_Color", {0.3f, 0.31f, 0.34f, 1.0f});
        m.setFloat("_Metallic", 0.5f);
        m.setFloat("_Glossiness", 0.6f);
    });
    // Equal radii at both ends make the cone a straight cylinder, here a disc 6.4 m across.
    scene.create("Stand")->add<MeshRenderer>(MeshFactory::cone(kStandRadius, kStandRadius, kStandHeight, 64),
                                             &stand);

    // Lamp posts round the stand: when one comes between the camera and the car it fades away.
    auto& post = lib.obtain("Studio Lamp Post", "Standard", [](sw::render::Material& m) {
        m.setColor("_Color", {0.12f, 0.12f, 0.13f, 1.0f});
    });
    for (int i = 0; i < 3; ++i) {
        // The posts stand at 40, 160 and 280 degrees, measured from +z towards +x; the first lands
        // near x 3.5, z 4.2.
        const float a = glm::radians(40.0f + 120.0f * static_cast<float>(i));
        sw::SceneObject* o = scene.create("Lamp Post " + std::to_string(i + 1));
        o->setTag("obstacle");
        // At 5.5 m out the posts are nearer the car than the orbit's 6 m minimum distance, so one
        // can come between the two.
        o->transform().setPosition({std::sin(a) * 5.5f, 0.0f, std::cos(a) * 5.5f});
        o->add<MeshRenderer>(MeshFactory::cone(0.18f, 0.18f, 3.2f, 16), &post);
        // The box's centre is at half its 3.2 m height, so it reaches from the ground to the top.
        o->add<sw::Collider>(sw::Collider::Box{{0.36f, 3.2f, 0.36f}})->center = {0.0f, 1.6f, 0.0f};
    }
}

/// The player's chosen car, wearing its paint, with a collider so that a tap finds it.
sw::SceneObject* buildCar(sw::Scene& scene) {
    int index = scene.engine().store().readInt(game::keys::CurrentVehicle);
    // A stored index that the catalogue does not know falls back to car 0, which must therefore
    // exist: the next lookup is dereferenced unchecked.
    if (sw::VehicleCatalogue::find(index) == nullptr)
        index = 0;
    const sw::VehicleSettings s = sw::VehicleCatalogue::settings(*sw::VehicleCatalogue::find(index));

    sw::SceneObject* car = scene.create("Studio Car");
    car->setTag("Player");
    car->setLayer(kPickLayer);
    // The wheel centres sit one wheel radius above the car's origin, so raising the origin by the
    // stand's height rests the tyres on its top.
    car->transform().setPosition({0.0f, kStandHeight, 0.0f});
    car->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    std::array<sw::SceneObject*, kCarWheels> wheels{};
    // Front pair first, and within each pair the negative x side first. The index also picks the
    // wheel's letter and its slot in the array given to the car model, so the order must stay the
    // same in all three.
    const glm::vec3 places[kCarWheels] = {{-s.front.halfTrack, s.front.wheelRadius, s.front.position},
                                          {s.front.halfTrack, s.front.wheelRadius, s.front.position},
                                          {-s.rear.halfTrack, s.rear.wheelRadius, s.rear.position},
                                          {s.rear.halfTrack, s.rear.wheelRadius, s.rear.position}};
    for (int w = 0; w < kCarWheels; ++w) {
        wheels[static_cast<std::size_t>(w)] = scene.create(std::string("Wheel ") + game::wheelLetter(w), car);
        wheels[static_cast<std::size_t>(w)]->transform().setLocalPosition(places[w]);
    }
    // The wheel objects must exist and be placed by now, because the model is built onto them.
    const CarModel model = buildCarModel(*car, index, s, wheels, [](int set, int wheel) {
        return game::wheelName("Studio Wheel ", set, wheel);
    });
    model.body->setName("Studio Car Body");
    auto* paint = car->add<game::ArabaRenkGiydir>();
    paint->Mat = garagePaints(scene.engine().materials());
    paint->PaintObject = model.body;
    // The extra 0.3 m lifts the box off the car's origin: a body 1.2 m high would get a box from
    // 0.3 m to 1.5 m.
    car->add<sw::Collider>(sw::Collider::Box{s.body.size})->center = {0.0f, s.body.size.y * 0.5f + 0.3f,
                                                                      0.0f};
    return model.body;
}

void buildCamera(sw::Scene& scene) {
    sw::SceneObject* camera = scene.create("Main Camera");
    camera->setTag("MainCamera");
    // About 9.9 m from the car along the ground, within the zoom limits set below.
    camera->transform().setPosition({-6.5f, 2.6f, 7.5f});
    camera->transform().lookAt({0.0f, 0.6f, 0.0f});
    camera->add<sw::render::Camera>()->fieldOfView = 55.0f;
    auto* orbit = camera->add<game::MyCamera>();
    // Input lasts one frame, and a frame may run no physics step: the picker reads every frame, and
    // the orbit steps after each frame's updates, so no drag, scroll or tap is missed.
    orbit->RaysCaster.Frame = game::everyFrameOptions::EveryFrame;
    orbit->Rotation.Frame = game::everyFrameOptions::AfterEveryFrame;
    orbit->Rotation.targetOffset = {0.0f, -1.2f, 0.0f};
    orbit->Rotation.averageDistance = 9.0f;
    // The hall's backdrop stands 12 m out: the farthest zoom stays well inside it.
    orbit->Rotation.DistanceMinMax = {6.0f, kFarthestZoom};
}

void buildStudio(sw::Scene& scene, const std::shared_ptr<MenuEntry>& back) {
    buildSet(scene);
    // Built before the editor, which needs the body as its mesh.
    sw::SceneObject* body = buildCar(scene);
    buildCamera(scene);

    auto* edit = scene.create("Paint Editor Controller")->add<game::RuntimeEdit>();
    edit->Mesh = body;
    MenuKit kit(scene);
    sw::SceneObject* canvas = scene.create("Paint Studio UI");
    canvas->add<sw::ui::Canvas>();
    buildPaintEditorPanel(kit, canvas, *edit);
    sw::Engine* engine = &scene.engine();
    sw::ui::Button* leave = kit.backButton("Studio Back", canvas, menu_style::kBottomRight, {-40.0f, 40.0f},
                                           {300.0f, 100.0f}, "BACK");
    // The callback holds the engine and its own share of the entry, not the scene, which the load
    // replaces. The entry is set before the load because the menu takes it while being built and
    // puts the main panel back, so the customisation view opens just once. With no entry the menu
    // is loaded all the same.
    leave->bind("BackToGarage", [engine, back] {
        if (back)
            *back = MenuEntry::Customize;
        // Scene 0 is the menu in the build list.
        engine->scenes().load(0);
    });
}

}  // namespace

sw::SceneDefinition paintStudioSceneDefinition(std::shared_ptr<MenuEntry> back) {
    // Capturing the pointer by value keeps the entry alive for as long as the definition, after
    // the list's builder has returned.
    return {"paintStudio", nullptr, [back](sw::Scene& s, std::any&) { buildStudio(s, back); }};
}

}  // namespace content
