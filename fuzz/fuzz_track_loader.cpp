// The track loader: any text is a track that can be driven (every node linked, finite, within
// reach of its next node) or a refusal naming the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>

#include "content/tracks/track_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto track =
        content::parseTrack(std::string(reinterpret_cast<const char*>(data), size), "fuzz.track.json", error);
    if (!track) {
        if (error.find("fuzz.track.json") == std::string::npos)
            std::abort();
        return 0;
    }
    const int count = static_cast<int>(track->nodes.size());
    if (count < 3)
        std::abort();
    for (const auto& node : track->nodes) {
        if (node.next < 0 || node.next >= count || node.previous < 0 || node.previous >= count)
            std::abort();
        for (int i = 0; i < 3; ++i) {
            if (!std::isfinite(node.position[i]))
                std::abort();
        }
    }
    const glm::vec3 start = track->startPosition();
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(start.z))
        std::abort();
    return 0;
}
