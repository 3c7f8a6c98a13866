/*
 * Drives cars built from the race templates through scripted key presses and frames, then checks
 * what the car carries besides its physics: tyre smoke, skid marks, engine sound and the fitted
 * wheel set. Preferences and materials must be in the engine before the car is built, so each test
 * passes them as a hook that runs ahead of the scene load. The player's car is marked by a static
 * pointer shared by the whole process, which the test car resets on its way out. The closing check
 * needs no world: it compares body meshes with axle widths straight from the catalogue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "content/garage/car_model.h"
#include "content/vehicles/vehicle_effects.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/material_library.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/skid_marks.h"
#include "game/race/ai_control.h"
#include "game/state/color_prefs.h"
#include "game/state/pref_keys.h"
#include "support/test_world.h"
#include "vehicle/vehicle_catalogue.h"
#include "vehicle/vehicle_controller.h"

namespace {

// Positions of the rear pair, used both for the smoke emitters and for the controller's wheels.
constexpr int kRL = 2, kRR = 3;

// The race template of car `index` on a wide flat ground, driven through the keyboard. `before`
// runs on the fresh engine before the car is built, as the garage would have run.
struct RaceCar {
    explicit RaceCar(int index = 0, const std::function<void(sw::Engine&)>& before = {})
        : world(1.0f / 50.0f) {
        // The default argument is an empty std::function, and calling one throws
        // std::bad_function_call.
        if (before)
            before(world.engine());
        world.load([&](sw::Scene& s) {
            sw::SceneObject* ground = s.create("Ground");
            // The slab is 1 high and centred at -0.5, which puts its top at y = 0; the car starts
            // 0.05 above it.
            ground->transform().setPosition({0, -0.5f, 0});
            ground->add<sw::Collider>(sw::Collider::Box{{4000, 1, 4000}});
            root = s.instantiate(content::raceVehicleTemplates()[static_cast<std::size_t>(index)],
                                 {0, 0.05f, 0}, glm::quat(1, 0, 0, 0), "Player Vehicle");
        });
        car = root->get<sw::VehicleController>();
        effects = root->get<content::VehicleEffects>();
    }
    // The pointer is static and may aim at this car, which dies with `world` right after this
    // body. Clearing it here keeps a later test from comparing against a dead controller.
    ~RaceCar() { game::AIControl::CurrentVehicle = nullptr; }

    void key(sw::Key k, bool down) { world.engine().input().setKey(k, down); }
    bool anyEmitting() const {
        return std::any_of(effects->smoke.begin(), effects->smoke.end(),
                           [](const sw::render::ParticleEmitter* e) { return e->emitting; });
    }

    // Owns the scene; the three pointers below only refer into it and are filled by the
    // constructor body once the scene is loaded.
    test::TestWorld world;
    sw::SceneObject* root = nullptr;
    sw::VehicleController* car = nullptr;
    content::VehicleEffects* effects = nullptr;
};

TEST(VehicleEffects, AHandbrakeSlideSmokesInTheGarageTintAndMarksTheGround) {
    // Differs from the default grey of the next test, so finding it on the emitters proves that
    // the existing material was reused.
    const glm::vec4 tint{0.9f, 0.2f, 0.1f, 0.2f};
    RaceCar c(0, [&](sw::Engine& e) {
        e.materials()
            .obtain(content::vehicleMaterialName(0, "Smoke"), "Particle")
            .setColor("_TintColor", tint);
    });
    ASSERT_NE(c.effects, nullptr);
    ASSERT_NE(c.effects->skidMarks, nullptr);

    // Rolling straight: no smoke, no marks.
    c.world.advance(0.5f);
    // 65 km/h is about 18 m/s, given along +Z, the way the car faces with its identity rotation.
    c.car->body()->setVelocity({0, 0, 65.0f / 3.6f});
    c.world.advance(0.5f);
    EXPECT_FALSE(c.anyEmitting());
    EXPECT_TRUE(c.effects->skidMarks->segments().empty());

    // Steering leads the handbrake by 0.3 s, so the car is already turning when the rear lets go.
    c.key(sw::Key::Right, true);
    c.world.advance(0.3f);
    c.key(sw::Key::Space, true);
    bool rearSmoked = false;
    // Waits at most 40 frames, 0.8 s at this step, and stops at the first frame in which both rear
    // wheels smoke together.
    for (int i = 0; i < 40 && !rearSmoked; ++i) {
        c.world.frames(1);
        rearSmoked = c.effects->smoke[kRL]->emitting && c.effects->smoke[kRR]->emitting;
    }
    ASSERT_TRUE(rearSmoked);
    // An emitter can be switched on before it has born a particle, so the slide runs a little
    // longer before particles and marks are counted.
    c.world.advance(0.3f);
    for (int w : {kRL, kRR}) {
        SCOPED_TRACE(w);
        const sw::render::ParticleEmitter& e = *c.effects->smoke[static_cast<std::size_t>(w)];
        EXPECT_FALSE(e.particles().empty());
        ASSERT_NE(e.material, nullptr);
        EXPECT_EQ(e.material->name(), "Vehicle 0 Smoke");
        EXPECT_EQ(e.material->getColor("_TintColor"), tint);
        // Born at the tyre on the ground, not at the car's origin.
        EXPECT_LT(glm::distance(e.transform().position(), c.car->wheel(w).contactPoint), 0.5f);
    }
    EXPECT_FALSE(c.effects->skidMarks->segments().empty());

    // Let go and roll on: the smoke stops once the slide's has faded, and the marks stay.
    c.key(sw::Key::Space, false);
    c.key(sw::Key::Right, false);
    c.world.advance(3.0f);
    EXPECT_FALSE(c.anyEmitting());
    EXPECT_FALSE(c.effects->skidMarks->segments().empty());
}

// A race started before the garage ran has no smoke material yet: the saved colour, else the
// default.
TEST(VehicleEffects, AFreshSmokeMaterialTakesTheSavedColourElseTheDefault) {
    const glm::vec4 saved{0.1f, 0.6f, 0.9f, 0.2f};
    // The colour is stored under the key of car 1, the same index the car is built with.
    RaceCar withSaved(
        1, [&](sw::Engine& e) { game::storeColor(e.store(), game::keys::vehicleSmokeColor(1), saved); });
    EXPECT_EQ(withSaved.effects->smoke[0]->material->getColor("_TintColor"), saved);

    // This car has an engine of its own, so the colour saved above does not reach it.
    RaceCar unset(1);
    EXPECT_EQ(unset.effects->smoke[0]->material->getColor("_TintColor"), glm::vec4(0.8f, 0.8f, 0.8f, 0.2f));
}

TEST(VehicleEffects, OnlyThePlayersCarIsHeardAndItsToneFollowsTheEngine) {
    // Nothing has made this car the current vehicle, so its sound object exists but stays
    // inactive.
    RaceCar other;
    other.world.frames(1);
    ASSERT_NE(other.root->findChild("Engine Sound"), nullptr);
    EXPECT_FALSE(other.root->findChild("Engine Sound")->activeInHierarchy());

    RaceCar player;
    game::AIControl::CurrentVehicle = player.car;  // as the race set-up hands the car over
    player.world.frames(1);
    sw::audio::EngineSound* sound = player.effects->engineSound;
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->engineSource->isPlaying());
    // The listener's volume and pause (where "AudioActive" lands) must reach these sources.
    EXPECT_FALSE(sound->engineSource->ignoreListenerPause);
    EXPECT_FALSE(sound->squealSource->ignoreListenerPause);
    // Taken before the throttle goes down, as the baseline the revving engine must exceed.
    const float idlePitch = sound->engineSource->pitch;

    player.key(sw::Key::Up, true);
    player.world.advance(2.0f);
    EXPECT_FLOAT_EQ(sound->rpm, player.car->engineRpm());
    EXPECT_GT(sound->throttle, 0.5f);
    EXPECT_GT(sound->engineSource->pitch, idlePitch);
}

TEST(VehicleEffects, TheFittedWheelSetTurnsWithTheWheelsAndStandsProudOfTheBody) {
    // The stored set counts from 0 but the object names count from 1: with 3 stored, wheel 2 must
    // show "teker4C".
    for (int fitted : {0, 3}) {
        SCOPED_TRACE(fitted);
        RaceCar c(0, [&](sw::Engine& e) { e.store().writeInt(game::keys::takilanTeker, fitted); });
        c.world.frames(2);
        for (int w = 0; w < content::kCarWheels; ++w) {
            sw::SceneObject* visual = c.car->wheelVisuals[static_cast<std::size_t>(w)];
            ASSERT_NE(visual, nullptr);
            int shown = 0;
            // The wheel may carry several sets as children; exactly one of them may be active.
            for (sw::SceneObject* set : visual->children()) {
                if (!set->activeInHierarchy())
                    continue;
                ++shown;
                EXPECT_EQ(set->name(), "teker" + std::to_string(fitted + 1) + "ABCD"[w]);
            }
            EXPECT_EQ(shown, 1);
        }
        // Steering turns the front set with its wheel.
        sw::SceneObject* frontSet =
            c.car->wheelVisuals[0]->findChild("teker" + std::to_string(fitted + 1) + "A");
        ASSERT_NE(frontSet, nullptr);
        // A copy, taken while the car stands still. The right axis is used because rolling about
        // the axle leaves it alone, so only steering can swing it.
        const glm::vec3 before = frontSet->transform().right();
        c.key(sw::Key::Right, true);
        c.world.advance(0.5f);
        // A dot product under 0.99 means the axis turned by more than about 8 degrees.
        EXPECT_LT(glm::dot(before, frontSet->transform().right()), 0.99f);
    }

    // The chase camera looks over the tail: the tyres must stick out past the body's flanks.
    const auto settings = sw::VehicleCatalogue::allSettings();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        SCOPED_TRACE(i);
        const auto look = content::carLook(sw::VehicleCatalogue::cars()[i].model, settings[i]);
        const auto body = sw::render::MeshFactory::carBody(look.shape).body;
        float widest = 0.0f;
        for (const auto& v : body->vertices())
            widest = std::max(widest, std::abs(v.position.x));
        // The narrower axle decides. With a half track of 0.80 the body may reach less than 0.80 +
        // 0.12 - 0.05 = 0.87: half a tyre's width outwards, less the 5 cm that must stay visible.
        const float track = std::min(settings[i].front.halfTrack, settings[i].rear.halfTrack);
        EXPECT_LT(widest, track + 0.12f - 0.05f) << "the narrowest tyres are 0.24 m wide";
    }
}

}  // namespace
