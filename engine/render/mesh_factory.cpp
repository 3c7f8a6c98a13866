/*
 * Builds meshes in code: plain solids, shapes turned about the X axis, road strips with kerbs, and
 * a lofted car body. A builder fills a fresh Mesh with rows of vertices, joins them by index and
 * hands the mesh back by shared pointer; nothing is kept between calls. Sphere and dome share one
 * ring builder, while the tyre and the turned parts of the rim go through lathe. Road and kerbs
 * use the same tangent and bank helpers, so their edges follow one line. Wheels have their axle
 * along X with the face toward +X, and the car's nose points to +Z. Corner order decides which way
 * a surface faces, so vertex layout and index order must change together.
 */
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

// Eases from 0 to 1 with no slope at either end, so pieces of a profile joined by it meet without
// a kink there. Input outside the range is clamped first; 0.25 gives 0.0625 × 2.5 ≈ 0.156.
float smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float lerpf(float a, float b, float t) {
    return a + (b - a) * t;
}

// The side pointing right of a direction along the ground (+X for +Z).
glm::vec3 rightOf(const glm::vec3& along) {
    // The cross product with straight up drops the climb of `along`, so the result is level even
    // on a hill.
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), along);
    const float len = glm::length(r);
    // A vertical or zero direction has no right side; +X is returned so that no division by zero
    // spreads NaNs into the vertices.
    return len > 1e-6f ? r / len : glm::vec3(1, 0, 0);
}

// No banks means a flat road, and a list shorter than the points repeats its last value. The empty
// test has to come first, because size() - 1 would wrap round on an empty list.
float bankAt(const std::vector<float>& banks, std::size_t i) {
    return banks.empty() ? 0.0f : banks[std::min(i, banks.size() - 1)];
}

// One metre to the right across a road banked by `bank`: the same place seen from above, lower
// on the right when the bank is positive.
glm::vec3 acrossBank(const glm::vec3& right, float bank) {
    // The sideways part stays one metre long and only the height changes, so a banked road keeps
    // its width as seen from above. A bank of 0.1 rad drops the right side by about 0.1003 m for
    // each metre across.
    return right + glm::vec3(0.0f, -std::tan(bank), 0.0f);
}

// Unit normal of the surface acrossBank lies in: their dot product is sin(bank) − cos(bank) ·
// tan(bank) = 0. It is of unit length only while `right` is level and of unit length, as rightOf
// returns it.
glm::vec3 bankNormal(const glm::vec3& right, float bank) {
    return glm::vec3(0.0f, std::cos(bank), 0.0f) + right * std::sin(bank);
}

// Level unit direction at each point, taken from the point before to the point after, so a corner
// gets the mean heading of its two sides. A closed line wraps round at the ends; an open one uses
// the single neighbour it has there.
std::vector<glm::vec3> tangents(const std::vector<glm::vec3>& p, bool closed) {
    const std::size_t n = p.size();
    std::vector<glm::vec3> t(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 prev = (i > 0) ? p[i - 1] : (closed ? p[n - 1] : p[i]);
        const glm::vec3 next = (i + 1 < n) ? p[i + 1] : (closed ? p[0] : p[i]);
        glm::vec3 d = next - prev;
        // Climb is removed before normalising, so a steep stretch still yields a unit vector along
        // the ground.
        d.y = 0.0f;
        const float len = glm::length(d);
        // Neighbours that coincide when seen from above give no heading; +Z stands in, for which
        // rightOf gives +X.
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
        // One column more than there are segments: the last lies on the first in space but has u =
        // 1 instead of 0. Sharing the first column would squeeze the whole texture backwards into
        // the last segment.
        for (int s = 0; s <= segments; ++s) {
            const float az = 2.0f * kPi * static_cast<float>(s) / segments;
            const glm::vec3 n(std::cos(e) * std::sin(az), std::sin(e), std::cos(e) * std::cos(az));
            mesh->addVertex({n * radius, n, {static_cast<float>(s) / segments, 0.5f - elevation / 180.0f}});
        }
    }
    // Vertices in a row, counting the doubled seam column; vertex s of ring r is at r * row + s.
    const int row = segments + 1;
    // The size is cast to int so that an empty list gives no bands; unsigned arithmetic is kept
    // out of the comparison.
    for (int r = 0; r + 1 < static_cast<int>(elevations.size()); ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint32_t>(r * row + s);
            const auto b = static_cast<std::uint32_t>(r * row + s + 1);
            const auto c = static_cast<std::uint32_t>((r + 1) * row + s + 1);
            const auto d = static_cast<std::uint32_t>((r + 1) * row + s);
            // Upper left, lower left, lower right, upper right seen from outside. This faces
            // outward only while the elevations fall from ring to ring; a rising list would turn
            // the surface inside out. At a pole the upper or lower two corners coincide and one of
            // the two triangles has no area.
            mesh->addQuad(a, d, c, b);
        }
    }
    return mesh;
}

// One spoke of a rim: a bar from the hub out to the barrel in the wheel's face (the YZ plane),
// bent when it sweeps and turned about its length when it has a pitch.
struct Spoke {
    float angle = 0.0f;          ///< radians round the axle of its hub end
    float spread = 0.0f;         ///< radians its outer end lies beside that, for a forked spoke
    float sweep = 0.0f;          ///< radians the outer end trails, growing along the bar
    float pitch = 0.0f;          ///< radians about its own length
    float r0 = 0.0f, r1 = 0.0f;  ///< m from the axle, hub end and outer end
    float x0 = 0.0f, x1 = 0.0f;  ///< m along the axle of the bar's middle, hub end and outer end
    float w0 = 0.0f, w1 = 0.0f;  ///< m wide, hub end and outer end
    float thickness = 0.0f;      ///< m
    int stations = 1;            ///< straight pieces along the bar
    float rMax = 1e9f;           ///< m from the axle no corner passes: the tip ends on the barrel
};

// Sets up a frame at each station along the bar, then runs four faces through those frames. The
// faces have vertices of their own, which keeps the long edges sharp. The two ends get no caps, so
// they have to be hidden inside other parts, as the rim does with its hub and barrel.
void addSpoke(Mesh& mesh, const Spoke& s, const glm::vec4& color) {
    auto centre = [&](float f) {
        const float rho = lerpf(s.r0, s.r1, f);
        // Spread grows evenly and sweep with the square of the way out. Half way along, the bar
        // has taken half its spread but only a quarter of its sweep, so it leaves the hub nearly
        // straight and curves toward the rim.
        const float a = s.angle + s.spread * f + s.sweep * f * f;
        return glm::vec3(lerpf(s.x0, s.x1, f), rho * std::cos(a), rho * std::sin(a));
    };
    // Each face runs along the bar with its normal n and its edges at ±side, chosen so that
    // along × side = n and the corners below wind outward.
    struct Frame {
        // Centre of the section, then its unit directions across the width (u) and through the
        // thickness (v), both at right angles to the bar.
        glm::vec3 c, u, v;
        float halfW;
    };
    std::vector<Frame> frames;
    // At least one piece, since the station spacing divides by this.
    const int n = std::max(1, s.stations);
    for (int i = 0; i <= n; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(n);
        const float df = 1.0f / static_cast<float>(n);
        // Direction of the bar from half a station before to half a station after, cut off at the
        // two ends. With four pieces the first frame looks from f = 0 to 0.125, the second from
        // 0.125 to 0.375.
        const glm::vec3 along =
            glm::normalize(centre(std::min(1.0f, f + df * 0.5f)) - centre(std::max(0.0f, f - df * 0.5f)));
        // For a bar pointing along +Y this gives u = +Z and v = +X, so without pitch the broad
        // side faces out of the wheel. A bar running along the axle has no such cross product and
        // takes +Z.
        glm::vec3 u = glm::cross(glm::vec3(1, 0, 0), along);
        u = glm::length(u) > 1e-6f ? glm::normalize(u) : glm::vec3(0, 0, 1);
        glm::vec3 v = glm::cross(along, u);
        // Turns u and v together about the bar by the pitch. v is rebuilt from the turned u, so
        // along × u = v still holds, and the winding of the four faces depends on that.
        const glm::vec3 up = u * std::cos(s.pitch) + v * std::sin(s.pitch);
        const glm::vec3 vp = glm::cross(along, up);
        frames.push_back({centre(f), up, vp, lerpf(s.w0, s.w1, f) * 0.5f});
    }
    const float halfT = s.thickness * 0.5f;
    // (normal along u or v, sign) for front, back and the two sides.
    for (int face = 0; face < 4; ++face) {
        // Start of this face's own run of vertices: two for each station, the −side edge at even
        // offsets and the +side edge at odd ones.
        const auto first = static_cast<std::uint32_t>(mesh.vertices().size());
        for (const Frame& fr : frames) {
            glm::vec3 normal, side;
            float out, across;
            // Front and back lie half a thickness out and are as wide as the bar; the two sides
            // swap those measures. The signs keep along × side = normal: for the third face, along
            // × (−v) = u.
            switch (face) {
                case 0:
                    normal = fr.v;
                    side = fr.u;
                    out = halfT;
                    across = fr.halfW;
                    break;
                case 1:
                    normal = -fr.v;
                    side = -fr.u;
                    out = halfT;
                    across = fr.halfW;
                    break;
                case 2:
                    normal = fr.u;
                    side = -fr.v;
                    out = fr.halfW;
                    across = halfT;
                    break;
                default:
                    normal = -fr.u;
                    side = fr.v;
                    out = fr.halfW;
                    across = halfT;
                    break;
            }
            const glm::vec3 base = fr.c + normal * out;
            for (const float toward : {-1.0f, 1.0f}) {
                glm::vec3 p = base + side * (across * toward);
                const float reach = std::hypot(p.y, p.z);
                // Pulls the corner straight toward the axle onto the limit and leaves x alone. A
                // flat end reaches farther at its corners than at its middle: a bar ending at 0.19
                // m with a half width of 0.06 m has corners at about 0.199 m.
                if (reach > s.rMax) {
                    p.y *= s.rMax / reach;
                    p.z *= s.rMax / reach;
                }
                mesh.addVertex({p, normal, {toward * 0.5f + 0.5f, 0}, color});
            }
        }
        for (int i = 0; i < n; ++i) {
            const auto a = first + static_cast<std::uint32_t>(2 * i);
            // Goes along the bar first and then across it, which makes the triangles face the way
            // of the normal set above.
            mesh.addQuad(a, a + 2, a + 3, a + 1);
        }
    }
}

// Where a ray from p along d first leaves the ring sector r0 … r1, a0 … a1 round the origin (in
// the plane), p inside it. The sector is star-shaped seen from p, so the nearest crossing is it.
float sectorExit(glm::vec2 p, glm::vec2 d, float r0, float r1, float a0, float a1) {
    // Stays at this huge value when no edge is hit, so the caller relies on p lying inside the
    // sector. d must be of unit length, because the circle equation below leaves out its squared
    // length.
    float best = 1e9f;
    auto circle = [&](float radius, bool outer) {
        const float b = glm::dot(p, d);
        const float disc = b * b - (glm::dot(p, p) - radius * radius);
        if (disc < 0.0f)
            return;
        const float root = std::sqrt(disc);
        // p is inside the outer circle, so the far root is the way out through it. It is outside
        // the inner circle, so the near root is where the ray first meets that.
        const float t = outer ? -b + root : -b - root;
        // A root that is not positive lies behind the ray, as for the inner circle when the ray
        // points away from it.
        if (t > 1e-6f)
            best = std::min(best, t);
    };
    circle(r1, true);
    circle(r0, false);
    for (const float a : {a0, a1}) {
        const glm::vec2 e(std::cos(a), std::sin(a));
        // Cross product of the edge's direction and the ray's. Near zero they are parallel, and
        // the division below would blow up.
        const float across = e.x * d.y - e.y * d.x;
        if (std::abs(across) < 1e-6f)
            continue;
        const float t = -(e.x * p.y - e.y * p.x) / across;
        const glm::vec2 q = p + d * t;
        const float along = glm::dot(q, e);
        // The edge is treated as an endless line through the origin, so a hit counts only between
        // the two radii; this also drops hits on the far side of the origin, where `along` is
        // negative. The small margin keeps rays aimed exactly at a corner from slipping past.
        if (t > 1e-6f && along >= r0 - 1e-4f && along <= r1 + 1e-4f)
            best = std::min(best, t);
    }
    return best;
}

// A flat disc facing +X at `x` between radii r0 and r1, with `holes` round holes half way out and
// their walls `thickness` deep. Each hole owns its sector of the ring: a strip joins the hole's
// edge to the sector's, sampled at the same angles round the hole (its corners among them, so no
// notch is left where sectors meet).
void holedDisc(Mesh& mesh, float x, float thickness, float r0, float r1, int holes, float holeR,
               const glm::vec4& face, const glm::vec4& wall) {
    // Half the angle of one sector. The count divides here, so it must be at least 1; the rim
    // comes here only when it has holes.
    const float half = kPi / static_cast<float>(holes);
    const float rc = (r0 + r1) * 0.5f;
    // The hole stays within 45 % of the ring's width and 90 % of the distance to the sector's
    // straight edges. Between radii 0.05 and 0.25 m with 12 holes the limits are 0.09 and 0.15 ×
    // sin 15° × 0.9 ≈ 0.035 m, so the second one decides.
    holeR = std::min(holeR, std::min((r1 - r0) * 0.45f, rc * std::sin(half) * 0.9f));
    constexpr int kRound = 16;
    for (int k = 0; k < holes; ++k) {
        const float ak = 2.0f * half * static_cast<float>(k);
        const float a0 = ak - half, a1 = ak + half;
        const glm::vec2 p = rc * glm::vec2(std::cos(ak), std::sin(ak));
        // Angles from the hole's own direction, alike on both sides of it: a sector's two radial
        // edges then get the same points as its neighbours' (mirror images), with no cracks between.
        std::vector<float> phis;
        for (int i = 0; i < kRound; ++i)
            phis.push_back(-kPi + 2.0f * kPi * static_cast<float>(i) / kRound);
        for (const float radius : {r0, r1}) {
            // The sector's corner as seen from the hole's middle, worked out for a hole lying on
            // the first axis; the turn by `ak` comes later.
            const glm::vec2 corner = radius * glm::vec2(std::cos(half), std::sin(half)) - glm::vec2(rc, 0.0f);
            const float phi = std::atan2(corner.y, corner.x);
            phis.push_back(phi);
            phis.push_back(-phi);
        }
        // The corner angles were added after the 16 even ones, and the strip below joins
        // neighbours in the list, so they have to be in order round the hole. The turn by a
        // constant afterwards keeps that order.
        std::sort(phis.begin(), phis.end());
        for (float& phi : phis)
            phi += ak;
        const auto first = static_cast<std::uint32_t>(mesh.vertices().size());
        for (const float phi : phis) {
            const glm::vec2 d(std::cos(phi), std::sin(phi));
            const glm::vec2 in = p + d * holeR;
            // The ray starts at the hole's middle, not at its edge, so the length returned is
            // measured from p like holeR. Vertices alternate: even offsets on the hole's edge, odd
            // ones on the sector's.
            const glm::vec2 out = p + d * sectorExit(p, d, r0, r1, a0, a1);
            mesh.addVertex({{x, in.x, in.y}, {1, 0, 0}, {0, 0}, face});
            mesh.addVertex({{x, out.x, out.y}, {1, 0, 0}, {1, 0}, face});
        }
        const auto count = static_cast<std::uint32_t>(phis.size());
        for (std::uint32_t i = 0; i < count; ++i) {
            // Wraps to the first pair to close the strip round the hole.
            const std::uint32_t j = (i + 1) % count;
            mesh.addQuad(first + 2 * i, first + 2 * i + 1, first + 2 * j + 1, first + 2 * j);
        }
        // The hole's wall, facing its middle.
        const auto wallFirst = static_cast<std::uint32_t>(mesh.vertices().size());
        for (int i = 0; i < kRound; ++i) {
            const float phi = 2.0f * kPi * static_cast<float>(i) / kRound;
            const glm::vec2 d(std::cos(phi), std::sin(phi));
            const glm::vec2 e = p + d * holeR;
            // Points from the wall toward the hole's middle, so the wall is lit as the inside of a
            // tube.
            const glm::vec3 n(0.0f, -d.x, -d.y);
            mesh.addVertex({{x, e.x, e.y}, n, {0, 0}, wall});
            mesh.addVertex({{x - thickness, e.x, e.y}, n, {1, 0}, wall});
        }
        for (std::uint32_t i = 0; i < kRound; ++i) {
            const std::uint32_t j = (i + 1) % kRound;
            // The order is the reverse of a solid cylinder's, so the visible side is the one
            // toward the hole's middle.
            mesh.addQuad(wallFirst + 2 * i, wallFirst + 2 * j, wallFirst + 2 * j + 1, wallFirst + 2 * i + 1);
        }
    }
}

}  // namespace

// Centred on the origin, with four vertices for each face, 24 in all, since corners shared between
// faces could hold only one normal.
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
        // u has a single non-zero part, half an edge long, so this is the full edge. Texture
        // coordinates are therefore in the units of `size`: a 2 m edge runs 0 to 2, and the
        // pattern keeps its scale on boxes of different shape.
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

// Lies along X, centred on the origin. Each segment brings its own ten vertices, four for the side
// and three for each end, and shares none; the side still looks round because its normals are
// radial and agree where segments meet.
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
        // Round the axle first and then toward +X, which faces away from the axle.
        mesh->addQuad(a, b, c, d);
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 n(side, 0, 0);
            const auto centre = mesh->addVertex({glm::vec3(side * w, 0, 0), n, {0.5f, 0.5f}});
            const auto p0 = mesh->addVertex(
                {glm::vec3(side * w, 0, 0) + n0 * radius, n, {0.5f + 0.5f * n0.y, 0.5f + 0.5f * n0.z}});
            const auto p1 = mesh->addVertex(
                {glm::vec3(side * w, 0, 0) + n1 * radius, n, {0.5f + 0.5f * n1.y, 0.5f + 0.5f * n1.z}});
            // Seen from outside, the two ends run round in opposite directions, so the −X end
            // swaps its last two corners.
            if (side > 0) {
                mesh->addTriangle(centre, p0, p1);
            } else {
                mesh->addTriangle(centre, p1, p0);
            }
        }
    }
    return mesh;
}

// Stands on y = 0 with its axis along +Y. Equal radii give a plain column, and a top radius of
// zero a pointed cone.
std::shared_ptr<Mesh> MeshFactory::cone(float bottomRadius, float topRadius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>("cone");
    // How far the side's normal tilts upward for each unit outward. Radii 1 and 0 over a height of
    // 1 give a slope of 1, a normal 45° up; equal radii give a level one. The lower limit on the
    // height avoids dividing by zero.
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
        // With a top radius of zero b and c coincide, so the quad's second triangle has no area
        // and the first alone forms the side.
        mesh->addQuad(a, d, c, b);
        const auto cb = mesh->addVertex({glm::vec3(0), {0, -1, 0}});
        const auto b0 = mesh->addVertex({d0 * bottomRadius, {0, -1, 0}});
        const auto b1 = mesh->addVertex({d1 * bottomRadius, {0, -1, 0}});
        mesh->addTriangle(cb, b1, b0);
        // A pointed cone has no top to close.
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
    // The elevation step divides by `rings`, so zero or less becomes one.
    rings = std::max(rings, 1);
    std::vector<float> elevations;
    // One elevation more than there are bands, from pole to pole: four rings give 90, 45, 0, −45
    // and −90 degrees.
    for (int r = 0; r <= rings; ++r)
        elevations.push_back(90.0f - 180.0f * static_cast<float>(r) / static_cast<float>(rings));
    return ringBands("sphere", radius, elevations, segments);
}

// The caller's elevations, in degrees from the top down, set where the rings lie and so how fine
// the surface is in different places. The surface stays open at the first and last ring unless
// these are poles.
std::shared_ptr<Mesh> MeshFactory::dome(float radius, std::span<const float> elevations, int segments) {
    return ringBands("dome", radius, elevations, segments);
}

std::shared_ptr<Mesh> MeshFactory::plane(float sizeX, float sizeZ, float tile) {
    auto mesh = std::make_shared<Mesh>("plane");
    // A grid of cells no longer than 10 m (at most 32 a side), so what is lit and fogged per
    // corner stays smooth without many triangles to set up.
    const int nx = std::clamp(static_cast<int>(std::ceil(sizeX / 10.0f)), 1, 32);
    // A 95 m side gets 10 cells of 9.5 m. The upper limit takes over beyond 320 m: 1000 m is cut
    // into 32 cells of 31.25 m.
    const int nz = std::clamp(static_cast<int>(std::ceil(sizeZ / 10.0f)), 1, 32);
    const glm::vec3 up(0, 1, 0);
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) {
            const float x = sizeX * (static_cast<float>(i) / nx - 0.5f);
            const float z = sizeZ * (static_cast<float>(j) / nz - 0.5f);
            // Texture coordinates come from the distance to the −X −Z corner and not from the cell
            // number, so the pattern repeats every `tile` metres however finely the plane is cut.
            // `tile` must not be zero.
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

// Turns a profile about the X axis; a point's x is the place along the axle and its y the radius.
// The direction of the profile decides the facing: growing x faces away from the axle, falling x
// toward it, and a falling radius at constant x faces +X. Repeating a point makes an edge sharp,
// since the two rows share no vertices and the quads between them have no area.
std::shared_ptr<Mesh> MeshFactory::lathe(const std::vector<glm::vec2>& profile, int segments) {
    auto mesh = std::make_shared<Mesh>("lathe");
    const int rows = static_cast<int>(profile.size());
    for (int k = 0; k < rows; ++k) {
        for (int j = 0; j < segments; ++j) {
            const float a = 2.0f * kPi * static_cast<float>(j) / segments;
            const glm::vec2 p = profile[static_cast<std::size_t>(k)];
            // The normal is only a placeholder; computeNormals below replaces it once the
            // triangles exist.
            mesh->addVertex({{p.x, p.y * std::cos(a), p.y * std::sin(a)},
                             {1, 0, 0},
                             {static_cast<float>(k), static_cast<float>(j)}});
        }
    }
    for (int k = 0; k + 1 < rows; ++k) {
        for (int j = 0; j < segments; ++j) {
            // The last column joins back to column 0 rather than to a copy of it, so the smooth
            // normals run on across the seam.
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
    // The profile stops at this radius on both sides and is not joined between them, so the tyre
    // is open toward the axle, where the rim belongs.
    const float inner = radius * 0.62f;
    // No more than half the width, so the two shoulders can at most meet and the flat tread never
    // gets a negative length. For a radius of 0.33 m and a width of 0.22 m it is min(0.11, 0.059)
    // ≈ 0.059 m.
    const float shoulder = std::min(w, radius * 0.18f);
    std::vector<glm::vec2> profile = {{-w * 0.92f, inner}, {-w, radius - shoulder}};
    // Three points at 22.5, 45 and 67.5 degrees of a quarter circle; its two ends are the points
    // pushed before and after the loop.
    for (int i = 1; i < 4; ++i) {  // rounded shoulders
        const float a = 0.5f * kPi * static_cast<float>(i) / 4.0f;
        profile.push_back({-w + shoulder * (1.0f - std::cos(a)), radius - shoulder + shoulder * std::sin(a)});
    }
    profile.push_back({-w + shoulder, radius});
    profile.push_back({w - shoulder, radius});
    // The same quarter circle run from the tread down to the side wall, so sine and cosine change
    // places to keep the profile in order.
    for (int i = 1; i < 4; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / 4.0f;
        profile.push_back({w - shoulder + shoulder * std::sin(a), radius - shoulder * (1.0f - std::cos(a))});
    }
    profile.push_back({w, radius - shoulder});
    profile.push_back({w * 0.92f, inner});
    auto mesh = lathe(profile, segments);
    return mesh;
}

// Assembles a wheel from separate pieces in one mesh: barrel, brake disc, a face of either holes
// or spokes, centre cap and nuts. Design values are limited as they are read, so extreme input
// gives an extreme but finite shape. Lengths derive from the tyre's radius and width, which lets
// one design fit different sizes.
std::shared_ptr<Mesh> MeshFactory::rim(float tyreRadius, float width, const RimDesign& design, int segments) {
    auto mesh = std::make_shared<Mesh>("rim");
    // A little more than the 0.62 of the radius where the tyre's inner edge lies, so for the same
    // tyre radius the two overlap.
    const float r = tyreRadius * 0.64f;
    const float w = width * 0.5f;
    const float lipX = w * 0.9f;  // the lip's front face
    const float inner = r * (1.0f - std::clamp(design.lip, 0.02f, 0.4f));
    // Depth of the face behind the lip, as a share of the full width: a dish of 0.3 on a 0.2 m
    // wheel sets it back by 0.06 m.
    const float faceX = lipX - std::clamp(design.dish, 0.0f, 0.7f) * width;
    const float thick = r * std::clamp(design.thickness, 0.02f, 0.4f);
    // Back of the spokes at their outer ends. With `concave` above zero they end deeper in the
    // wheel than they start at the hub.
    const float backX = faceX - thick - std::clamp(design.concave, 0.0f, 0.5f) * width;
    const float hubR = r * std::clamp(design.hubSize, 0.1f, 0.5f);
    const glm::vec4 bright(1.0f), seat(0.55f, 0.55f, 0.55f, 1.0f), cap(0.9f, 0.9f, 0.9f, 1.0f);
    const glm::vec4 nut(0.7f, 0.7f, 0.7f, 1.0f), shade(0.45f, 0.45f, 0.45f, 1.0f),
        brake(0.14f, 0.14f, 0.15f, 1.0f);

    // The barrel: the seat the tyre sits on, then the lip's flat ring and the wall inside it down to
    // the face. A profile point given twice starts a new ring of vertices, so the edge stays sharp.
    mesh->append(
        *lathe({{-w * 0.8f, r * 0.9f}, {-w * 0.8f, r}, {w * 0.7f, r}, {w * 0.85f, r * 1.04f}}, segments),
        glm::mat4(1.0f), seat);
    // The profile goes forward to the lip, inward across it, then back into the wheel. x falls on
    // that last stretch, so the wall faces the axle, and it reaches as far back as the spokes'
    // outer ends.
    mesh->append(*lathe({{w * 0.85f, r * 1.04f},
                         {lipX, r * 1.02f},
                         {lipX, r * 1.02f},
                         {lipX, inner},
                         {lipX, inner},
                         {std::min(backX, faceX - thick), inner}},
                        segments),
                 glm::mat4(1.0f), bright);

    // A dark brake disc behind the face, so the gaps between spokes read as gaps.
    {
        // A deep dish or concave face would carry the disc out through the rear of the barrel,
        // which starts at −0.8 w; it is held at −0.7 w.
        const float x = std::max(-w * 0.7f, backX - w * 0.2f);
        const auto centre = mesh->addVertex({{x, 0, 0}, {1, 0, 0}, {0.5f, 0.5f}, brake});
        const auto first = static_cast<std::uint32_t>(mesh->vertices().size());
        for (int i = 0; i < segments; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            mesh->addVertex({{x, inner * std::cos(a), inner * std::sin(a)}, {1, 0, 0}, {0.5f, 0.5f}, brake});
        }
        for (int i = 0; i < segments; ++i) {
            mesh->addTriangle(centre, first + static_cast<std::uint32_t>(i),
                              first + static_cast<std::uint32_t>((i + 1) % segments));
        }
    }

    // Holes win over spokes: when there are any, the spoke settings are not used. The disc starts
    // at 0.9 of the hub's radius, beneath the edge of the cap.
    if (design.holes > 0) {
        holedDisc(*mesh, faceX, thick, hubR * 0.9f, inner, std::min(design.holes, 12),
                  r * std::clamp(design.holeSize, 0.05f, 0.3f), bright, shade);
    } else {
        // Spokes from inside the hub to inside the barrel, each a bar of four faces.
        const int spokes = std::clamp(design.spokes, 0, 24);
        const int forks = std::clamp(design.split, 1, 2);
        const float pitch = glm::radians(std::clamp(design.pitch, -80.0f, 80.0f));
        const float sweep = glm::radians(std::clamp(design.sweep, -90.0f, 90.0f));
        const float spread = glm::radians(std::clamp(design.splitAngle, 0.0f, 60.0f));
        Spoke bar;
        // Starts within the hub cap, which covers the bar's open inner end.
        bar.r0 = hubR * 0.8f;
        bar.w1 = r * std::clamp(design.rimWidth, 0.02f, 1.0f);
        // Half way between the barrel's inner wall and its seat, so the open outer end is buried
        // in the lip's depth.
        bar.r1 = (inner + r) * 0.5f;
        // Just under the seat's radius, so the corners of a wide spoke do not come out through the
        // barrel.
        bar.rMax = r * 0.99f;
        bar.x0 = faceX - thick * 0.5f;
        bar.x1 = backX + thick * 0.5f;
        // The two arms of a forked spoke share the hub width, so together they start as wide as a
        // single one would.
        bar.w0 = r * std::clamp(design.hubWidth, 0.02f, 1.0f) / static_cast<float>(forks);
        bar.thickness = thick;
        bar.pitch = pitch;
        // Bent spokes get as many pieces as their bend needs: a mesh of thin ones bends little.
        bar.stations = std::abs(sweep) > glm::radians(35.0f) ? 4 : sweep != 0.0f ? 2 : 1;
        // A crossed design lays a second set over the same hub angles with the opposite sweep;
        // with no sweep it would simply repeat the first set farther back.
        for (int layer = 0; layer < (design.crossed ? 2 : 1); ++layer) {
            Spoke s = bar;
            s.sweep = layer == 0 ? sweep : -sweep;
            // The second layer lies just behind the first, so the two cross without fighting.
            s.x0 -= thick * 0.7f * static_cast<float>(layer);
            s.x1 -= thick * 0.7f * static_cast<float>(layer);
            for (int i = 0; i < spokes; ++i) {
                const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(spokes);
                for (int f = 0; f < forks; ++f) {
                    s.angle = a;
                    // Arms go half the split angle to either side, so 20° puts their ends at −10°
                    // and +10° and the pair stays centred on the spoke's angle.
                    s.spread = forks == 1 ? 0.0f : (f == 0 ? -0.5f : 0.5f) * spread;
                    addSpoke(*mesh, s, bright);
                }
            }
        }
    }

    // The centre cap, domed toward +X, and the wheel nuts round it.
    const float capX = faceX + thick * 0.25f;
    // The first stretch is the hub's outer wall, and the repeated point keeps its front edge
    // sharp. The profile ends at radius zero, which closes the cap.
    mesh->append(*lathe({{faceX - thick, hubR},
                         {capX, hubR},
                         {capX, hubR},
                         {capX + thick * 0.4f, hubR * 0.55f},
                         {capX + thick * 0.5f, 0.0f}},
                        16),
                 glm::mat4(1.0f), cap);
    const int lugs = std::clamp(design.lugs, 0, 10);
    const float nutR = hubR * 0.14f;
    for (int i = 0; i < lugs; ++i) {
        // The half step turns the nuts off the angles of the spokes when there are as many of
        // each: five nuts start at 36° and not at 0.
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(lugs);
        const glm::mat4 at =
            glm::translate(glm::mat4(1.0f), {0.0f, hubR * 0.62f * std::cos(a), hubR * 0.62f * std::sin(a)});
        // Six segments make a hexagon. At the nut's middle, 0.62 of the hub's radius, the cap has
        // risen to about capX + 0.34 thick, so the nut's edge at 0.45 stands out by roughly 0.11
        // thick while its foot is sunk in the cap.
        mesh->append(*lathe({{capX - thick * 0.2f, nutR},
                             {capX + thick * 0.45f, nutR},
                             {capX + thick * 0.45f, nutR},
                             {capX + thick * 0.5f, 0.0f}},
                            6),
                     at, nut);
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::roadStrip(const std::vector<glm::vec3>& points,
                                             const std::vector<float>& widths, bool closed,
                                             const std::vector<float>& banks, int columns) {
    auto mesh = std::make_shared<Mesh>("road");
    const std::size_t n = points.size();
    // One point has no direction to run along, so the mesh comes back empty rather than null.
    if (n < 2)
        return mesh;
    columns = std::max(columns, 1);
    const auto t = tangents(points, closed);
    // A closed road repeats its first point as a last row, as only a separate vertex can carry the
    // full length as its texture coordinate. Sharing row 0 would run the texture backwards to zero
    // over the last stretch.
    const std::size_t count = closed ? n + 1 : n;
    std::vector<float> along(count, 0.0f);
    // Distance along the road up to each row, climbs included, used as v so the texture does not
    // stretch where points lie far apart.
    for (std::size_t k = 1; k < count; ++k)
        along[k] = along[k - 1] + glm::length(points[k % n] - points[(k - 1) % n]);
    // Adds one row from left to right at row k and returns its first index. k can be n on a closed
    // road: the wrapped i picks the point, while k itself picks the distance.
    auto addRow = [&](std::size_t k, int across) {
        const std::size_t i = k % n;
        // An empty list means 8 m throughout, and a short one repeats its last width.
        const float width = widths.empty() ? 8.0f : widths[std::min(i, widths.size() - 1)];
        const float bank = bankAt(banks, i);
        const glm::vec3 right = rightOf(t[i]);
        const glm::vec3 side = acrossBank(right, bank) * (width * 0.5f);
        const glm::vec3 normal = bankNormal(right, bank);
        const auto first = static_cast<std::uint32_t>(mesh->vertices().size());
        for (int c = 0; c <= across; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(across);
            mesh->addVertex({points[i] + side * (2.0f * u - 1.0f), normal, {u, along[k]}});
        }
        return first;
    };
    // Only where it leans is a stretch cut in strips; it leans no more where it meets an uncut
    // one (the bank is nought there), so the two meet along one straight edge.
    std::uint32_t previous = addRow(0, 1);
    int previousAcross = 1;
    for (std::size_t k = 0; k + 1 < count; ++k) {
        // Ends that lean by different amounts make a twisted quad, which two triangles can only
        // follow with a fold along the diagonal; narrower strips make that fold smaller. A lean at
        // either end is enough to cut the stretch.
        const bool leans = bankAt(banks, k % n) != 0.0f || bankAt(banks, (k + 1) % n) != 0.0f;
        const int across = leans ? columns : 1;
        // The last row is used again while the number of strips stays the same. When it changes, a
        // second row with the new spacing is laid at the same point; with four columns a row has
        // five vertices instead of two.
        const std::uint32_t from = across == previousAcross ? previous : addRow(k, across);
        const std::uint32_t to = addRow(k + 1, across);
        // Forward first and then to the right, which faces up.
        for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(across); ++c)
            mesh->addQuad(from + c, to + c, to + c + 1, from + c + 1);
        previous = to;
        previousAcross = across;
    }
    return mesh;
}

// Lays a narrow strip along the outside of each road edge. Points, widths and banks must be the
// ones given to roadStrip for the two to line up.
std::shared_ptr<Mesh> MeshFactory::kerbs(const std::vector<glm::vec3>& points,
                                         const std::vector<float>& widths, bool closed, float kerbWidth,
                                         float stripeLength, const std::vector<float>& banks) {
    auto mesh = std::make_shared<Mesh>("kerbs");
    const std::size_t n = points.size();
    if (n < 2)
        return mesh;
    const auto t = tangents(points, closed);
    const glm::vec4 red(0.85f, 0.1f, 0.1f, 1), white(0.95f, 0.95f, 0.95f, 1);
    // A closed line has one stretch more, from the last point back to the first.
    const std::size_t segments = closed ? n : n - 1;
    float along = 0.0f;
    for (std::size_t k = 0; k < segments; ++k) {
        const std::size_t i = k, j = (k + 1) % n;
        const float len = glm::length(points[j] - points[i]);
        // The colour is chosen from the distance at the start of the stretch and holds for all of
        // it, so stripes change only at points. With points 1 m apart and stripes of 2 m the
        // stretches go red, red, white, white. `stripeLength` must not be zero.
        const glm::vec4 color = static_cast<int>(along / stripeLength) % 2 == 0 ? red : white;
        along += len;
        const glm::vec3 ni = bankNormal(rightOf(t[i]), bankAt(banks, i));
        const glm::vec3 nj = bankNormal(rightOf(t[j]), bankAt(banks, j));
        for (float s : {-1.0f, 1.0f}) {
            const float wi = widths.empty() ? 8.0f : widths[std::min(i, widths.size() - 1)];
            const float wj = widths.empty() ? 8.0f : widths[std::min(j, widths.size() - 1)];
            // The slope across the road carries on through the kerb, so its inner edge meets a
            // banked road along the whole length.
            const glm::vec3 si = acrossBank(rightOf(t[i]), bankAt(banks, i)) * s;
            const glm::vec3 sj = acrossBank(rightOf(t[j]), bankAt(banks, j)) * s;
            // Just above the road, along its own tilt.
            const glm::vec3 li = ni * 0.03f, lj = nj * 0.03f;
            // a lies at the road's edge and b beyond it by the kerb's width; i is the near end of
            // the stretch and j the far end.
            const glm::vec3 ai = points[i] + si * (wi * 0.5f) + li,
                            bi = points[i] + si * (wi * 0.5f + kerbWidth) + li;
            const glm::vec3 aj = points[j] + sj * (wj * 0.5f) + lj,
                            bj = points[j] + sj * (wj * 0.5f + kerbWidth) + lj;
            // Four fresh vertices for each piece, because colour belongs to the vertex and a
            // shared one would blend red into white.
            const auto v0 = mesh->addVertex({ai, ni, {0, 0}, color});
            const auto v1 = mesh->addVertex({aj, nj, {0, 1}, color});
            const auto v2 = mesh->addVertex({bj, nj, {1, 1}, color});
            const auto v3 = mesh->addVertex({bi, ni, {1, 0}, color});
            // On the left, outward is the other way, so the corners are taken in reverse order to
            // keep the piece facing up.
            if (s > 0) {
                mesh->addQuad(v0, v1, v2, v3);
            } else {
                mesh->addQuad(v0, v3, v2, v1);
            }
        }
    }
    return mesh;
}

// Lofts 48 cross-sections of 32 points from nose to tail. The body takes every cell of that grid,
// the glass only the window cells, moved slightly outward; lamps and grille are separate boxes.
// Places along the car are given as a fraction f, 0 at the nose and 1 at the tail.
MeshFactory::CarBody MeshFactory::carBody(const CarBodyShape& s) {
    constexpr int kStations = 48;
    constexpr int kRing = 32;
    const float halfLength = s.length * 0.5f;

    // Height of the car's upper outline at f. Each piece starts at the height where the one before
    // ended, so changing an end value means changing the next start as well. The marks should rise
    // from nose to tail, and rearWindowEnd must stay below 1, as the last piece divides by what is
    // left.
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
    // Lower outline at z: the ground clearance, raised over each axle by a slightly flattened
    // arch. With a wheel radius of 0.33 m the arch reaches 0.396 m either way and peaks at 0.33 +
    // 0.396 × 0.92 ≈ 0.69 m.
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
    // Plan view: the nose narrows to 86 % of the width and the tail to 90 %, easing into the
    // straight sides.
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
        // An arch may rise above a low bonnet; the section keeps a height of at least 0.1 m so
        // that it cannot collapse or turn upside down.
        const float y1 = top(f), y0 = std::min(bottom(z), y1 - 0.1f);
        const float yc = (y0 + y1) * 0.5f, b = (y1 - y0) * 0.5f;
        const float hw = halfWidth(f);
        for (int k = 0; k < kRing; ++k) {
            const float a = 2.0f * kPi * static_cast<float>(k) / kRing;
            const float c = std::cos(a), sn = std::sin(a);
            // A superellipse (exponent 4): boxy with rounded corners.
            const float px = std::copysign(std::pow(std::abs(c), 0.5f), c);
            // The square roots of cosine and sine have fourth powers that add up to 1. At 45° both
            // are about 0.84, where a circle has 0.71, which pushes the corners out; copysign puts
            // back the sign that the root cannot take.
            const float py = std::copysign(std::pow(std::abs(sn), 0.5f), sn);
            const float y = yc + b * py;
            // 0 at the belt line and below, 1 at the roof. The smallest divisor of 0.05 covers a
            // roof no higher than the belt.
            const float above =
                std::clamp((y - s.beltHeight) / std::max(0.05f, s.roofHeight - s.beltHeight), 0.0f, 1.0f);
            // Above the belt the sides lean in toward `tumblehome`: at 0.8, a point half way up to
            // the roof keeps 0.9 of its width.
            const float narrow = lerpf(1.0f, s.tumblehome, above);
            grid[static_cast<std::size_t>(st * kRing + k)] = {hw * narrow * px, y, z};
        }
    }

    // Makes one shell from the shared grid: normals first, then the offset, then the cells that
    // `keepCell` accepts.
    auto build = [&](const char* name, float offset, auto&& keepCell) {
        auto mesh = std::make_shared<Mesh>(name);
        // The whole surface is built once just for its normals. Taking them from the kept cells
        // alone would bend them at the rims of the windows, and glass and body would no longer
        // match.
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
        // Vertices were copied in grid order and none was left out, so a cell's indices are the
        // same whether or not its neighbours are kept.
        for (int st = 0; st + 1 < kStations; ++st) {
            for (int k = 0; k < kRing; ++k) {
                const int k1 = (k + 1) % kRing;
                // Middle of the cell, taken from two opposite corners on the unshifted grid, so
                // the offset has no part in the choice.
                const glm::vec3 centre = (grid[static_cast<std::size_t>(st * kRing + k)] +
                                          grid[static_cast<std::size_t>((st + 1) * kRing + k1)]) *
                                         0.5f;
                const float f =
                    (fraction[static_cast<std::size_t>(st)] + fraction[static_cast<std::size_t>(st + 1)]) *
                    0.5f;
                // The predicate gets the outline's height at this place as well, to tell how near
                // the cell is to the top.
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

    // A cell is glass when it lies between windscreen and rear window, above the belt line, and is
    // neither roof panel nor pillar. The small margins leave a painted frame.
    auto isGlass = [&](float f, const glm::vec3& c, float roof) {
        if (f < s.windshieldStart + 0.01f || f > s.rearWindowEnd - 0.01f)
            return false;
        if (c.y < s.beltHeight + 0.04f)
            return false;
        // Only between the roof marks is the top kept painted; in front of and behind them the
        // sloping top is the windscreen and the rear window.
        const bool roofZone = f > s.roofStart + 0.01f && f < s.roofEnd - 0.01f;
        if (roofZone && c.y > roof - 0.06f)
            return false;  // the roof panel stays painted
        const float pillars[3] = {s.roofStart, (s.roofStart + s.roofEnd) * 0.5f, s.roofEnd};
        for (float p : pillars) {
            // Only the flanks have pillars, hence the test on x. Cell middles are 1/47 ≈ 0.021
            // apart and the band is 0.024 wide, so a pillar takes in at least one column of cells.
            if (std::abs(f - p) < 0.012f && std::abs(c.x) > s.width * 0.25f)
                return false;
        }
        return true;
    };

    CarBody out;
    out.body = build("car body", 0.0f, [](float, const glm::vec3&, float) { return true; });
    // The body is complete beneath the windows; 12 mm of distance keeps the glass from lying in
    // the same plane as the paint.
    out.glass = build("car glass", 0.012f, isGlass);

    // Caps at the nose and tail close the loft.
    for (int end = 0; end < 2; ++end) {
        // The caps get vertices of their own with a flat normal. They are added after the shell's
        // normals were computed, so the edges at nose and tail stay sharp.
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
            // The ring runs the same way round at both ends while the outward direction flips, so
            // the order of corners is picked by comparing each triangle with the cap's normal.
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
        // Boxes are centred on their position: 0.06 m deep and set 0.01 m back, the lamp stands
        // 0.02 m out of the nose and the rest is sunk in the body.
        out.trim->append(
            *box({0.34f, 0.1f, 0.06f}),
            glm::translate(glm::mat4(1.0f), {side * s.width * 0.3f, s.noseHeight - 0.1f, halfLength - 0.01f}),
            lamp);
        // The tail lamps mirror this at the rear, sinking in by the same amount with the sign of z
        // turned.
        out.trim->append(*box({0.36f, 0.09f, 0.06f}),
                         glm::translate(glm::mat4(1.0f),
                                        {side * s.width * 0.3f, s.tailHeight - 0.12f, -halfLength + 0.01f}),
                         tail);
    }
    // Centred on the nose plane, so half of its 0.05 m depth stands out; it sits 0.15 m below the
    // middle of the lamps.
    out.trim->append(*box({s.width * 0.32f, 0.12f, 0.05f}),
                     glm::translate(glm::mat4(1.0f), {0, s.noseHeight - 0.25f, halfLength + 0.0f}), grille);
    return out;
}

}  // namespace sw::render
