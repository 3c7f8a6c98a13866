#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

namespace sw::render {

class Material;

// Dark tyre marks laid on the ground: each wheel draws its own track point by point while it
// slides; a track ends when the wheel stops sliding. The oldest marks give way to new ones.
class SkidMarks : public Behaviour {
  public:
    struct Settings {
        float width = 0.25f;        ///< m
        float minDistance = 0.15f;  ///< m between points of a track
        float lift = 0.02f;         ///< m above the ground, so the mark is not hidden by it
        int maxSegments = 2000;
    };
    struct Segment {
        glm::vec3 a0, a1;  ///< the start edge's left and right corners
        glm::vec3 b0, b1;  ///< the end edge's
        float alphaA = 1.0f, alphaB = 1.0f;
    };

    [[nodiscard]] const char* typeName() const override { return "SkidMarks"; }
    void describe(Fields& fields) const override;

    Settings settings;
    Material* material = nullptr;  ///< "_Color" darkens the ground

    /// A point of track `track` (a wheel's index) at the ground contact, `intensity` 0 … 1.
    void addPoint(int track, const glm::vec3& position, const glm::vec3& normal, float intensity);
    void endTrack(int track);
    void clear();

    [[nodiscard]] const std::vector<Segment>& segments() const { return segments_; }
    /// Bumped by every change, for the renderer's upload.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

  private:
    struct Track {
        bool open = false;
        glm::vec3 position{0.0f}, left{0.0f}, right{0.0f};
        float alpha = 0.0f;
    };

    std::vector<Track> tracks_;
    std::vector<Segment> segments_;
    std::size_t next_ = 0;  ///< ring position once the list is full
    std::uint64_t revision_ = 0;
};

}  // namespace sw::render
