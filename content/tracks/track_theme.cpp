/*
 * Holds the looks a track can have: the colours of ground, road and barriers, the sky, fog and
 * sun, and which trees, hills and buildings go with them. makeThemes writes them out as a list;
 * trackTheme builds that list on its first call and searches it by name. Each entry starts from a
 * fresh TrackTheme and sets what differs, so a field it doesn't name keeps the struct's default. A
 * name that matches no entry gives the first one, so a track always has a theme to be built with.
 */
#include "content/tracks/track_theme.h"

#include <vector>

namespace content {
namespace {

using Trees = TrackTheme::Trees;
using Hills = TrackTheme::Hills;
using Buildings = TrackTheme::Buildings;

// Valley has to stay first, since trackTheme falls back to the front of the list; the order of the
// rest doesn't matter. Names must differ, as the search stops at the first match and a later twin
// would never be found. buildTrack also puts the name into its material names, such as "Road
// snow".
std::vector<TrackTheme> makeThemes() {
    std::vector<TrackTheme> all;
    {
        TrackTheme t;  // green valley: the defaults, a bright summer day
        t.name = "valley";
        t.buildings = Buildings::Cabins;
        t.buildingCount = 6;
        all.push_back(t);
    }
    {
        TrackTheme t;
        t.name = "harbour";
        // Surface colours carry a fourth part, alpha, here 1; sky, fog and sun colours have three
        // parts.
        t.ground = {0.5f, 0.5f, 0.48f, 1};
        t.road = {0.2f, 0.21f, 0.24f, 1};
        t.barrier = {0.85f, 0.7f, 0.2f, 1};
        t.hillColor = {0.42f, 0.48f, 0.5f, 1};
        t.skyZenith = {0.3f, 0.5f, 0.78f};
        t.skyHorizon = {0.78f, 0.84f, 0.9f};
        t.fogColor = {0.75f, 0.8f, 0.86f};
        t.fogDensity = 0.0035f;
        // The kind alone rules trees out here: treeDensity keeps its default, so choosing another
        // kind means looking at the density too.
        t.trees = Trees::None;
        t.buildings = Buildings::Warehouses;
        t.buildingCount = 26;
        t.water = true;
        all.push_back(t);
    }
    {
        TrackTheme t;
        t.name = "forest";
        t.ground = {0.2f, 0.32f, 0.15f, 1};
        t.foliage = {0.08f, 0.24f, 0.1f, 1};
        t.hillColor = {0.14f, 0.26f, 0.14f, 1};
        t.skyZenith = {0.36f, 0.5f, 0.62f};
        t.skyHorizon = {0.66f, 0.74f, 0.72f};
        t.fogColor = {0.55f, 0.64f, 0.6f};
        t.fogDensity = 0.007f;
        t.sunIntensity = 0.85f;
        t.trees = Trees::Pines;
        // The highest density set in this list, about twenty times airfield's 0.15.
        t.treeDensity = 3.2f;
        all.push_back(t);
    }
    {
        TrackTheme t;
        t.name = "canyon";
        t.ground = {0.72f, 0.44f, 0.26f, 1};
        t.road = {0.3f, 0.27f, 0.26f, 1};
        t.barrier = {0.8f, 0.76f, 0.7f, 1};
        t.hillColor = {0.66f, 0.32f, 0.18f, 1};
        t.foliage = {0.4f, 0.45f, 0.22f, 1};
        t.skyZenith = {0.25f, 0.45f, 0.8f};
        t.skyHorizon = {0.95f, 0.8f, 0.62f};
        t.fogColor = {0.9f, 0.74f, 0.58f};
        t.fogDensity = 0.003f;
        t.sunColor = {1.0f, 0.88f, 0.7f};
        t.sunIntensity = 1.2f;
        t.flareStrength = 0.4f;
        t.trees = Trees::Dead;
        t.treeDensity = 0.25f;
        t.hills = Hills::Mesas;
        all.push_back(t);
    }
    {
        TrackTheme t;
        t.name = "airfield";
        t.ground = {0.5f, 0.58f, 0.36f, 1};
        t.road = {0.28f, 0.28f, 0.29f, 1};
        t.barrier = {0.9f, 0.9f, 0.9f, 1};
        t.skyZenith = {0.15f, 0.38f, 0.82f};
        t.skyHorizon = {0.8f, 0.88f, 0.96f};
        t.fogColor = {0.82f, 0.88f, 0.94f};
        // The thinnest fog set in this list; industrial's 0.008 is the thickest.
        t.fogDensity = 0.0022f;
        t.trees = Trees::Leafy;
        t.treeDensity = 0.15f;
        t.hills = Hills::None;
        t.buildings = Buildings::Hangars;
        t.buildingCount = 7;
        all.push_back(t);
    }
    {
        TrackTheme t;
        t.name = "city";
        t.ground = {0.12f, 0.12f, 0.14f, 1};
        t.road = {0.16f, 0.16f, 0.19f, 1};
        t.barrier = {0.55f, 0.55f, 0.62f, 1};
        t.hillColor = {0.05f, 0.06f, 0.1f, 1};
        t.buildingColor = {0.32f, 0.33f, 0.4f, 1};
        t.skyZenith = {0.02f, 0.03f, 0.08f};
        t.skyHorizon = {0.18f, 0.14f, 0.26f};
        t.fogColor = {0.1f, 0.09f, 0.16f};
        t.fogDensity = 0.006f;
        // The way the light travels, so a negative y means it comes from above. The length is
        // about 0.94, not 1, so code that needs a unit vector has to normalise it. The light falls
        // at about 58 degrees to the ground, the arcsine of 0.8 / 0.94.
        t.sunDirection = {-0.3f, -0.8f, 0.4f};
        t.sunColor = {0.55f, 0.6f, 0.85f};
        t.sunIntensity = 0.35f;
        t.ambientIntensity = 0.45f;
        t.trees = Trees::None;
        t.hills = Hills::None;
        t.buildings = Buildings::Towers;
        t.buildingCount = 48;
        // The flag changes nothing else in this entry: the dark sky, the dim bluish light and the
        // lower ambient are each set by hand above, and clearing it would leave them as they are.
        t.night = true;
        all.push_back(t);
    }
    {
        TrackTheme t;
        t.name = "industrial";
        t.ground = {0.36f, 0.32f, 0.27f, 1};
        t.road = {0.24f, 0.23f, 0.22f, 1};
        t.barrier = {0.85f, 0.45f, 0.12f, 1};
        t.hillColor = {0.34f, 0.33f, 0.3f, 1};
        t.buildingColor = {0.5f, 0.45f, 0.4f, 1};
        t.skyZenith = {0.45f, 0.47f, 0.5f};
        t.skyHorizon = {0.75f, 0.7f, 0.62f};
        t.fogColor = {0.66f, 0.62f, 0.55f};
        t.fogDensity = 0.008f;
        t.sunColor = {1.0f, 0.85f, 0.65f};
        t.sunIntensity = 0.9f;
        t.trees = Trees::None;
        t.buildings = Buildings::Tanks;
        t.buildingCount = 30;
        all.push_back(t);
    }
    {
        TrackTheme t;
        t.name = "snow";
        t.ground = {0.9f, 0.92f, 0.96f, 1};
        t.road = {0.3f, 0.32f, 0.36f, 1};
        t.barrier = {0.2f, 0.35f, 0.75f, 1};
        t.hillColor = {0.75f, 0.78f, 0.85f, 1};
        t.foliage = {0.1f, 0.22f, 0.16f, 1};
        t.skyZenith = {0.45f, 0.58f, 0.78f};
        t.skyHorizon = {0.86f, 0.9f, 0.95f};
        // Exactly the horizon's colour, so that far things fade into the sky without an edge;
        // change the two together.
        t.fogColor = {0.86f, 0.9f, 0.95f};
        t.fogDensity = 0.006f;
        t.sunColor = {0.95f, 0.97f, 1.0f};
        t.sunIntensity = 0.9f;
        t.trees = Trees::Pines;
        t.treeDensity = 1.2f;
        t.hills = Hills::Peaks;
        // Goes with Hills::Peaks here and in mountain; volcano has peaks as well but leaves this
        // at its default.
        t.snowCaps = true;
        t.buildings = Buildings::Cabins;
        t.buildingCount = 5;
        all.push_back(t);
    }
    {
        TrackTheme t;
        t.name = "mountain";
        t.ground = {0.42f, 0.46f, 0.34f, 1};
        t.road = {0.25f, 0.25f, 0.27f, 1};
        t.hillColor = {0.42f, 0.42f, 0.42f, 1};
        t.foliage = {0.14f, 0.3f, 0.16f, 1};
        t.skyZenith = {0.12f, 0.32f, 0.75f};
        t.skyHorizon = {0.68f, 0.78f, 0.9f};
        t.fogColor = {0.7f, 0.78f, 0.88f};
        t.fogDensity = 0.0028f;
        t.sunIntensity = 1.15f;
        t.trees = Trees::Pines;
        t.treeDensity = 0.8f;
        t.hills = Hills::Peaks;
        t.snowCaps = true;
        all.push_back(t);
    }
    {
        TrackTheme t;
        t.name = "sunset";
        t.ground = {0.78f, 0.7f, 0.5f, 1};
        t.road = {0.26f, 0.22f, 0.24f, 1};
        t.barrier = {0.95f, 0.95f, 0.92f, 1};
        t.hillColor = {0.45f, 0.3f, 0.35f, 1};
        t.foliage = {0.2f, 0.45f, 0.18f, 1};
        t.skyZenith = {0.22f, 0.2f, 0.5f};
        t.skyHorizon = {1.0f, 0.55f, 0.3f};
        t.fogColor = {0.95f, 0.6f, 0.42f};
        t.fogDensity = 0.004f;
        // The y part is small beside x and z, which puts the sun low: about 12 degrees above the
        // horizon, against about 30 in autumn and 48 in volcano.
        t.sunDirection = {0.85f, -0.2f, 0.45f};
        t.sunColor = {1.0f, 0.62f, 0.35f};
        t.sunIntensity = 1.1f;
        t.ambientIntensity = 0.65f;
        t.flareStrength = 0.7f;
        t.trees = Trees::Palms;
        t.treeDensity = 0.6f;
        t.water = true;
        all.push_back(t);
    }
    {
        TrackTheme t;
        t.name = "autumn";
        t.ground = {0.45f, 0.38f, 0.2f, 1};
        t.foliage = {0.85f, 0.4f, 0.1f, 1};
        t.hillColor = {0.5f, 0.32f, 0.16f, 1};
        t.skyZenith = {0.4f, 0.5f, 0.66f};
        t.skyHorizon = {0.85f, 0.78f, 0.66f};
        t.fogColor = {0.78f, 0.7f, 0.6f};
        t.fogDensity = 0.005f;
        t.sunDirection = {-0.5f, -0.45f, -0.6f};
        t.sunColor = {1.0f, 0.82f, 0.6f};
        t.trees = Trees::Leafy;
        t.treeDensity = 2.2f;
        t.buildings = Buildings::Cabins;
        t.buildingCount = 8;
        all.push_back(t);
    }
    {
        TrackTheme t;
        t.name = "volcano";
        t.ground = {0.1f, 0.08f, 0.08f, 1};
        t.road = {0.2f, 0.19f, 0.2f, 1};
        t.barrier = {0.75f, 0.2f, 0.1f, 1};
        t.hillColor = {0.14f, 0.08f, 0.07f, 1};
        t.skyZenith = {0.05f, 0.02f, 0.03f};
        t.skyHorizon = {0.55f, 0.14f, 0.05f};
        t.fogColor = {0.3f, 0.08f, 0.04f};
        t.fogDensity = 0.005f;
        t.sunDirection = {0.2f, -0.7f, 0.6f};
        t.sunColor = {1.0f, 0.45f, 0.25f};
        t.sunIntensity = 0.55f;
        t.ambientIntensity = 0.5f;
        t.trees = Trees::Dead;
        t.treeDensity = 0.3f;
        t.hills = Hills::Peaks;
        t.night = true;
        all.push_back(t);
    }
    {
        TrackTheme t;  // free drive: an open practice ground
        t.name = "freedrive";
        t.ground = {0.42f, 0.52f, 0.3f, 1};
        // Whether walls stand at all is up to the track file's "barriers", not the theme;
        // buildTrack uses this colour only when they do.
        t.barrier = {0.9f, 0.3f, 0.25f, 1};
        t.skyZenith = {0.2f, 0.42f, 0.85f};
        t.trees = Trees::Leafy;
        t.treeDensity = 0.4f;
        t.buildings = Buildings::Hangars;
        t.buildingCount = 3;
        all.push_back(t);
    }
    return all;
}

}  // namespace

// The list is never changed once built, so the returned reference stays valid while the program
// runs and needs no copy. The comparison is exact: "Snow" doesn't match "snow" and gives valley.
// No error is reported, and the track loader doesn't check the theme's name either, so a misspelt
// one shows only in the scenery and in the returned theme's name.
const TrackTheme& trackTheme(const std::string& name) {
    static const std::vector<TrackTheme> themes = makeThemes();
    for (const TrackTheme& t : themes) {
        if (t.name == name)
            return t;
    }
    return themes.front();
}

}  // namespace content
