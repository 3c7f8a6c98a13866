// The six wheel sets as a player sees them: each rim's face, looked at straight on, and the shop's
// icons drawn from the same meshes.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "content/garage/rim_icon.h"
#include "content/garage/wheel_styles.h"
#include "engine/render/mesh_factory.h"

namespace {

using sw::render::Mesh;
using sw::render::MeshFactory;

// Sets are numbered 0 to 5 in the calls below.
constexpr int kSets = 6;
constexpr float kTyreRadius = 0.34f;  // m, the cars' own
// 0.34 * 0.64 = 0.2176 m. The sample points on the face are worked out from this, so it has to
// agree with the radius the mesh factory gives a rim for the same tyre.
constexpr float kRimRadius = kTyreRadius * 0.64f;

std::shared_ptr<Mesh> rimOf(int set) {
    const content::WheelStyle& s = content::wheelStyle(set);
    // The rim is built 0.01 m wider than the tyre; the bounds check below adds the same 0.01 and
    // must change with it.
    return MeshFactory::rim(kTyreRadius, s.tyreWidth + 0.01f, s.rim);
}

// What a ray from in front of the rim (+X) along the axle meets first at (y, z): the colour of
// that part, or nothing when it passes through.
std::optional<glm::vec4> seenAt(const Mesh& m, float y, float z) {
    // Flattens each triangle onto the y-z plane, tests whether the point lies in it, and keeps the
    // hit with the greatest x, the one nearest to the viewer.
    std::optional<glm::vec4> hit;
    float nearest = -1e9f;
    const auto& idx = m.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Mesh::Vertex& a = m.vertices()[idx[i]];
        const Mesh::Vertex& b = m.vertices()[idx[i + 1]];
        const Mesh::Vertex& c = m.vertices()[idx[i + 2]];
        const glm::vec2 pa(a.position.y, a.position.z), pb(b.position.y, b.position.z),
            pc(c.position.y, c.position.z);
        const float d = (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
        // A triangle seen edge-on has no area in this view and would make the divisions below blow
        // up.
        if (std::abs(d) < 1e-12f)
            continue;
        // Barycentric weights of the point. For corners (0,0), (1,0), (0,1) and the point (0.25,
        // 0.25), d is 1, u 0.5, v 0.25 and w 0.25. Dividing by the signed d makes triangles of
        // either winding count.
        const float u = ((pb.x - y) * (pc.y - z) - (pc.x - y) * (pb.y - z)) / d;
        const float v = ((pc.x - y) * (pa.y - z) - (pa.x - y) * (pc.y - z)) / d;
        const float w = 1.0f - u - v;
        // A weight of exactly zero, a point on an edge, still counts as inside.
        if (u < 0.0f || v < 0.0f || w < 0.0f)
            continue;
        const float x = u * a.position.x + v * b.position.x + w * c.position.x;
        if (x > nearest) {
            nearest = x;
            // The first corner's colour stands for the whole triangle; nothing is blended.
            hit = a.color;
        }
    }
    return hit;
}

// Solid (a bright part of the rim) or open (the dark brake disc behind it) on a grid over the face.
std::vector<bool> faceMask(const Mesh& m, int n) {
    std::vector<bool> solid;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // Samples lie at cell centres: with n = 36 they run from -0.972 to +0.972 of the rim's
            // radius.
            const float y =
                kRimRadius * (2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 1.0f);
            const float z =
                kRimRadius * (2.0f * (static_cast<float>(j) + 0.5f) / static_cast<float>(n) - 1.0f);
            // Skipped points add no entry, so a mask is shorter than n * n. What is skipped
            // depends on the grid alone, so entry k is the same spot on every set and masks can be
            // compared entry by entry.
            if (std::hypot(y, z) > kRimRadius * 0.7f)
                continue;  // the lip and barrel, alike on every set
            const auto c = seenAt(m, y, z);
            // A ray that meets nothing counts as open, like one that meets a dark part.
            solid.push_back(c && c->x > 0.5f);
        }
    }
    return solid;
}

TEST(WheelStyles, EverySetsRimIsModestAndFitsItsTyre) {
    for (int set = 0; set < kSets; ++set) {
        SCOPED_TRACE(content::wheelStyle(set).name);
        const auto rim = rimOf(set);
        EXPECT_LE(rim->vertices().size(), 1500u) << "four per car, on a phone";
        // The mesh is expected to be centred on x = 0, so each side may reach half the width.
        const float halfWidth = (content::wheelStyle(set).tyreWidth + 0.01f) * 0.5f;
        EXPECT_LE(rim->boundsMax().x, halfWidth);
        EXPECT_GE(rim->boundsMin().x, -halfWidth);
        // Allows 5% over the nominal radius, about 0.228 m.
        EXPECT_LE(std::max(rim->boundsMax().y, rim->boundsMax().z), kRimRadius * 1.05f);
        EXPECT_GE(content::wheelStyle(set).tyreWidth, content::narrowestTyre());
    }
}

TEST(WheelStyles, TheSixFacesDifferSeenStraightOn) {
    constexpr int kGrid = 36;
    std::array<std::vector<bool>, kSets> masks;
    for (int set = 0; set < kSets; ++set) {
        masks[set] = faceMask(*rimOf(set), kGrid);
        int solid = 0;
        for (bool s : masks[set])
            solid += s ? 1 : 0;
        const float share = static_cast<float>(solid) / static_cast<float>(masks[set].size());
        EXPECT_GT(share, 0.2f) << content::wheelStyle(set).name << ": a face, not an empty ring";
        EXPECT_LT(share, 0.95f) << content::wheelStyle(set).name << ": some opening shows through";
    }
    // Compares each pair of sets once; more than 12% of the sampled points must differ.
    for (int a = 0; a < kSets; ++a) {
        for (int b = a + 1; b < kSets; ++b) {
            int differ = 0;
            for (std::size_t k = 0; k < masks[a].size(); ++k)
                differ += masks[a][k] != masks[b][k] ? 1 : 0;
            EXPECT_GT(static_cast<float>(differ) / static_cast<float>(masks[a].size()), 0.12f)
                << content::wheelStyle(a).name << " against " << content::wheelStyle(b).name;
        }
    }
}

TEST(WheelStyles, TheDiscsHolesAreOpenAndTheFaceBetweenThemWhole) {
    int disc = -1;
    for (int set = 0; set < kSets; ++set) {
        // The design's hole count picks the set, not a fixed number, so reordering the sets does
        // not break the test.
        if (content::wheelStyle(set).rim.holes > 0)
            disc = set;
    }
    ASSERT_GE(disc, 0) << "one set is a solid disc with holes";
    const auto rim = rimOf(disc);
    const MeshFactory::RimDesign& d = content::wheelStyle(disc).rim;
    const float inner = kRimRadius * (1.0f - d.lip), hub = kRimRadius * d.hubSize;
    // Halfway between the barrel's inner edge and a little inside the hub's edge, where the holes
    // are expected to be centred.
    const float middle = (inner + hub * 0.9f) * 0.5f, pi = 3.14159265f;
    for (int k = 0; k < d.holes; ++k) {
        SCOPED_TRACE(k);
        // Holes are spaced evenly from the +y axis; half a step further on is the middle of the
        // face between two of them.
        const float a = 2.0f * pi * static_cast<float>(k) / static_cast<float>(d.holes);
        const auto hole = seenAt(*rim, middle * std::cos(a), middle * std::sin(a));
        ASSERT_TRUE(hole.has_value());
        EXPECT_LT(hole->x, 0.3f) << "the brake disc shows through the hole";
        // Between two holes, and right where two holes' sectors meet near the barrel and the hub,
        // the face is whole.
        for (const float side : {-0.004f, 0.004f}) {
            // The two sides step 0.004 radians off the line where neighbouring sectors meet, less
            // than 1 mm at the rim's edge, so both sectors are tested and no ray runs exactly
            // along the seam.
            const float between = a + pi / static_cast<float>(d.holes) + side;
            for (const float radius : {middle, inner * 0.98f, hub * 0.93f}) {
                const auto face = seenAt(*rim, radius * std::cos(between), radius * std::sin(between));
                ASSERT_TRUE(face.has_value());
                EXPECT_GT(face->x, 0.5f) << "at " << radius / kRimRadius << " of the rim's radius";
            }
        }
    }
}

// An icon drawn as the painter draws it: the last triangle over a point gives its colour.
std::vector<float> iconBrightness(const sw::ui::Picture& p, int n) {
    // -1 marks a point that no triangle covers, which keeps it apart from one drawn black.
    std::vector<float> out(static_cast<std::size_t>(n * n), -1.0f);
    for (std::size_t t = 0; t + 2 < p.points.size(); t += 3) {
        const glm::vec2 a = p.points[t].uv, b = p.points[t + 1].uv, c = p.points[t + 2].uv;
        const float d = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(d) < 1e-12f)
            continue;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const glm::vec2 q((static_cast<float>(i) + 0.5f) / n, (static_cast<float>(j) + 0.5f) / n);
                const float u = ((b.x - q.x) * (c.y - q.y) - (c.x - q.x) * (b.y - q.y)) / d;
                const float v = ((c.x - q.x) * (a.y - q.y) - (a.x - q.x) * (c.y - q.y)) / d;
                if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f) {
                    const glm::vec4 col = p.points[t].color;
                    // Overwrites whatever was there without comparing depth, so the order of the
                    // triangles decides what is seen.
                    out[static_cast<std::size_t>(j * n + i)] = (col.x + col.y + col.z) / 3.0f;
                }
            }
        }
    }
    return out;
}

TEST(WheelStyles, EachIconIsItsOwnSetsWheelInsideItsSquare) {
    constexpr int kGrid = 40;
    std::array<std::vector<float>, kSets> drawn;
    for (int set = 0; set < kSets; ++set) {
        SCOPED_TRACE(content::wheelStyle(set).name);
        const auto icon = content::rimIcon(set);
        ASSERT_NE(icon, nullptr);
        // The first icon is still held here, so the second call must return the same object. The
        // last test covers what happens once it is released.
        EXPECT_EQ(icon.get(), content::rimIcon(set).get()) << "shared while held";
        EXPECT_EQ(icon->points.size() % 3, 0u);
        EXPECT_LE(icon->triangleCount(), 3000u) << "six of them are drawn in every frame of the shop";
        for (const auto& p : icon->points) {
            EXPECT_TRUE(p.uv.x >= 0.0f && p.uv.x <= 1.0f && p.uv.y >= 0.0f && p.uv.y <= 1.0f);
        }
        drawn[set] = iconBrightness(*icon, kGrid);
        // A wheel: drawn over most of the middle, bright rim parts and dark tyre both there.
        int covered = 0, bright = 0, dark = 0;
        // Brightness from 0.12 to 0.6 counts as covered but as neither bright nor dark. Of the
        // 1600 points, more than 800 must be covered, 40 bright and 160 dark.
        for (float b : drawn[set]) {
            covered += b >= 0.0f ? 1 : 0;
            bright += b > 0.6f ? 1 : 0;
            dark += b >= 0.0f && b < 0.12f ? 1 : 0;
        }
        EXPECT_GT(covered, kGrid * kGrid / 2);
        EXPECT_GT(bright, kGrid * kGrid / 40);
        EXPECT_GT(dark, kGrid * kGrid / 10);
    }
    for (int a = 0; a < kSets; ++a) {
        for (int b = a + 1; b < kSets; ++b) {
            float diff = 0.0f;
            // Undrawn points are taken as black: -1 against 0.05 adds 0.05, not 1.05, so a
            // slightly different outline alone weighs little.
            for (std::size_t k = 0; k < drawn[a].size(); ++k)
                diff += std::abs(std::max(drawn[a][k], 0.0f) - std::max(drawn[b][k], 0.0f));
            EXPECT_GT(diff / static_cast<float>(drawn[a].size()), 0.03f)
                << content::wheelStyle(a).name << " against " << content::wheelStyle(b).name;
        }
    }
}

}  // namespace

TEST(WheelStyles, AnIconLetGoIsMadeAgainTheSame) {
    for (int set = 0; set < kSets; ++set) {
        SCOPED_TRACE(content::wheelStyle(set).name);
        // The points are copied because the returned pointer is a temporary that ends with this
        // statement; a reference into the icon would keep nothing alive.
        std::vector<sw::ui::Picture::Point> before = content::rimIcon(set)->points;
        // Nothing holds the icon now: the next one is made afresh and must match.
        const auto again = content::rimIcon(set);
        // Must stop the test on a mismatch, as the loop indexes both lists by the first one's
        // size.
        ASSERT_EQ(again->points.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Compared exactly, without a tolerance: building the icon has to give the same values
            // every time.
            ASSERT_EQ(again->points[i].uv, before[i].uv) << i;
            ASSERT_EQ(again->points[i].color, before[i].color) << i;
        }
    }
}
