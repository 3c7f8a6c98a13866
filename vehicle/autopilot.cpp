#include "vehicle/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>

namespace sw {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDeg = kPi / 180.0f;
constexpr float kGravity = 9.81f;  ///< m/s²

/// Signed turn from direction a to b on the ground, + to the right (+Z toward +X).
float turnBetween(const glm::vec3& a, const glm::vec3& b) {
    return std::atan2(a.z * b.x - a.x * b.z, a.x * b.x + a.z * b.z);
}

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

Autopilot::Autopilot(Path path) : Autopilot(std::move(path), Settings{}) {}

Autopilot::Autopilot(Path path, Settings s) : settings(s), path_(std::move(path)) {
    const int n = segmentCount();
    for (int i = 0; i < n; ++i)
        lengths_.push_back(glm::length(flat(point(i + 1) - point(i))));
    valid_ = problem().empty();
    // The turn at the end of each segment, worked out once: the planning walks them every step.
    for (int i = 0; i < n; ++i) {
        const bool last = !path_.closed && i + 1 >= n;
        turns_.push_back(last || !valid_
                             ? 0.0f
                             : turnBetween(flat(point(i + 1) - point(i)), flat(point(i + 2) - point(i + 1))));
    }
}

std::string Autopilot::problem() const {
    if (path_.points.size() < 2)
        return "the path needs at least 2 points";
    for (const Point& p : path_.points) {
        if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y) || !std::isfinite(p.position.z)) {
            return "the path has a point that is not a finite position";
        }
    }
    for (float l : lengths_) {
        if (l < 1e-3f)
            return "the path has two points in the same place";
    }
    return {};
}

int Autopilot::segmentCount() const {
    const int n = static_cast<int>(path_.points.size());
    return path_.closed ? n : n - 1;
}

glm::vec3 Autopilot::point(int i) const {
    const int n = static_cast<int>(path_.points.size());
    return path_.points[static_cast<std::size_t>(((i % n) + n) % n)].position;
}

void Autopilot::locate(const glm::vec3& position) {
    const int n = segmentCount();
    // Near the last known place first; the whole path when lost (or the first time).
    auto search = [&](int from, int count) {
        float best = std::numeric_limits<float>::infinity();
        int bestSegment = segment_;
        float bestAlong = along_;
        for (int k = 0; k < count; ++k) {
            int i = from + k;
            if (path_.closed) {
                i = ((i % n) + n) % n;
            } else if (i < 0 || i >= n) {
                continue;
            }
            const glm::vec3 a = flat(point(i));
            const glm::vec3 d = flat(point(i + 1)) - a;
            const float l = lengths_[static_cast<std::size_t>(i)];
            const float t = std::clamp(glm::dot(flat(position) - a, d) / (l * l), 0.0f, 1.0f);
            const float dist = glm::length(flat(position) - (a + d * t));
            if (dist < best) {
                best = dist;
                bestSegment = i;
                bestAlong = t * l;
            }
        }
        segment_ = bestSegment;
        along_ = bestAlong;
        return best;
    };
    offPath_ = located_ ? search(segment_ - 2, 8) : std::numeric_limits<float>::infinity();
    if (offPath_ > 30.0f)
        offPath_ = search(0, n);
    located_ = true;
}

glm::vec3 Autopilot::pointAhead(float distance) const {
    const int n = segmentCount();
    int i = segment_;
    float at = along_ + distance;
    for (int guard = 0; guard < 4 * n + 4; ++guard) {
        const float l = lengths_[static_cast<std::size_t>(i)];
        if (at <= l)
            break;
        if (!path_.closed && i == n - 1) {
            at = l;
            break;
        }
        at -= l;
        i = (i + 1) % n;
    }
    const float l = lengths_[static_cast<std::size_t>(i)];
    return point(i) + (point(i + 1) - point(i)) * (at / l);
}

Autopilot::Bend Autopilot::bendAhead(float reach) const {
    // Walk the corners ahead: the bend is the run of turns in one direction that starts first.
    const int n = segmentCount();
    Bend bend;
    float travelled = lengths_[static_cast<std::size_t>(segment_)] - along_;
    int i = segment_;
    float arc = 0.0f;
    bool started = false;
    for (int guard = 0; guard < n && travelled < reach; ++guard) {
        if (!path_.closed && i + 1 >= n)
            break;
        const float turn = turns_[static_cast<std::size_t>(i)];
        const float next = lengths_[static_cast<std::size_t>((i + 1) % n)];
        const bool turning = std::abs(turn) > 2.0f * kDeg;
        if (turning && (!started || turn * bend.turn >= 0.0f)) {
            if (!started)
                bend.start = travelled;
            started = true;
            bend.turn += turn;
            arc += next;
        } else if (started) {
            break;
        }
        travelled += next;
        i = (i + 1) % n;
    }
    bend.radius =
        std::abs(bend.turn) > 1e-3f ? arc / std::abs(bend.turn) : std::numeric_limits<float>::infinity();
    return bend;
}

void Autopilot::planCorners() {
    // Bends that may be drifted are planned at the slower drifting pace.
    const float grip =
        settings.drift ? std::min(settings.cornerGrip, settings.driftGrip) : settings.cornerGrip;
    const Planned now{settings.maxSpeed, settings.brakingPointSpeed, grip};
    if (now == planned_ && cornerSpeeds_.size() == lengths_.size())
        return;
    planned_ = now;
    const int n = segmentCount();
    cornerSpeeds_.assign(static_cast<std::size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        // The bend's radius over about 12 m around this corner.
        float turn = 0.0f;
        float arc = 0.0f;
        for (int k = -1; k <= 1; ++k) {
            const int j = i + k;
            if (!path_.closed && (j < 0 || j + 2 > n))
                continue;
            turn += turns_[static_cast<std::size_t>((j % n + n) % n)];
            arc += lengths_[static_cast<std::size_t>(((j + 1) % n + n) % n)];
        }
        const Point& corner =
            path_.points[static_cast<std::size_t>((i + 1) % static_cast<int>(path_.points.size()))];
        float cornerSpeed = settings.maxSpeed / 3.6f;
        if (std::abs(turn) > 1e-3f) {
            // A road leaning into the bend carries part of the turn on its slope (one leaning
            // out takes that much away).
            const float lean = turn > 0.0f ? corner.bank : -corner.bank;
            const float bendGrip = std::max(grip + kGravity * std::sin(lean), 1.0f);
            cornerSpeed = std::sqrt(bendGrip * arc / std::abs(turn));
        }
        if (corner.braking) {
            cornerSpeed = std::min(cornerSpeed, settings.brakingPointSpeed / 3.6f);
        }
        cornerSpeeds_[static_cast<std::size_t>(i)] = cornerSpeed;
    }
}

float Autopilot::targetSpeed(float speed) const {
    // The fastest speed now from which every corner and braking point ahead can still be met.
    const int n = segmentCount();
    const float reach = speed * speed / (2.0f * settings.braking) + 40.0f;
    float target = settings.maxSpeed / 3.6f;
    float travelled = lengths_[static_cast<std::size_t>(segment_)] - along_;
    int i = segment_;
    for (int guard = 0; guard < n && travelled < reach; ++guard) {
        if (!path_.closed && i + 1 >= n) {
            // An open path ends at its last point: the car stops there.
            target = std::min(target, std::sqrt(2.0f * settings.braking * std::max(travelled, 0.0f)));
            break;
        }
        const float cornerSpeed = cornerSpeeds_[static_cast<std::size_t>(i)];
        const float d = std::max(travelled, 0.0f);
        target = std::min(target, std::sqrt(cornerSpeed * cornerSpeed + 2.0f * settings.braking * d));
        travelled += lengths_[static_cast<std::size_t>((i + 1) % n)];
        i = (i + 1) % n;
    }
    return target;
}

float Autopilot::curvatureHere() const {
    // Signed turn per metre over the corners around the car (+ bending right).
    const int n = segmentCount();
    float turn = 0.0f;
    float arc = 0.0f;
    for (int k = -1; k <= 2; ++k) {
        const int j = segment_ + k;
        if (!path_.closed && (j < 0 || j + 2 > n))
            continue;
        turn += turns_[static_cast<std::size_t>((j % n + n) % n)];
        arc += lengths_[static_cast<std::size_t>(((j + 1) % n + n) % n)];
    }
    return arc > 1e-3f ? turn / arc : 0.0f;
}

Autopilot::Output Autopilot::drive(const State& car, float dt) {
    Output out;
    if (!valid_)
        return out;
    locate(car.position);

    const float speed = glm::length(flat(car.velocity));
    const float lookAhead = std::max(settings.minLookAhead, speed * settings.lookAheadTime);
    const glm::vec3 toTarget = flat(pointAhead(lookAhead) - car.position);
    const float bearing = std::atan2(glm::dot(toTarget, car.right), glm::dot(toTarget, car.forward));
    const float forwardSpeed = glm::dot(car.velocity, car.forward);
    // Body slip: + when the car travels to the right of where it points.
    const float beta = speed > 1.0f ? std::atan2(glm::dot(car.velocity, car.right), forwardSpeed) : 0.0f;
    // Where the target lies from the direction of travel rather than from the nose.
    const float travelError = std::remainder(bearing - beta, 2.0f * kPi);
    const float wantedYawRate = speed * curvatureHere();
    const float range = std::max(car.steerRange, 1.0f) * kDeg;
    const float lock = car.lockAngle * kDeg;

    if (reverse_ > 0.0f) {
        // Backing away from what it ran into until the nose points along the road again (with a
        // car's turning circle it could not come round going forward so close to the wall):
        // reversing, the wheel turns the nose the other way.
        const int seg = segment_;
        const float heading = turnBetween(car.forward, flat(point(seg + 1) - point(seg)));
        reverse_ -= dt;
        reversed_ += dt;
        blocked_ = speed < 0.3f ? blocked_ + dt : 0.0f;
        phase_ = Phase::Grip;
        // Gently: spinning, the rear wheels (leading now) would let the tail swing round.
        out.throttle = -std::clamp(1.0f - speed * 3.6f / settings.reverseSpeed, 0.0f, 0.6f);
        out.steer = heading > 0.0f ? -1.0f : 1.0f;
        const bool aligned = std::abs(heading) < settings.reverseAlign * kDeg;
        // Backed into something as well: go forward again and try the other way round.
        const bool blocked = reversed_ > settings.minReverseTime && blocked_ > 0.6f;
        if ((aligned && reversed_ > settings.minReverseTime) || blocked || reverse_ <= 0.0f) {
            // Stop before driving on: rolling back, the wheel turned toward the road would swing
            // the nose away from it again.
            out.throttle = 1.0f;
            reverse_ = forwardSpeed < -0.5f ? std::max(reverse_, dt) : 0.0f;
        }
        return out;
    }

    const Bend bend = bendAhead(150.0f);
    const bool longBend = settings.drift && std::abs(bend.turn) >= settings.driftMinTurn * kDeg &&
                          bend.radius >= settings.driftMinRadius && bend.radius <= settings.driftMaxRadius &&
                          bend.start < std::max(12.0f, speed * 0.8f);
    const float driftSpeed = std::sqrt(settings.driftGrip * std::min(bend.radius, settings.driftMaxRadius));
    phaseTime_ += dt;

    // A held slide steers the wheels themselves: along the front axle's travel (no front slip),
    // plus what turns the travel toward the road ahead and what corrects the rotation; the input
    // is what gives that angle after the controller's own counter-steer assist.
    auto slideSteer = [&](float extra) {
        const float wheel = car.frontSlip + settings.pathGain * travelError +
                            settings.yawGain * (wantedYawRate - car.yawRate) + extra;
        const float input = (std::clamp(wheel, -lock, lock) - car.counterSteerAssist * car.frontSlip) / range;
        return std::clamp(input, -1.0f, 1.0f);
    };
    // Throttle that keeps the tail out by an angle: more spins the rear wheels and lets it swing
    // wider, less lets the tyres bite and straighten the car.
    auto slideThrottle = [&](float slip, float wanted) {
        const float error = (wanted - slip) / settings.driftAngle;
        throttleHold_ = std::clamp(throttleHold_ + error * 0.5f * dt, 0.3f, 1.0f);
        return std::clamp(throttleHold_ + settings.slipThrottleGain * error, 0.15f, 1.0f);
    };
    auto enter = [&](Phase p) {
        phase_ = p;
        phaseTime_ = 0.0f;
    };
    const float slip = -driftSide_ * beta / kDeg;

    switch (phase_) {
        case Phase::Grip: {
            // Point at the road ahead and let the controller's assist catch a twitching tail; the
            // yaw term damps the rotation.
            out.steer = std::clamp((bearing + settings.gripYawGain * (wantedYawRate - car.yawRate)) / range,
                                   -1.0f, 1.0f);
            planCorners();
            const float error = targetSpeed(speed) - speed;
            out.throttle = std::clamp(error * 0.5f, -1.0f, 1.0f);
            if (error < -1.0f)
                out.throttle = -1.0f;
            // Traction control: a tail that steps out on grip gets less power.
            if (std::abs(beta) > 8.0f * kDeg)
                out.throttle = std::min(out.throttle, 0.3f);
            if (longBend && speed * 3.6f >= settings.driftMinSpeed && speed <= 1.15f * driftSpeed) {
                driftSide_ = bend.turn > 0.0f ? 1.0f : -1.0f;
                throttleHold_ = 0.6f;
                enter(-driftSide_ * beta > settings.driftAngle * 0.5f * kDeg ? Phase::Hold : Phase::Entry);
            }
            break;
        }
        case Phase::Entry:
            // Throw it in: the wheel turned into the bend with a jab of handbrake, then power.
            out.steer = driftSide_;
            out.throttle = 1.0f;
            out.handbrake = phaseTime_ < 0.3f && slip < 8.0f;
            if (offPath_ > settings.driftMaxOffset) {
                enter(Phase::Grip);  // it did not come round and runs wide: take the bend on grip
            } else if (slip > settings.driftAngle * 0.6f || phaseTime_ > 1.2f) {
                enter(Phase::Hold);
            }
            break;
        case Phase::Hold: {
            out.throttle = slideThrottle(slip, settings.driftAngle);
            // Too fast for the bend, the slide runs wide: ease off and let it settle on the line.
            out.throttle =
                std::min(out.throttle, std::clamp(0.8f + 0.1f * (driftSpeed - speed), 0.15f, 1.0f));
            if (speed < 0.7f * driftSpeed)
                out.throttle = std::max(out.throttle, 0.8f);
            // The wheel opens up when the tail swings too far.
            const float tooFar = std::max(0.0f, slip - settings.driftAngle) * kDeg;
            out.steer = slideSteer(-driftSide_ * settings.slipSteerGain * tooFar);
            if (slip > 70.0f || speed * 3.6f < 20.0f || offPath_ > settings.driftMaxOffset) {
                enter(Phase::Grip);  // spun, stalled or running wide toward a wall: start again
            } else if (!longBend && bend.start > 5.0f) {
                enter(Phase::Exit);  // the bend is over
            } else if (slip < 3.0f && phaseTime_ > 0.8f) {
                enter(Phase::Entry);  // the tail has come back: throw it out again
            }
            break;
        }
        case Phase::Exit: {
            // Straighten up gently: the same hold, aiming at no slip, keeping a little drive so the
            // rear does not snap back.
            out.throttle = slideThrottle(slip, 0.0f);
            out.steer = slideSteer(-driftSide_ * settings.slipSteerGain * std::max(0.0f, slip) * kDeg);
            if (std::abs(slip) < 6.0f || phaseTime_ > 2.0f)
                enter(Phase::Grip);
            break;
        }
    }
    stuck_ = out.throttle > 0.2f && speed < 1.0f ? stuck_ + dt : 0.0f;
    // Grinding round against a wall it moves, but gets nowhere.
    crawl_ += dt;
    if (glm::length(flat(car.position - crawlFrom_)) > settings.crawlDistance) {
        crawlFrom_ = car.position;
        crawl_ = 0.0f;
    }
    if (crawl_ > settings.crawlTime && out.throttle > 0.2f)
        stuck_ = settings.stuckTime + 1.0f;
    if (stuck_ > settings.stuckTime) {
        crawlFrom_ = car.position;
        crawl_ = 0.0f;
        stuck_ = 0.0f;
        reverse_ = settings.reverseTime;
        reversed_ = 0.0f;
        blocked_ = 0.0f;
    }
    return out;
}

}  // namespace sw
