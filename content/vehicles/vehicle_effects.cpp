#include "content/vehicles/vehicle_effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/engine_sound.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/skid_marks.h"
#include "game/garage/wheel_names.h"
#include "game/race/ai_control.h"
#include "vehicle/vehicle_controller.h"

namespace content {
void VehicleEffects::describe(sw::Fields& f) const {
    f.add("car", car ? &car->object() : static_cast<const sw::SceneObject*>(nullptr));
    for (int i = 0; i < kWheels; ++i) {
        const sw::render::ParticleEmitter* e = smoke[static_cast<std::size_t>(i)];
        f.add(std::string("smoke") + game::wheelLetter(i),
              e ? &e->object() : static_cast<const sw::SceneObject*>(nullptr));
    }
    f.add("skidMarks", skidMarks ? &skidMarks->object() : static_cast<const sw::SceneObject*>(nullptr));
    f.add("engineSound", engineSound ? &engineSound->object() : static_cast<const sw::SceneObject*>(nullptr));
}

void VehicleEffects::start() {
    // One engine is heard, the player's: a car the race did not hand to the player stays silent.
    if (engineSound != nullptr && (car == nullptr || game::AIControl::CurrentVehicle != car)) {
        engineSound->object().setActive(false);
        engineSound = nullptr;
    }
    update();
}

void VehicleEffects::update() {
    if (car == nullptr)
        return;
    for (int i = 0; i < kWheels; ++i) {
        feedSmoke(i);
        feedSkidMarks(i);
    }
    feedSound();
}

void VehicleEffects::feedSmoke(int i) {
    sw::render::ParticleEmitter* emitter = smoke[static_cast<std::size_t>(i)];
    if (emitter == nullptr)
        return;
    const sw::VehicleSimulation::Wheel& w = car->wheel(i);
    const sw::TyreSmoke& s = car->smoke(i);
    // The fade after a slide thins the smoke out rather than cutting it off.
    const float thickness = std::clamp(s.intensity(), 0.0f, 1.0f);
    emitter->emitting = w.grounded && (s.emitting() || s.fading()) && thickness >= settings.minSmoke;
    // Even a light slide puffs steadily enough to read as smoke; a hard one is thick with it.
    emitter->settings.rate = settings.smokeRate * (0.35f + 0.65f * thickness);
    emitter->transform().setPosition(w.contactPoint + w.contactNormal * settings.smokeLift);
}

void VehicleEffects::feedSkidMarks(int i) {
    if (skidMarks == nullptr)
        return;
    const sw::VehicleSimulation::Wheel& w = car->wheel(i);
    const float thickness = std::clamp(car->smoke(i).intensity(), 0.0f, 1.0f);
    if (w.grounded && car->sliding(i) && thickness >= settings.minSkidSmoke)
        skidMarks->addPoint(i, w.contactPoint, w.contactNormal, thickness);
    else
        skidMarks->endTrack(i);
}

void VehicleEffects::feedSound() {
    if (engineSound == nullptr)
        return;
    engineSound->rpm = car->engineRpm();
    engineSound->throttle = std::clamp(car->throttleInput, 0.0f, 1.0f);
    // The squeal is the rear axle's: that is where a drift slides.
    float slide = 0.0f;
    for (int i = 2; i < kWheels; ++i) {
        if (car->wheel(i).grounded)
            slide = std::max(slide, std::abs(car->wheelSidewaysSlide(i)));
    }
    engineSound->slide = std::min(slide, 1.0f);
}

}  // namespace content
