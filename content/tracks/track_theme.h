#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace content {

// The place a track stands in: the colours of its ground and road, its sky, fog and sun, and what
// the scenery builder puts beside the road. Each level names its theme in its track file.
struct TrackTheme {
    enum class Trees { None, Pines, Leafy, Palms, Dead };
    enum class Hills { Rolling, Mesas, Peaks, Dunes, None };
    enum class Buildings { None, Warehouses, Towers, Hangars, Cabins, Tanks };

    std::string name;
    glm::vec4 ground{0.36f, 0.55f, 0.27f, 1.0f};
    glm::vec4 road{0.22f, 0.22f, 0.24f, 1.0f};
    glm::vec4 barrier{0.75f, 0.75f, 0.78f, 1.0f};
    glm::vec4 hillColor{0.3f, 0.45f, 0.28f, 1.0f};
    glm::vec4 foliage{0.16f, 0.36f, 0.14f, 1.0f};
    glm::vec4 buildingColor{0.6f, 0.58f, 0.55f, 1.0f};

    glm::vec3 skyZenith{0.22f, 0.45f, 0.85f};
    glm::vec3 skyHorizon{0.72f, 0.82f, 0.92f};
    glm::vec3 fogColor{0.72f, 0.8f, 0.88f};
    float fogDensity = 0.004f;  ///< per metre
    glm::vec3 sunDirection{0.55f, -0.6f, -0.35f};
    glm::vec3 sunColor{1.0f, 0.95f, 0.85f};
    float sunIntensity = 1.05f;
    float ambientIntensity = 0.8f;  ///< 0 … 1
    float flareStrength = 0.0f;     ///< 0 … 1

    Trees trees = Trees::Leafy;
    float treeDensity = 1.0f;  ///< trees per 1000 m² of free field near the road, 0 … 5
    Hills hills = Hills::Rolling;
    Buildings buildings = Buildings::None;
    int buildingCount = 0;  ///< buildings beside the road, 0 … 60
    bool water = false;     ///< a sea beyond one side of the track
    bool night = false;     ///< lamp posts along the road and lit windows
    bool snowCaps = false;  ///< white tops on the hills
};

/// The theme of that name; an unknown name gives the green valley.
const TrackTheme& trackTheme(const std::string& name);

}  // namespace content
