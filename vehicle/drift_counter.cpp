/*
 * Turns each step's wheel states into slide flags, smoke timing and changes to the race's drift
 * counter and gate; it closes the gate but never opens it.
 */
#include "vehicle/drift_counter.h"

#include <cmath>

#include "vehicle/race_link.h"

namespace sw {

void DriftCounter::step(const Step& s, RaceLink* race, float slideThreshold, float fadeTime, float dt) {
    const bool moving = s.speedKmh > kMovingSpeedKmh;
    for (std::size_t i = 0; i < s.wheels.size(); ++i) {
        const Wheel& w = s.wheels[i];
        const float slide = std::abs(w.sidewaysSlide);
        const bool sliding =
            w.grounded && moving &&
            ((w.rear && slide > slideThreshold) || (w.rear && s.handbrake) || s.throttle < 0.0f);
        sliding_[i] = sliding;
        const bool faded = smoke_[i].step(sliding, w.smoke, fadeTime, dt);
        // Without a race the slide flag and smoke above still advance; only the scoring is
        // skipped.
        if (race == nullptr)
            continue;
        if (w.grounded)
            race->clearPenalty();
        if (sliding) {
            if (s.speedKmh > kMinSpeedKmh && slide > kMinSlide) {
                // Counted per wheel and not scaled by dt: two sliding rear wheels add 2 a step.
                if (race->driftGate())
                    ++race->driftCounter();
            } else {
                // All wheels share one counter, so a handbraked rear wheel at slide 0.05 wipes
                // what earlier wheels added this step and stops later ones counting.
                race->driftCounter() = 0;
                race->driftGate() = false;
            }
        }
        if (faded) {
            race->driftCounter() = 0;
            race->driftGate() = false;
        }
    }
}

}  // namespace sw
