/*
 * Turns contact points into a bounded list of quads, one strip per track. A closed track's first
 * point only opens it; each later one far enough away adds a segment that starts on the previous
 * one's end edge, so the strip has no gaps. Ending a track makes its next point start a separate
 * strip.
 */
#include "engine/render/skid_marks.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/fields.h"

namespace sw::render {

void SkidMarks::describe(Fields& fields) const {
    fields.add("segmentCount", static_cast<std::int32_t>(segments_.size()));
    fields.add("material", material);
}

void SkidMarks::addPoint(int track, const glm::vec3& position, const glm::vec3& normal, float intensity) {
    if (track < 0)
        return;
    if (static_cast<std::size_t>(track) >= tracks_.size())
        tracks_.resize(static_cast<std::size_t>(track) + 1);
    Track& t = tracks_[static_cast<std::size_t>(track)];
    const glm::vec3 up = glm::length(normal) > 1e-4f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
    const glm::vec3 p = position + up * settings.lift;
    const float alpha = std::clamp(intensity, 0.0f, 1.0f);
    if (!t.open) {
        t = {true, p, p, p, alpha};
        return;
    }
    const glm::vec3 along = p - t.position;
    // The stored position stays put here, so short steps add up: with 0.15, steps of 0.1 m lay a
    // segment at 0.2 m.
    if (glm::length(along) < settings.minDistance)
        return;
    glm::vec3 side = glm::cross(up, glm::normalize(along));
    side = glm::length(side) > 1e-4f ? glm::normalize(side) * (settings.width * 0.5f) : glm::vec3(0.0f);
    const glm::vec3 left = p - side, right = p + side;
    // The first segment of a track has no earlier edge; it takes its own.
    const bool first = t.left == t.position && t.right == t.position;
    Segment s{
        first ? t.position - side : t.left, first ? t.position + side : t.right, left, right, t.alpha, alpha};
    if (static_cast<int>(segments_.size()) < settings.maxSegments) {
        segments_.push_back(s);
    } else if (!segments_.empty()) {
        // Once full, the slot at next_ holds the oldest segment.
        segments_[next_] = s;
        next_ = (next_ + 1) % segments_.size();
    }
    t.position = p;
    t.left = left;
    t.right = right;
    t.alpha = alpha;
    ++revision_;
}

void SkidMarks::endTrack(int track) {
    if (track >= 0 && static_cast<std::size_t>(track) < tracks_.size())
        tracks_[static_cast<std::size_t>(track)].open = false;
}

void SkidMarks::clear() {
    segments_.clear();
    tracks_.clear();
    next_ = 0;
    // Counts on rather than restarting, so a revision remembered from before the clear cannot
    // match.
    ++revision_;
}

}  // namespace sw::render
