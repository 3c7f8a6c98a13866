/*
 * Judges generated meshes by measuring them instead of comparing stored vertex lists. Volumes,
 * bounds, edge distances and face directions are taken from the result and held against what the
 * requested shape should have. The signed volume serves solids, the car body and joined meshes,
 * because one number shows both size and winding. Road strips and rims are checked point by point
 * and face by face.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_factory.h"

namespace {

using sw::render::Mesh;
using sw::render::MeshFactory;

// For a closed surface whose triangles wind with (b − a) × (c − a) pointing out, the signed volume
// is the volume; wound inward it comes out negative.
float signedVolume(const Mesh& m) {
    float v = 0.0f;
    const auto& idx = m.indices();
    // Written as i + 2 < size because size - 2 would wrap round to a huge number for an empty
    // list.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 a = m.vertices()[idx[i]].position;
        const glm::vec3 b = m.vertices()[idx[i + 1]].position;
        const glm::vec3 c = m.vertices()[idx[i + 2]].position;
        // Each triangle forms a tetrahedron with the origin, of signed volume a · (b × c) / 6. The
        // parts outside the solid cancel, so a closed mesh may lie anywhere relative to the
        // origin.
        v += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return v;
}

TEST(MeshFactory, ClosedShapesFaceOutwardAndHaveTheirVolume) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        float volume;     // expected, m³
        float tolerance;  // fraction
    };
    const float pi = 3.14159265f;
    // Round shapes are built from flat faces, so they need wider tolerances than the box: a
    // 64-sided polygon inside a circle has about 0.16 percent less area. The truncated cone
    // follows πh/3 · (R² + Rr + r²), here with R = 1 and r = 0.5.
    const Case cases[] = {
        {"box", MeshFactory::box({2, 3, 4}), 24.0f, 1e-4f},
        {"cylinder", MeshFactory::cylinder(0.5f, 2.0f, 64), pi * 0.25f * 2.0f, 0.01f},
        {"sphere", MeshFactory::sphere(1.0f, 32, 64), 4.0f / 3.0f * pi, 0.02f},
        {"cone", MeshFactory::cone(1.0f, 0.0f, 3.0f, 64), pi * 3.0f / 3.0f, 0.01f},
        {"truncated cone", MeshFactory::cone(1.0f, 0.5f, 1.0f, 64), pi / 3.0f * (1.0f + 0.5f + 0.25f), 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is a fraction, so it is scaled by the volume: 24 · 0.0001 = 0.0024 m³ for
        // the box. The same box wound inward would give -24 and fail.
        EXPECT_NEAR(signedVolume(*c.mesh), c.volume, c.volume * c.tolerance);
    }
}

TEST(MeshFactory, CarBodyIsClosedOutwardAndSizedByItsShape) {
    MeshFactory::CarBodyShape shape;
    const auto car = MeshFactory::carBody(shape);
    const float volume = signedVolume(*car.body);
    // Positive: faces out. Less than the bounding box, more than a third of it.
    const float box = shape.length * shape.width * (shape.roofHeight - shape.clearance);
    EXPECT_GT(volume, box * 0.35f);
    EXPECT_LT(volume, box);
    EXPECT_NEAR(car.body->boundsMax().z - car.body->boundsMin().z, shape.length, 0.01f);
    EXPECT_NEAR(car.body->boundsMax().y, shape.roofHeight, 0.01f);
    // Doubling the largest x relies on the body being centred on x = 0.
    EXPECT_NEAR(car.body->boundsMax().x * 2.0f, shape.width, 0.01f);
    EXPECT_GT(car.glass->triangleCount(), 50u) << "windshield, side and rear windows";
    EXPECT_LT(car.glass->triangleCount(), car.body->triangleCount() / 2);
    for (std::uint32_t i : car.glass->indices())
        ASSERT_GE(car.glass->vertices()[i].position.y, shape.beltHeight - 0.05f)
            << "windows sit above the belt line";
    // Arches: the body's underside is lifted over each axle.
    float lowestOverAxle = 10.0f;
    // Takes the lowest vertex within 5 cm of the axle that lies half a wheelbase ahead. It must be
    // above 1.8 radii, nearly the full height of a wheel, which a flat underside would not reach.
    for (const auto& v : car.body->vertices()) {
        if (std::abs(v.position.z - shape.wheelbase * 0.5f) < 0.05f)
            lowestOverAxle = std::min(lowestOverAxle, v.position.y);
    }
    EXPECT_GT(lowestOverAxle, shape.wheelRadius * 1.8f);
}

TEST(MeshFactory, RoadStripFollowsItsPointsAndWidths) {
    // The path turns twice, climbs 1 m and changes width, so a strip built for a straight, level
    // or even road would fail.
    const std::vector<glm::vec3> points = {{0, 0, 0}, {0, 0, 10}, {10, 1, 20}, {20, 1, 20}};
    const std::vector<float> widths = {8, 8, 12, 6};
    const auto road = MeshFactory::roadStrip(points, widths, false);
    // Each point gives two vertices, left then right, and each stretch between points two
    // triangles: 4 points make 8 vertices and 3 · 2 = 6 triangles.
    ASSERT_EQ(road->vertices().size(), 8u);
    EXPECT_EQ(road->triangleCount(), 6u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& left = road->vertices()[2 * i];
        const auto& right = road->vertices()[2 * i + 1];
        // Measured straight across the pair, so the width must hold at bends too: point 1 gives 8
        // although the road turns there.
        EXPECT_NEAR(glm::distance(left.position, right.position), widths[i], 1e-4f);
        EXPECT_NEAR(glm::distance((left.position + right.position) * 0.5f, points[i]), 0.0f, 1e-4f);
        EXPECT_EQ(left.uv.x, 0.0f);
        EXPECT_EQ(right.uv.x, 1.0f);
    }
    // Vertex 2 is the left edge of point 1, which lies 10 m along the road from point 0.
    EXPECT_NEAR(road->vertices()[2].uv.y, 10.0f, 1e-4f) << "v runs in metres along the road";
    // Left is left: driving +Z from the first point, the left edge is at −X.
    EXPECT_LT(road->vertices()[0].position.x, road->vertices()[1].position.x);
    for (std::size_t i = 0; i + 2 < road->indices().size(); i += 3) {
        const auto& v = road->vertices();
        // The cross product of two edges points to the side from which the triangle is wound
        // anticlockwise, so a positive y means it faces the sky.
        const glm::vec3 n = glm::cross(v[road->indices()[i + 1]].position - v[road->indices()[i]].position,
                                       v[road->indices()[i + 2]].position - v[road->indices()[i]].position);
        EXPECT_GT(n.y, 0.0f) << "triangle " << i / 3 << " faces up";
    }
    const auto loop = MeshFactory::roadStrip(points, widths, true);
    EXPECT_EQ(loop->triangleCount(), 8u) << "a closed road joins its last point to its first";
    // The second vertex from the end is the left one of the final pair. It must match the first
    // vertex exactly, or a gap would show where the loop closes.
    EXPECT_EQ(loop->vertices().front().position, loop->vertices()[loop->vertices().size() - 2].position);
}

TEST(Mesh, AppendKeepsFacesOutEvenWhenMirrored) {
    Mesh batch;
    batch.append(*MeshFactory::box({1, 1, 1}), glm::translate(glm::mat4(1.0f), {5, 0, 0}));
    // Scaling one axis by -1 mirrors the box and reverses its winding, so append has to turn the
    // triangles back. Without that the two volumes would add up to 1 - 1 = 0 instead of 2.
    batch.append(*MeshFactory::box({1, 1, 1}), glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    EXPECT_NEAR(signedVolume(batch), 2.0f, 1e-4f);
    // The moved box reaches furthest: its centre at 5 plus half its size.
    EXPECT_NEAR(batch.boundsMax().x, 5.5f, 1e-5f);
}

}  // namespace

namespace {

// Whatever a design asks for, within its ranges or past them, the rim fits inside its tyre, has
// no broken normals, and every flat face is wound the way its normal points.
TEST(MeshFactory, RimsOfAnyDesignFitTheirTyreWithSoundFaces) {
    using Rim = MeshFactory::RimDesign;
    // Fields a case leaves out keep the defaults of RimDesign, so each row names only what it
    // tries out.
    struct Case {
        const char* name;
        Rim design;
    } const cases[] = {
        {"plain", Rim{}},
        {"no spokes at all", Rim{.spokes = 0}},
        {"crossed, swept, pitched", Rim{.spokes = 24, .sweep = 90.0f, .pitch = 80.0f, .crossed = true}},
        {"forked, deep", Rim{.spokes = 6, .split = 2, .splitAngle = 60.0f, .dish = 0.7f, .lip = 0.4f}},
        {"many big holes", Rim{.holes = 12, .holeSize = 0.3f, .hubSize = 0.5f}},
        {"values past their ranges", Rim{.spokes = 99,
                                         .split = 7,
                                         .hubWidth = 5.0f,
                                         .thickness = -1.0f,
                                         .sweep = 400.0f,
                                         .dish = 3.0f,
                                         .lip = -1.0f,
                                         .holes = 0,
                                         .hubSize = 9.0f,
                                         .lugs = 40}},
        {"holes past their range", Rim{.holes = 40, .holeSize = 2.0f}},
    };
    const float tyreRadius = 0.34f, width = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rim = MeshFactory::rim(tyreRadius, width, c.design);
        ASSERT_GT(rim->triangleCount(), 0u);
        EXPECT_LE(rim->vertices().size(), 4000u) << "a phone draws four of these per car";
        for (const Mesh::Vertex& v : rim->vertices()) {
            // Normalising a zero-length normal divides by zero, which leaves values that are not
            // finite; this catches them before the length is compared.
            ASSERT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.y) && std::isfinite(v.normal.z));
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
            // The axle runs along x, so hypot(y, z) is the distance from it: at most 0.34 · 0.7 =
            // 0.238 m. Sideways the limit is half the width, 0.125 m.
            EXPECT_LE(std::hypot(v.position.y, v.position.z), tyreRadius * 0.7f);
            EXPECT_LE(std::abs(v.position.x), width * 0.5f);
        }
        int against = 0, faces = 0;
        const auto& idx = rim->indices();
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            const Mesh::Vertex& a = rim->vertices()[idx[i]];
            const glm::vec3 n = glm::cross(rim->vertices()[idx[i + 1]].position - a.position,
                                           rim->vertices()[idx[i + 2]].position - a.position);
            // A triangle with next to no area has no dependable direction, so it is left out of
            // the count.
            if (glm::length(n) < 1e-10f)
                continue;
            ++faces;
            // A negative dot product means the winding and the first vertex's normal point to
            // opposite sides. These are counted, not asserted one at a time, so a failure tells
            // how many faces are wrong.
            against += glm::dot(n, a.normal) < 0.0f ? 1 : 0;
        }
        EXPECT_EQ(against, 0) << "of " << faces << " faces";
    }
}

}  // namespace
