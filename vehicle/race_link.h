#pragma once

#include <cstdint>

namespace sw {

// The race's shared state as the vehicle sees it. The race controller implements it; with no
// race (a showroom, a test track) the vehicle drives freely and counts nothing.
class RaceLink {
  public:
    virtual ~RaceLink() = default;
    /// The countdown is over; until then the vehicle is held at the line.
    [[nodiscard]] virtual bool raceStarted() const = 0;
    /// The finish was crossed; from then on the vehicle drives itself.
    [[nodiscard]] virtual bool raceFinished() const = 0;
    /// While set, sliding wheels count drift; the vehicle clears it when a slide ends or fails.
    [[nodiscard]] virtual bool& driftGate() = 0;
    /// The drift counter: +1 per physics step and sliding wheel while the gate is open.
    [[nodiscard]] virtual std::int32_t& driftCounter() = 0;
    /// Called for each wheel on the ground in every physics step.
    virtual void clearPenalty() = 0;
};

}  // namespace sw
