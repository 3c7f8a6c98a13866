#include "content/garage/rim_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/garage/wheel_styles.h"
#include "engine/render/mesh_factory.h"

namespace content {
namespace {

constexpr float kTyreRadius = 0.34f;  ///< m; the icon is scaled to fit, so only proportions matter
constexpr float kYaw = 28.0f;         ///< degrees the wheel is turned away, so the dish's depth shows
constexpr float kPitch = 10.0f;       ///< degrees it leans back
const glm::vec4 kTyreColour{0.1f, 0.1f, 0.11f, 1.0f};
const glm::vec4 kRimColour{0.86f, 0.87f, 0.9f, 1.0f};

struct Flat {
    std::array<glm::vec3, 3> p;  ///< in view space: x toward the viewer, y up, z to the left
    glm::vec4 color;
};

// The triangles of a mesh turned to the view and lit. `closed` meshes lose their back faces;
// the rim's thin parts show from both sides, as the renderer draws them.
void collect(const sw::render::Mesh& mesh, const glm::mat4& view, const glm::vec4& base, float shineStrength,
             bool closed, const std::function<bool(const glm::vec3&)>& hidden, std::vector<Flat>& out) {
    const glm::vec3 light = glm::normalize(glm::vec3(0.75f, 0.55f, 0.35f));
    const glm::vec3 half = glm::normalize(light + glm::vec3(1, 0, 0));
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (hidden && hidden(v[idx[i]].position) && hidden(v[idx[i + 1]].position) &&
            hidden(v[idx[i + 2]].position))
            continue;
        Flat f;
        glm::vec4 colour(0.0f);
        for (int k = 0; k < 3; ++k) {
            const auto& vert = v[idx[i + static_cast<std::size_t>(k)]];
            f.p[static_cast<std::size_t>(k)] = glm::vec3(view * glm::vec4(vert.position, 1.0f));
            colour += vert.color / 3.0f;
        }
        glm::vec3 n = glm::cross(f.p[1] - f.p[0], f.p[2] - f.p[0]);
        const float area = glm::length(n);
        if (area < 1e-9f)
            continue;
        n /= area;
        if (n.x < 0.0f) {
            if (closed)
                continue;
            n = -n;
        }
        const float diffuse = std::max(0.0f, glm::dot(n, light));
        const float shine = std::pow(std::max(0.0f, glm::dot(n, half)), 24.0f);
        const glm::vec3 c =
            glm::vec3(base * colour) * (0.3f + 0.7f * diffuse) + glm::vec3(shineStrength * shine);
        f.color = glm::vec4(glm::min(c, glm::vec3(1.0f)), 1.0f);
        out.push_back(f);
    }
}

}  // namespace

std::shared_ptr<const sw::ui::Picture> rimIcon(int set) {
    // Held only while the shop shows them: a race has no use for their half a megabyte.
    static std::array<std::weak_ptr<const sw::ui::Picture>, 6> made;
    const std::size_t slot = static_cast<std::size_t>(std::clamp(set, 0, 5));
    if (auto shown = made[slot].lock())
        return shown;

    const WheelStyle& style = wheelStyle(static_cast<int>(slot));
    // Rims face +X; the viewer looks at that face, turned a little.
    glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(kPitch), glm::vec3(0, 0, 1));
    view = glm::rotate(view, glm::radians(kYaw), glm::vec3(0, 1, 0));
    std::vector<Flat> flats;
    collect(*sw::render::MeshFactory::tyre(kTyreRadius, style.tyreWidth), view, kTyreColour, 0.03f, true, {},
            flats);
    // The barrel's seat lies inside the tyre: sorted by their middles, its long triangles would
    // show through the tyre's wall, so they are left out.
    const float seatRadius = kTyreRadius * 0.64f * 0.97f,
                seatFront = (style.tyreWidth + 0.01f) * 0.5f * 0.86f;
    collect(
        *sw::render::MeshFactory::rim(kTyreRadius, style.tyreWidth + 0.01f, style.rim), view, kRimColour,
        0.3f, false,
        [&](const glm::vec3& p) {
            return p.x <= seatFront && p.y * p.y + p.z * p.z >= seatRadius * seatRadius;
        },
        flats);
    // Back to front, so nearer parts cover farther ones.
    std::stable_sort(flats.begin(), flats.end(), [](const Flat& a, const Flat& b) {
        return a.p[0].x + a.p[1].x + a.p[2].x < b.p[0].x + b.p[1].x + b.p[2].x;
    });

    // Fitted to the square whatever the tyre's width.
    float reach = 1e-3f;
    for (const Flat& f : flats) {
        for (const glm::vec3& p : f.p)
            reach = std::max({reach, std::abs(p.y), std::abs(p.z)});
    }
    auto picture = std::make_shared<sw::ui::Picture>();
    const float scale = 0.5f / (reach * 1.01f);
    for (const Flat& f : flats) {
        for (const glm::vec3& p : f.p)
            picture->points.push_back({{0.5f - p.z * scale, 0.5f + p.y * scale}, f.color});
    }
    made[slot] = picture;
    return picture;
}

}  // namespace content
