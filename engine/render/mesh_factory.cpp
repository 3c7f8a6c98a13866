#include "engine/render/mesh_factory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace sw::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using V = Mesh::Vertex;

float smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float lerpf(float a, float b, float t) {
    return a + (b - a) * t;
}

// The side pointing right of a direction along the ground (+X for +Z).
glm::vec3 rightOf(const glm::vec3& along) {
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), along);
    const float len = glm::length(r);
    return len > 1e-6f ? r / len : glm::vec3(1, 0, 0);
}

std::vector<glm::vec3> tangents(const std::vector<glm::vec3>& p, bool closed) {
    const std::size_t n = p.size();
    std::vector<glm::vec3> t(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 prev = (i > 0) ? p[i - 1] : (closed ? p[n - 1] : p[i]);
        const glm::vec3 next = (i + 1 < n) ? p[i + 1] : (closed ? p[0] : p[i]);
        glm::vec3 d = next - prev;
        d.y = 0.0f;
        const float len = glm::length(d);
        t[i] = len > 1e-6f ? d / len : glm::vec3(0, 0, 1);
    }
    return t;
}

// Rings round the Y axis at the given elevations (degrees, from the top down), joined in bands:
// a sphere, or any part of one. Texture v runs 0 at the top to 1 at the bottom.
std::shared_ptr<Mesh> ringBands(const char* name, float radius, std::span<const float> elevations,
                                int segments) {
    auto mesh = std::make_shared<Mesh>(name);
    for (const float elevation : elevations) {
        const float e = glm::radians(elevation);
        for (int s = 0; s <= segments; ++s) {
            const float az = 2.0f * kPi * static_cast<float>(s) / segments;
            const glm::vec3 n(std::cos(e) * std::sin(az), std::sin(e), std::cos(e) * std::cos(az));
            mesh->addVertex({n * radius, n, {static_cast<float>(s) / segments, 0.5f - elevation / 180.0f}});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r + 1 < static_cast<int>(elevations.size()); ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint32_t>(r * row + s);
            const auto b = static_cast<std::uint32_t>(r * row + s + 1);
            const auto c = static_cast<std::uint32_t>((r + 1) * row + s + 1);
            const auto d = static_cast<std::uint32_t>((r + 1) * row + s);
            mesh->addQuad(a, d, c, b);
        }
    }
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::box(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>("box");
    const glm::vec3 h = size * 0.5f;
    struct Face {
        glm::vec3 n, u, v;
    };
    // u × v = n for every face, so the corners below run counter-clockwise about n.
    const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        const glm::vec3 c = f.n * h;
        const glm::vec3 u = f.u * h;
        const glm::vec3 v = f.v * h;
        const float us = glm::length(u) * 2.0f;
        const float vs = glm::length(v) * 2.0f;
        const auto a = mesh->addVertex({c - u - v, f.n, {0, 0}});
        const auto b = mesh->addVertex({c + u - v, f.n, {us, 0}});
        const auto cc = mesh->addVertex({c + u + v, f.n, {us, vs}});
        const auto d = mesh->addVertex({c - u + v, f.n, {0, vs}});
        mesh->addQuad(a, b, cc, d);
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::cylinder(float radius, float width, int segments) {
    auto mesh = std::make_shared<Mesh>("cylinder");
    const float w = width * 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / segments;
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / segments;
        const glm::vec3 n0(0, std::cos(a0), std::sin(a0));
        const glm::vec3 n1(0, std::cos(a1), std::sin(a1));
        const auto a = mesh->addVertex({glm::vec3(-w, 0, 0) + n0 * radius, n0, {0, static_cast<float>(i)}});
        const auto b =
            mesh->addVertex({glm::vec3(-w, 0, 0) + n1 * radius, n1, {0, static_cast<float>(i + 1)}});
        const auto c =
            mesh->addVertex({glm::vec3(w, 0, 0) + n1 * radius, n1, {1, static_cast<float>(i + 1)}});
        const auto d = mesh->addVertex({glm::vec3(w, 0, 0) + n0 * radius, n0, {1, static_cast<float>(i)}});
        mesh->addQuad(a, b, c, d);
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 n(side, 0, 0);
            const auto centre = mesh->addVertex({glm::vec3(side * w, 0, 0), n, {0.5f, 0.5f}});
            const auto p0 = mesh->addVertex(
                {glm::vec3(side * w, 0, 0) + n0 * radius, n, {0.5f + 0.5f * n0.y, 0.5f + 0.5f * n0.z}});
            const auto p1 = mesh->addVertex(
                {glm::vec3(side * w, 0, 0) + n1 * radius, n, {0.5f + 0.5f * n1.y, 0.5f + 0.5f * n1.z}});
            if (side > 0) {
                mesh->addTriangle(centre, p0, p1);
            } else {
                mesh->addTriangle(centre, p1, p0);
            }
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::cone(float bottomRadius, float topRadius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>("cone");
    const float slope = (bottomRadius - topRadius) / std::max(height, 1e-4f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / segments;
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / segments;
        const glm::vec3 d0(std::sin(a0), 0, std::cos(a0));
        const glm::vec3 d1(std::sin(a1), 0, std::cos(a1));
        const glm::vec3 n0 = glm::normalize(d0 + glm::vec3(0, slope, 0));
        const glm::vec3 n1 = glm::normalize(d1 + glm::vec3(0, slope, 0));
        const auto a = mesh->addVertex({d0 * bottomRadius, n0});
        const auto b = mesh->addVertex({d0 * topRadius + glm::vec3(0, height, 0), n0});
        const auto c = mesh->addVertex({d1 * topRadius + glm::vec3(0, height, 0), n1});
        const auto d = mesh->addVertex({d1 * bottomRadius, n1});
        mesh->addQuad(a, d, c, b);
        const auto cb = mesh->addVertex({glm::vec3(0), {0, -1, 0}});
        const auto b0 = mesh->addVertex({d0 * bottomRadius, {0, -1, 0}});
        const auto b1 = mesh->addVertex({d1 * bottomRadius, {0, -1, 0}});
        mesh->addTriangle(cb, b1, b0);
        if (topRadius > 0.0f) {
            const auto ct = mesh->addVertex({glm::vec3(0, height, 0), {0, 1, 0}});
            const auto t0 = mesh->addVertex({d0 * topRadius + glm::vec3(0, height, 0), {0, 1, 0}});
            const auto t1 = mesh->addVertex({d1 * topRadius + glm::vec3(0, height, 0), {0, 1, 0}});
            mesh->addTriangle(ct, t0, t1);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::sphere(float radius, int rings, int segments) {
    rings = std::max(rings, 1);
    std::vector<float> elevations;
    for (int r = 0; r <= rings; ++r)
        elevations.push_back(90.0f - 180.0f * static_cast<float>(r) / static_cast<float>(rings));
    return ringBands("sphere", radius, elevations, segments);
}

std::shared_ptr<Mesh> MeshFactory::dome(float radius, std::span<const float> elevations, int segments) {
    return ringBands("dome", radius, elevations, segments);
}

std::shared_ptr<Mesh> MeshFactory::plane(float sizeX, float sizeZ, float tile) {
    auto mesh = std::make_shared<Mesh>("plane");
    // A grid of cells no longer than 10 m (at most 32 a side), so what is lit and fogged per
    // corner stays smooth without many triangles to set up.
    const int nx = std::clamp(static_cast<int>(std::ceil(sizeX / 10.0f)), 1, 32);
    const int nz = std::clamp(static_cast<int>(std::ceil(sizeZ / 10.0f)), 1, 32);
    const glm::vec3 up(0, 1, 0);
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) {
            const float x = sizeX * (static_cast<float>(i) / nx - 0.5f);
            const float z = sizeZ * (static_cast<float>(j) / nz - 0.5f);
            mesh->addVertex({{x, 0, z}, up, {(x + sizeX * 0.5f) / tile, (z + sizeZ * 0.5f) / tile}});
        }
    }
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            const auto a = static_cast<std::uint32_t>(j * (nx + 1) + i);
            const auto b = a + static_cast<std::uint32_t>(nx + 1);  // one row toward +Z
            mesh->addQuad(a, b, b + 1, a + 1);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::lathe(const std::vector<glm::vec2>& profile, int segments) {
    auto mesh = std::make_shared<Mesh>("lathe");
    const int rows = static_cast<int>(profile.size());
    for (int k = 0; k < rows; ++k) {
        for (int j = 0; j < segments; ++j) {
            const float a = 2.0f * kPi * static_cast<float>(j) / segments;
            const glm::vec2 p = profile[static_cast<std::size_t>(k)];
            mesh->addVertex({{p.x, p.y * std::cos(a), p.y * std::sin(a)},
                             {1, 0, 0},
                             {static_cast<float>(k), static_cast<float>(j)}});
        }
    }
    for (int k = 0; k + 1 < rows; ++k) {
        for (int j = 0; j < segments; ++j) {
            const int j1 = (j + 1) % segments;
            mesh->addQuad(static_cast<std::uint32_t>(k * segments + j),
                          static_cast<std::uint32_t>(k * segments + j1),
                          static_cast<std::uint32_t>((k + 1) * segments + j1),
                          static_cast<std::uint32_t>((k + 1) * segments + j));
        }
    }
    mesh->computeNormals();
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::tyre(float radius, float width, int segments) {
    const float w = width * 0.5f;
    const float inner = radius * 0.62f;
    const float shoulder = std::min(w, radius * 0.18f);
    std::vector<glm::vec2> profile = {{-w * 0.92f, inner}, {-w, radius - shoulder}};
    for (int i = 1; i < 4; ++i) {  // rounded shoulders
        const float a = 0.5f * kPi * static_cast<float>(i) / 4.0f;
        profile.push_back({-w + shoulder * (1.0f - std::cos(a)), radius - shoulder + shoulder * std::sin(a)});
    }
    profile.push_back({-w + shoulder, radius});
    profile.push_back({w - shoulder, radius});
    for (int i = 1; i < 4; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / 4.0f;
        profile.push_back({w - shoulder + shoulder * std::sin(a), radius - shoulder * (1.0f - std::cos(a))});
    }
    profile.push_back({w, radius - shoulder});
    profile.push_back({w * 0.92f, inner});
    auto mesh = lathe(profile, segments);
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::rim(float tyreRadius, float width, int spokes, int segments) {
    auto mesh = std::make_shared<Mesh>("rim");
    const float r = tyreRadius * 0.64f;
    const float w = width * 0.5f;
    // Barrel: the ring the tyre sits on, its lip on the outer (+X) side.
    mesh->append(*lathe(
        {{-w * 0.8f, r * 0.9f}, {-w * 0.8f, r}, {w * 0.7f, r}, {w * 0.85f, r * 1.04f}, {w * 0.9f, r * 0.93f}},
        segments));
    // Hub and spokes on the outer face.
    const glm::mat4 hub = glm::translate(glm::mat4(1.0f), {w * 0.55f, 0, 0});
    mesh->append(*cylinder(r * 0.24f, w * 0.5f, 16), hub);
    for (int i = 0; i < spokes; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(spokes);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), {w * 0.6f, 0, 0});
        m = glm::rotate(m, a, glm::vec3(1, 0, 0));
        m = glm::translate(m, {0, r * 0.58f, 0});
        mesh->append(*box({w * 0.3f, r * 0.8f, r * 0.2f}), m);
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::roadStrip(const std::vector<glm::vec3>& points,
                                             const std::vector<float>& widths, bool closed) {
    auto mesh = std::make_shared<Mesh>("road");
    const std::size_t n = points.size();
    if (n < 2)
        return mesh;
    const auto t = tangents(points, closed);
    float along = 0.0f;
    const std::size_t count = closed ? n + 1 : n;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = k % n;
        if (k > 0)
            along += glm::length(points[i] - points[(k - 1) % n]);
        const float width = widths.empty() ? 8.0f : widths[std::min(i, widths.size() - 1)];
        const glm::vec3 side = rightOf(t[i]) * (width * 0.5f);
        mesh->addVertex({points[i] - side, {0, 1, 0}, {0, along}});
        mesh->addVertex({points[i] + side, {0, 1, 0}, {1, along}});
    }
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const auto l0 = static_cast<std::uint32_t>(2 * k), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        mesh->addQuad(l0, l1, r1, r0);
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::kerbs(const std::vector<glm::vec3>& points,
                                         const std::vector<float>& widths, bool closed, float kerbWidth,
                                         float stripeLength) {
    auto mesh = std::make_shared<Mesh>("kerbs");
    const std::size_t n = points.size();
    if (n < 2)
        return mesh;
    const auto t = tangents(points, closed);
    const glm::vec4 red(0.85f, 0.1f, 0.1f, 1), white(0.95f, 0.95f, 0.95f, 1);
    const std::size_t segments = closed ? n : n - 1;
    float along = 0.0f;
    for (std::size_t k = 0; k < segments; ++k) {
        const std::size_t i = k, j = (k + 1) % n;
        const float len = glm::length(points[j] - points[i]);
        const glm::vec4 color = static_cast<int>(along / stripeLength) % 2 == 0 ? red : white;
        along += len;
        for (float s : {-1.0f, 1.0f}) {
            const float wi = widths.empty() ? 8.0f : widths[std::min(i, widths.size() - 1)];
            const float wj = widths.empty() ? 8.0f : widths[std::min(j, widths.size() - 1)];
            const glm::vec3 si = rightOf(t[i]) * s, sj = rightOf(t[j]) * s;
            const glm::vec3 lift(0, 0.03f, 0);
            const glm::vec3 ai = points[i] + si * (wi * 0.5f) + lift,
                            bi = points[i] + si * (wi * 0.5f + kerbWidth) + lift;
            const glm::vec3 aj = points[j] + sj * (wj * 0.5f) + lift,
                            bj = points[j] + sj * (wj * 0.5f + kerbWidth) + lift;
            const auto v0 = mesh->addVertex({ai, {0, 1, 0}, {0, 0}, color});
            const auto v1 = mesh->addVertex({aj, {0, 1, 0}, {0, 1}, color});
            const auto v2 = mesh->addVertex({bj, {0, 1, 0}, {1, 1}, color});
            const auto v3 = mesh->addVertex({bi, {0, 1, 0}, {1, 0}, color});
            if (s > 0) {
                mesh->addQuad(v0, v1, v2, v3);
            } else {
                mesh->addQuad(v0, v3, v2, v1);
            }
        }
    }
    return mesh;
}

MeshFactory::CarBody MeshFactory::carBody(const CarBodyShape& s) {
    constexpr int kStations = 48;
    constexpr int kRing = 32;
    const float halfLength = s.length * 0.5f;

    auto top = [&](float f) {
        if (f < 0.04f)
            return lerpf(s.noseHeight * 0.85f, s.noseHeight, smooth01(f / 0.04f));
        if (f < s.windshieldStart)
            return lerpf(s.noseHeight, s.beltHeight + 0.03f, (f - 0.04f) / (s.windshieldStart - 0.04f));
        if (f < s.roofStart) {
            return lerpf(s.beltHeight + 0.03f, s.roofHeight,
                         smooth01((f - s.windshieldStart) / (s.roofStart - s.windshieldStart)));
        }
        if (f < s.roofEnd)
            return s.roofHeight;
        if (f < s.rearWindowEnd) {
            return lerpf(s.roofHeight, s.tailHeight + 0.05f,
                         smooth01((f - s.roofEnd) / (s.rearWindowEnd - s.roofEnd)));
        }
        return lerpf(s.tailHeight + 0.05f, s.tailHeight - 0.03f,
                     (f - s.rearWindowEnd) / (1.0f - s.rearWindowEnd));
    };
    auto bottom = [&](float z) {
        float y = s.clearance;
        for (float axle : {s.wheelbase * 0.5f, -s.wheelbase * 0.5f}) {
            const float reach = s.wheelRadius * 1.2f;
            const float dz = z - axle;
            if (std::abs(dz) < reach)
                y = std::max(y, s.wheelRadius + std::sqrt(reach * reach - dz * dz) * 0.92f);
        }
        return y;
    };
    auto halfWidth = [&](float f) {
        const float w = s.width * 0.5f;
        if (f < 0.12f)
            return w * lerpf(0.86f, 1.0f, smooth01(f / 0.12f));
        if (f > 0.9f)
            return w * lerpf(1.0f, 0.9f, smooth01((f - 0.9f) / 0.1f));
        return w;
    };

    // The grid of section points, station by station from the nose back.
    std::vector<glm::vec3> grid(kStations * kRing);
    std::vector<float> fraction(kStations);
    for (int st = 0; st < kStations; ++st) {
        const float f = static_cast<float>(st) / (kStations - 1);
        fraction[static_cast<std::size_t>(st)] = f;
        const float z = halfLength - f * s.length;
        const float y1 = top(f), y0 = std::min(bottom(z), y1 - 0.1f);
        const float yc = (y0 + y1) * 0.5f, b = (y1 - y0) * 0.5f;
        const float hw = halfWidth(f);
        for (int k = 0; k < kRing; ++k) {
            const float a = 2.0f * kPi * static_cast<float>(k) / kRing;
            const float c = std::cos(a), sn = std::sin(a);
            // A superellipse (exponent 4): boxy with rounded corners.
            const float px = std::copysign(std::pow(std::abs(c), 0.5f), c);
            const float py = std::copysign(std::pow(std::abs(sn), 0.5f), sn);
            const float y = yc + b * py;
            const float above =
                std::clamp((y - s.beltHeight) / std::max(0.05f, s.roofHeight - s.beltHeight), 0.0f, 1.0f);
            const float narrow = lerpf(1.0f, s.tumblehome, above);
            grid[static_cast<std::size_t>(st * kRing + k)] = {hw * narrow * px, y, z};
        }
    }

    auto build = [&](const char* name, float offset, auto&& keepCell) {
        auto mesh = std::make_shared<Mesh>(name);
        Mesh shape;
        for (const glm::vec3& p : grid)
            shape.addVertex({p});
        for (int st = 0; st + 1 < kStations; ++st) {
            for (int k = 0; k < kRing; ++k) {
                const int k1 = (k + 1) % kRing;
                shape.addQuad(static_cast<std::uint32_t>(st * kRing + k),
                              static_cast<std::uint32_t>((st + 1) * kRing + k),
                              static_cast<std::uint32_t>((st + 1) * kRing + k1),
                              static_cast<std::uint32_t>(st * kRing + k1));
            }
        }
        shape.computeNormals();
        // Around the section the angle grows toward −X on top while stations run toward −Z, so
        // station-first corners (k, next station, k + 1) face outward.
        for (const V& v : shape.vertices())
            mesh->addVertex({v.position + v.normal * offset, v.normal, {v.position.z, v.position.y}});
        for (int st = 0; st + 1 < kStations; ++st) {
            for (int k = 0; k < kRing; ++k) {
                const int k1 = (k + 1) % kRing;
                const glm::vec3 centre = (grid[static_cast<std::size_t>(st * kRing + k)] +
                                          grid[static_cast<std::size_t>((st + 1) * kRing + k1)]) *
                                         0.5f;
                const float f =
                    (fraction[static_cast<std::size_t>(st)] + fraction[static_cast<std::size_t>(st + 1)]) *
                    0.5f;
                if (!keepCell(f, centre, top(f)))
                    continue;
                mesh->addQuad(static_cast<std::uint32_t>(st * kRing + k),
                              static_cast<std::uint32_t>((st + 1) * kRing + k),
                              static_cast<std::uint32_t>((st + 1) * kRing + k1),
                              static_cast<std::uint32_t>(st * kRing + k1));
            }
        }
        return mesh;
    };

    auto isGlass = [&](float f, const glm::vec3& c, float roof) {
        if (f < s.windshieldStart + 0.01f || f > s.rearWindowEnd - 0.01f)
            return false;
        if (c.y < s.beltHeight + 0.04f)
            return false;
        const bool roofZone = f > s.roofStart + 0.01f && f < s.roofEnd - 0.01f;
        if (roofZone && c.y > roof - 0.06f)
            return false;  // the roof panel stays painted
        const float pillars[3] = {s.roofStart, (s.roofStart + s.roofEnd) * 0.5f, s.roofEnd};
        for (float p : pillars) {
            if (std::abs(f - p) < 0.012f && std::abs(c.x) > s.width * 0.25f)
                return false;
        }
        return true;
    };

    CarBody out;
    out.body = build("car body", 0.0f, [](float, const glm::vec3&, float) { return true; });
    out.glass = build("car glass", 0.012f, isGlass);

    // Caps at the nose and tail close the loft.
    for (int end = 0; end < 2; ++end) {
        const int st = end == 0 ? 0 : kStations - 1;
        glm::vec3 centre(0.0f);
        for (int k = 0; k < kRing; ++k)
            centre += grid[static_cast<std::size_t>(st * kRing + k)];
        centre /= static_cast<float>(kRing);
        const glm::vec3 n(0, 0, end == 0 ? 1.0f : -1.0f);
        const auto c = out.body->addVertex({centre, n});
        const auto first = static_cast<std::uint32_t>(out.body->vertices().size());
        for (int k = 0; k < kRing; ++k)
            out.body->addVertex({grid[static_cast<std::size_t>(st * kRing + k)], n});
        for (int k = 0; k < kRing; ++k) {
            const auto a = first + static_cast<std::uint32_t>(k),
                       b = first + static_cast<std::uint32_t>((k + 1) % kRing);
            const glm::vec3 face = glm::cross(out.body->vertices()[a].position - centre,
                                              out.body->vertices()[b].position - centre);
            if (glm::dot(face, n) >= 0.0f) {
                out.body->addTriangle(c, a, b);
            } else {
                out.body->addTriangle(c, b, a);
            }
        }
    }
    out.trim = std::make_shared<Mesh>("car trim");
    const glm::vec4 lamp(1.0f, 0.97f, 0.85f, 1), tail(0.8f, 0.05f, 0.05f, 1), grille(0.05f, 0.05f, 0.06f, 1);
    for (float side : {-1.0f, 1.0f}) {
        out.trim->append(
            *box({0.34f, 0.1f, 0.06f}),
            glm::translate(glm::mat4(1.0f), {side * s.width * 0.3f, s.noseHeight - 0.1f, halfLength - 0.01f}),
            lamp);
        out.trim->append(*box({0.36f, 0.09f, 0.06f}),
                         glm::translate(glm::mat4(1.0f),
                                        {side * s.width * 0.3f, s.tailHeight - 0.12f, -halfLength + 0.01f}),
                         tail);
    }
    out.trim->append(*box({s.width * 0.32f, 0.12f, 0.05f}),
                     glm::translate(glm::mat4(1.0f), {0, s.noseHeight - 0.25f, halfLength + 0.0f}), grille);
    return out;
}

}  // namespace sw::render
