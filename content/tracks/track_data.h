#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace content {

// A track as its file describes it: the node chain in driving order, where the car starts, where
// the finish volume stands, and the level's three star limits.
struct TrackData {
    struct Node {
        glm::vec3 position{0.0f};
        bool brake = false;
        /// Degrees the road leans across here, + the right-hand edge lower (a bend to the right
        /// leans into itself), −30 … 30; it tilts about the centre line, which stays at `position`.
        float bank = 0.0f;
        int next = -1;      ///< index of the following node after linking; −1: none
        int previous = -1;  ///< index of the preceding node after linking; −1: none
    };

    // An open stretch of asphalt beside the road (free drive's drift pad).
    struct Pad {
        glm::vec3 center{0.0f};
        float sizeX = 0.0f;  ///< m, 10 … 400
        float sizeZ = 0.0f;  ///< m, 10 … 400
    };

    std::string name;
    std::string theme = "valley";  ///< the place it stands in (content/tracks/track_theme.h)
    std::filesystem::path file;
    bool closed = true;
    float roadWidth = 14.0f;  ///< metres, 4 … 60
    bool barriers = true;     ///< walls along both sides; an open map (free drive) has none
    std::vector<Node> nodes;
    int startNode = 0;        ///< the car starts `startAhead` metres past this node, facing along the road
    float startAhead = 3.0f;  ///< metres; the car's front must be past the node's plane
    int finishNode = 0;       ///< the finish volume stands at this node, across the road
    glm::vec3 finishSize{16.0f, 6.0f, 2.0f};  ///< metres: across, up, along the road
    std::vector<Pad> pads;
    std::array<float, 3> stars{60.0f, 55.0f, 52.0f};  ///< seconds for 1, 2 and 3 stars

    [[nodiscard]] glm::vec3 startPosition() const;
    static constexpr float kMaxBank = 30.0f;  ///< degrees

    /// Direction of travel at a node: toward its next node.
    [[nodiscard]] glm::vec3 forwardAt(int node) const;
};

/// Reads and checks a track file. A track that cannot be driven (too few nodes, a node without a
/// following or preceding node, bad numbers) is refused with a message naming the file and the
/// node; nothing else is returned then.
std::optional<TrackData> loadTrack(const std::filesystem::path& file, std::string& error);
/// The same checks on text already read (tests, tools).
std::optional<TrackData> parseTrack(const std::string& text, const std::filesystem::path& file,
                                    std::string& error);

/// The folder of the game's track files.
std::filesystem::path trackFolder();

}  // namespace content
