#include "content/tracks/side_bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "engine/render/mesh.h"
#include "engine/render/mesh_factory.h"

namespace content {
namespace {

using sw::render::Mesh;

struct Hit {
    float height;
    float across;  ///< the strip's fraction across there, 0 … 1
};

// The highest triangle of `mesh` straight above or below (x, z).
std::optional<Hit> under(const Mesh& mesh, float x, float z) {
    std::optional<Hit> best;
    const auto& v = mesh.vertices();
    const auto& i = mesh.indices();
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        const Mesh::Vertex &a = v[i[t]], &b = v[i[t + 1]], &c = v[i[t + 2]];
        const glm::vec2 p(x, z), pa(a.position.x, a.position.z), pb(b.position.x, b.position.z),
            pc(c.position.x, c.position.z);
        const auto cross = [](glm::vec2 u, glm::vec2 w) { return u.x * w.y - u.y * w.x; };
        const float area = cross(pb - pa, pc - pa);
        if (std::fabs(area) < 1e-9f)
            continue;
        const float wb = cross(p - pa, pc - pa) / area, wc = cross(pb - pa, p - pa) / area,
                    wa = 1.0f - wb - wc;
        if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f)
            continue;
        const float y = wa * a.position.y + wb * b.position.y + wc * c.position.y;
        if (!best || y > best->height)
            best = Hit{y, wa * a.uv.x + wb * b.uv.x + wc * c.uv.x};
    }
    return best;
}

// A raised shoulder 19.6 m across under a 12 m road: a climbing straight laid one quad across,
// then a banked hairpin cut in five strips across, then a level straight back. Seen from above,
// the bands cover every point of the strip outside the middle 11 m, on the strip's own surface,
// facing up as it does; the middle, which the road covers, is left out.
TEST(SideBands, KeepTheStripOutsideItsMiddleOnItsOwnSurface) {
    std::vector<glm::vec3> line;
    std::vector<float> banks;
    for (int k = 0; k <= 60; ++k)
        line.push_back({0.0f, 0.04f * 3.0f * static_cast<float>(k), 3.0f * static_cast<float>(k)}),
            banks.push_back(0.0f);
    for (int k = 1; k < 24; ++k) {  // a half circle of r 20 m
        const float a = 3.14159265f * static_cast<float>(k) / 24.0f;
        line.push_back({20.0f - 20.0f * std::cos(a), 7.2f, 180.0f + 20.0f * std::sin(a)});
        banks.push_back(12.0f);
    }
    for (int k = 60; k >= 0; --k)
        line.push_back({40.0f, 7.2f, 3.0f * static_cast<float>(k)}), banks.push_back(0.0f);
    constexpr float kWidth = 19.6f, kMiddle = 11.0f;
    const auto whole =
        sw::render::MeshFactory::roadStrip(line, std::vector<float>(line.size(), kWidth), false, banks, 5);
    const auto bands = sideBands(*whole, kWidth, kMiddle);
    ASSERT_GT(bands->triangleCount(), 0u);

    const float hiddenFrom = 0.5f - 0.5f * kMiddle / kWidth, hiddenTo = 1.0f - hiddenFrom;
    int outside = 0, centre = 0;
    float worst = 0.0f;
    for (float z = -5.0f; z < 205.0f; z += 0.7f) {
        for (float x = -12.0f; x < 52.0f; x += 0.45f) {
            const auto w = under(*whole, x, z);
            if (!w)
                continue;
            const auto drawn = under(*bands, x, z);
            if (w->across < hiddenFrom - 0.01f || w->across > hiddenTo + 0.01f) {
                ++outside;
                ASSERT_TRUE(drawn) << "a hole in a band at x " << x << ", z " << z;
                worst = std::max(worst, std::fabs(drawn->height - w->height));
            } else if (w->across > hiddenFrom + 0.01f && w->across < hiddenTo - 0.01f) {
                ++centre;
                EXPECT_FALSE(drawn) << "drawn under the road's centre at x " << x << ", z " << z;
            }
        }
    }
    EXPECT_GT(outside, 4000);
    EXPECT_GT(centre, 3000);
    EXPECT_LT(worst, 1e-4f) << "m between the drawn bands and the strip they are cut from";

    const auto& v = bands->vertices();
    const auto& i = bands->indices();
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        const glm::vec3 n =
            glm::cross(v[i[t + 1]].position - v[i[t]].position, v[i[t + 2]].position - v[i[t]].position);
        ASSERT_GT(glm::dot(n, v[i[t]].normal), 0.0f) << "triangle " << t / 3 << " faces down";
    }
}

}  // namespace
}  // namespace content
