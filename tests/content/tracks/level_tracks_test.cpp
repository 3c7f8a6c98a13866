// The game's own track files: twelve levels and free drive's map, as the players get them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "content/scenes/build_list.h"
#include "content/scenes/race_scene.h"
#include "content/tracks/track_data.h"
#include "content/tracks/track_theme.h"

namespace {

// Adds up straight distances from each node to the one its next index names, not to the following
// array entry. On a closed chain this counts the closing piece from the last node to the first; a
// node that is its own next adds nothing.
float lapLength(const content::TrackData& t) {
    float length = 0.0f;
    for (const auto& n : t.nodes)
        length += glm::distance(n.position, t.nodes[static_cast<std::size_t>(n.next)].position);
    return length;
}

TEST(LevelTracks, EveryLevelHasItsOwnDrivableTrackInItsOwnPlace) {
    std::set<std::string> themes, names;
    for (int level = 1; level <= content::kRaceLevels; ++level) {
        SCOPED_TRACE(level);
        std::string error;
        const auto t = content::loadTrack(content::trackFolder() / content::levelTrackFile(level), error);
        // Stops the whole test at the first level that won't load, because everything below
        // dereferences t.
        ASSERT_TRUE(t) << error;
        EXPECT_TRUE(t->closed) << "a lap ends where it began";
        EXPECT_TRUE(t->barriers);
        EXPECT_EQ(content::trackTheme(t->theme).name, t->theme) << "a theme the scenery knows";
        themes.insert(t->theme);
        names.insert(t->name);
        // Nodes close enough that a car between two of them is never taken for a stray.
        for (std::size_t i = 0; i < t->nodes.size(); ++i) {
            // Measured along the next link, so the closing gap must keep to the same range as the
            // others.
            const float gap = glm::distance(t->nodes[i].position,
                                            t->nodes[static_cast<std::size_t>(t->nodes[i].next)].position);
            EXPECT_GT(gap, 4.0f) << "node " << i + 1;
            EXPECT_LT(gap, 15.0f) << "node " << i + 1;
        }
        EXPECT_GT(lapLength(*t), 700.0f);
        EXPECT_LT(lapLength(*t), 2600.0f);
    }
    // A set drops duplicates, so its size reaches the level count only if no two levels share a
    // theme; names work the same way.
    EXPECT_EQ(themes.size(), static_cast<std::size_t>(content::kRaceLevels))
        << "no two levels in the same place";
    EXPECT_EQ(names.size(), static_cast<std::size_t>(content::kRaceLevels));
}

TEST(LevelTracks, LaterLevelsAskMore) {
    // The last four levels are longer, narrower and brake more often than the first four.
    auto measure = [](int first, int last) {
        // Totals over a range of levels, returned as x = length, y = road width, z = braking
        // nodes. Sums can stand in for averages because both ranges compared below hold four
        // levels.
        float length = 0.0f, width = 0.0f, brakes = 0.0f;
        for (int level = first; level <= last; ++level) {
            std::string error;
            const auto t = content::loadTrack(content::trackFolder() / content::levelTrackFile(level), error);
            // An ASSERT can't be used in a lambda that returns a value, so a failed load is
            // reported here and the level is then skipped.
            EXPECT_TRUE(t) << error;
            if (!t)
                continue;
            length += lapLength(*t);
            width += t->roadWidth;
            for (const auto& n : t->nodes)
                brakes += n.brake ? 1.0f : 0.0f;
        }
        return glm::vec3(length, width, brakes);
    };
    const glm::vec3 early = measure(1, 4), late = measure(9, 12);
    EXPECT_GT(late.x, early.x);
    EXPECT_LT(late.y, early.y);
    EXPECT_GT(late.z, early.z);
}

TEST(LevelTracks, FreeDriveIsAnOpenMapWithADriftPad) {
    std::string error;
    const auto t = content::loadTrack(content::trackFolder() / content::kFreeDriveTrackFile, error);
    ASSERT_TRUE(t) << error;
    EXPECT_FALSE(t->barriers) << "the whole field can be driven";
    // With no pads the loops below would pass without checking anything.
    ASSERT_FALSE(t->pads.empty());
    // The pad lies clear of the loop road.
    for (const auto& pad : t->pads) {
        for (const auto& n : t->nodes) {
            // The pad is grown by a full road width on every side, and a node counts as inside
            // only if it is within on both axes. For a pad 120 m wide centred at x = 100 and a 12
            // m road, the x range is 28 to 172.
            const bool inside = std::fabs(n.position.x - pad.center.x) < pad.sizeX * 0.5f + t->roadWidth &&
                                std::fabs(n.position.z - pad.center.z) < pad.sizeZ * 0.5f + t->roadWidth;
            EXPECT_FALSE(inside) << n.position.x << ", " << n.position.z;
        }
    }
}

}  // namespace
