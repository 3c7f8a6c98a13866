#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace sw {

// A driver for the player's car that works the player's own controls: it follows a path of
// points, steering toward the road ahead, slowing for braking points and for bends it cannot
// take at speed, and in long bends it throws the car into a drift and holds it there with
// throttle and counter-steer. Stuck against a wall, it backs out and carries on.
class Autopilot {
  public:
    struct Point {
        glm::vec3 position{0.0f};
        bool braking = false;  ///< a braking point: arrive at brakingPointSpeed at most
        float bank = 0.0f;     ///< rad the road leans across here, + the right-hand edge lower
    };
    struct Path {
        std::vector<Point> points;  ///< in driving order, at least 2
        bool closed = false;        ///< the last point leads back to the first
    };

    struct Settings {
        float lookAheadTime = 0.55f;      ///< s of travel to the point it steers at, 0.1 … 3
        float minLookAhead = 7.0f;        ///< m, 1 … 100
        float cornerGrip = 8.0f;          ///< m/s² of sideways acceleration it plans bends with, 1 … 30
        float braking = 7.0f;             ///< m/s² it plans to slow down with, 1 … 30
        float brakingPointSpeed = 60.0f;  ///< km/h at a braking point, 5 … 300
        float maxSpeed = 150.0f;          ///< km/h, 10 … 400
        bool drift = true;                ///< drift the long bends
        float driftAngle = 26.0f;         ///< degrees of body slip held in a drift, 5 … 60
        float driftMinRadius = 10.0f;     ///< m: tighter bends are driven on grip, 1 … 500
        float driftMaxRadius = 45.0f;     ///< m: wider bends are driven on grip
        float driftMinTurn = 75.0f;       ///< degrees a bend must turn to be drifted, 10 … 720
        float driftMinSpeed = 30.0f;      ///< km/h: slower it does not throw the car in, 20 … 200
        float driftGrip = 7.0f;    ///< m/s² of sideways acceleration a drift is planned with, 1 … 30
        float gripYawGain = 0.3f;  ///< steering rad per rad/s of rotation missing on grip, 0 … 5
        // Feedback gains of a held drift.
        float pathGain = 0.5f;  ///< wheel rad per rad the road ahead lies off the direction of travel, 0 … 5
        float yawGain = 4.0f;   ///< wheel rad per rad/s of rotation missing, 0 … 5
        float slipSteerGain = 2.0f;     ///< wheel rad outward per rad of slip past driftAngle, 0 … 5
        float slipThrottleGain = 3.0f;  ///< throttle per drift angle of slip missing, 0 … 5
        float driftMaxOffset = 4.0f;    ///< m off the path at which a drift is given up for grip, 0.5 … 50
        float stuckTime = 1.2f;      ///< s standing still against the throttle before backing out, 0.2 … 10
        float crawlTime = 2.5f;      ///< s without getting crawlDistance away before backing out, 0.5 … 20
        float crawlDistance = 3.0f;  ///< m, 0.5 … 50
        float reverseTime = 4.0f;  ///< s it backs out for at most, turning its nose toward the road, 0.1 … 10
        float minReverseTime = 1.0f;  ///< s it backs out for at least, 0 … reverseTime
        float reverseAlign =
            30.0f;  ///< degrees: backing out ends with the nose this close to the road's way, 1 … 90
        float reverseSpeed =
            10.0f;  ///< km/h it backs out at most: slow, the wheels turn it round tightly, 2 … 40
    };

    // What it knows of the car in this step.
    struct State {
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
        glm::vec3 right{1.0f, 0.0f, 0.0f};
        glm::vec3 velocity{0.0f};         ///< m/s
        float yawRate = 0.0f;             ///< rad/s, + turning right
        float steerRange = 30.0f;         ///< degrees that full steering input gives at this speed
        float counterSteerAssist = 0.0f;  ///< share of the front slip the wheels follow by themselves
        float frontSlip = 0.0f;           ///< rad, + the front axle travels right of the heading
        float lockAngle = 50.0f;          ///< degrees the wheels can turn at all
    };

    struct Output {
        float throttle = 0.0f;
        float steer = 0.0f;
        bool handbrake = false;
        bool nitro = false;
    };

    explicit Autopilot(Path path);
    Autopilot(Path path, Settings settings);

    Settings settings;

    /// Empty when the path can be driven; otherwise why not.
    [[nodiscard]] std::string problem() const;
    [[nodiscard]] const Path& path() const { return path_; }

    Output drive(const State& car, float dt);

    /// Throwing the car in, holding a slide or straightening up from one.
    [[nodiscard]] bool drifting() const { return phase_ != Phase::Grip; }
    /// The path segment the car was last found on.
    [[nodiscard]] int segment() const { return segment_; }

  private:
    enum class Phase { Grip, Entry, Hold, Exit };

    struct Bend {
        float turn = 0.0f;    ///< rad, signed, + to the right
        float radius = 0.0f;  ///< m, of the tightest part
        float start = 0.0f;   ///< m ahead where it begins
    };

    [[nodiscard]] int segmentCount() const;
    [[nodiscard]] glm::vec3 point(int i) const;
    [[nodiscard]] glm::vec3 pointAhead(float distance) const;
    void locate(const glm::vec3& position);
    [[nodiscard]] Bend bendAhead(float reach) const;
    [[nodiscard]] float targetSpeed(float speed) const;
    /// Works out each corner's speed again when the settings it depends on have changed.
    void planCorners();
    [[nodiscard]] float curvatureHere() const;

    Path path_;
    std::vector<float> lengths_;  ///< of each segment
    std::vector<float> turns_;    ///< rad at the end of each segment, + right
    /// m/s the corner at the end of each segment can be taken at, for the settings below: the
    /// planning walks up to a few dozen corners ahead every step.
    std::vector<float> cornerSpeeds_;
    struct Planned {
        float maxSpeed, brakingPointSpeed, grip;
        bool operator==(const Planned&) const = default;
    };
    Planned planned_{-1.0f, -1.0f, -1.0f};
    int segment_ = 0;
    float along_ = 0.0f;  ///< m along the current segment
    bool located_ = false;
    bool valid_ = false;
    Phase phase_ = Phase::Grip;
    float phaseTime_ = 0.0f;
    float driftSide_ = 0.0f;     ///< +1 right-hand bend, −1 left
    float throttleHold_ = 0.6f;  ///< the drift's learnt steady throttle
    float offPath_ = 0.0f;       ///< m from the path, as last located
    float stuck_ = 0.0f;         ///< s it has pressed on without moving
    glm::vec3 crawlFrom_{0.0f};  ///< where it was when it last got crawlDistance away
    float crawl_ = 0.0f;         ///< s since then
    float reverse_ = 0.0f;       ///< s of backing out left
    float reversed_ = 0.0f;      ///< s it has backed out for
    float blocked_ = 0.0f;       ///< s it has backed out without moving
};

}  // namespace sw
