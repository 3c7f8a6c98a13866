#include "content/hud/race_map.h"

#include "content/garage/menu_kit.h"
#include "content/hud/square_viewport.h"
#include "content/tracks/scenery_kit.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/cameras/mini_map.h"
#include "game/cameras/waypoint.h"

namespace content {
namespace {

using sw::SceneObject;

constexpr float kMapMetres = 32.0f;  ///< half the map's height on the ground
// A square of 186 px on a 1280 × 720 screen, right of the driving view, between the slow-motion
// control and the handbrake; on other screen shapes its width follows its height.
constexpr glm::vec4 kMapViewport{0.835f, 0.465f, 0.145f, 0.2578f};

}  // namespace

void buildRaceMap(sw::Scene& scene, sw::SceneObject* markerTarget) {
    sw::SceneObject* plane = scene.create("Map Plane");  // the ground's height: the road is the map
    sw::SceneObject* mapCamera = scene.create("MiniMap Camera");
    auto* camera = mapCamera->add<sw::render::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kMapMetres;
    camera->depth = 1.0f;
    camera->circular = true;
    camera->clear = sw::render::Camera::Clear::Color;
    camera->clearColor = {0.2f, 0.3f, 0.18f, 1.0f};
    camera->farClip = 200.0f;
    // The road, its kerbs and walls make the map; trees and buildings seen from above would
    // only clutter it (and cost as much to draw as the main view's).
    camera->cullingMask &= ~(1u << kSceneryLayer);
    // The player's car is the arrow at the map's centre; its body and wheels under it would cost
    // as many triangles as the whole map.
    camera->cullingMask &= ~(1u << kCarLayer);
    auto* map = scene.create("MiniMap")->add<game::MiniMap>();
    map->mapPlane = plane;
    map->miniMapCamera = mapCamera;

    // A canvas of its own, under the HUD: the marker never covers a control.
    sw::SceneObject* canvas = scene.create("Marker UI");
    sw::ui::CanvasSettings settings;
    settings.sortOrder = -1;
    canvas->add<sw::ui::Canvas>(settings);
    MenuKit kit(scene);
    // The car's own arrow at the map's centre, held there by anchors in screen fractions.
    SceneObject* you = kit.node("MiniMap Car", canvas, {}, {}, {34.0f, 34.0f});
    const glm::vec2 centre{kMapViewport.x + kMapViewport.z * 0.5f, kMapViewport.y + kMapViewport.w * 0.5f};
    auto* rect = you->get<sw::ui::RectTransform>();
    rect->setAnchors(centre, centre);
    rect->setPivot({0.5f, 0.5f});
    rect->setAnchoredPosition({});
    you->add<sw::ui::Image>(glm::vec4(1.0f, 1.0f, 1.0f, 0.95f), "arrow-up");
    // Square on every screen shape, so the round map stays round; the arrow keeps to its centre.
    auto* fit = mapCamera->add<SquareViewport>();
    fit->camera = camera;
    fit->centreMarker = rect;
    fit->settings.height = kMapViewport.w;
    fit->settings.right = kMapViewport.x + kMapViewport.z;
    fit->settings.centreY = centre.y;

    if (markerTarget == nullptr)
        return;
    sw::ui::Image* icon = kit.image("Finish Marker", canvas, menu_style::kBottomLeft, {}, {70.0f, 70.0f},
                                    menu_style::kAccent, "arrow-down");
    icon->setEnabled(false);
    auto* marker = icon->object().add<game::waypoint>();
    marker->target = markerTarget;
    sw::SceneObject* main = scene.mainCamera();
    marker->cam = main != nullptr ? main->get<sw::render::Camera>() : nullptr;
}

}  // namespace content
