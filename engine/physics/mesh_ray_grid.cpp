#include "engine/physics/mesh_ray_grid.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

namespace sw::physics_detail {
namespace {

/// Cells a ray may cross before the tree walk is the cheaper way.
constexpr int kMaxCells = 9;
/// Cells in the whole grid at most (the cell grows instead).
constexpr double kMaxGridCells = 1 << 20;
/// m added round each triangle's bounds: the hit test accepts points a hair outside its edges.
constexpr float kSlack = 0.01f;
/// Seen from above, a triangle whose area is below this share of its longest edge squared is
/// taken as edge-on.
constexpr float kMinFlatness = 1e-3f;
/// Cells a gathered box may cover (a wheel's box over a road covers a few).
constexpr int kMaxGatherCells = 64;
/// m a gathered box keeps beyond what a ray inside it could need: far more than rounding.
constexpr float kGuard = 0.01f;

}  // namespace

btVector3 MeshRayGrid::corner(int triangle, int j) const {
    const auto* index = reinterpret_cast<const unsigned int*>(indices_ + triangle * indexStride_);
    const auto* v = reinterpret_cast<const float*>(vertices_ + index[j] * vertexStride_);
    const btVector3& s = mesh_->getScaling();
    return {v[0] * s.getX(), v[1] * s.getY(), v[2] * s.getZ()};
}

MeshRayGrid::Outline MeshRayGrid::outline(int triangle) const {
    Outline o{};
    const btVector3 p[3] = {corner(triangle, 0), corner(triangle, 1), corner(triangle, 2)};
    // Twice the area seen from above, signed by which way round the corners go.
    const float twice =
        (p[1].x() - p[0].x()) * (p[2].z() - p[0].z()) - (p[1].z() - p[0].z()) * (p[2].x() - p[0].x());
    float longest = 0.0f;
    float length[3];
    for (int j = 0; j < 3; ++j) {
        const btVector3& q = p[(j + 1) % 3];
        length[j] = std::hypot(q.x() - p[j].x(), q.z() - p[j].z());
        longest = std::max(longest, length[j]);
    }
    // Nearly edge-on from above: which way is in is not to be trusted, so nothing is turned away.
    if (!(std::abs(twice) > kMinFlatness * longest * longest))
        return o;
    // The hit test lets a point be outside an edge by a ten-thousandth of the triangle's height
    // over that edge; on a big triangle that is more than the slack.
    const float area = (p[1] - p[0]).cross(p[2] - p[0]).length();
    const float side = twice > 0.0f ? 1.0f : -1.0f;
    for (int j = 0; j < 3; ++j) {
        const btVector3& q = p[(j + 1) % 3];
        const float edge = (q - p[j]).length();
        const float a = -(q.z() - p[j].z()) * side / length[j];
        const float b = (q.x() - p[j].x()) * side / length[j];
        o.a[j] = a;
        o.b[j] = b;
        o.c[j] = -(a * p[j].x() + b * p[j].z()) + (edge > 0.0f ? 2e-4f * area / edge : 0.0f);
    }
    return o;
}

void MeshRayGrid::build() {
    built_ = true;
    btBvhTriangleMeshShape& shape = shape_;
    mesh_ = shape.getMeshInterface();
    int vertexCount = 0;
    int triangleCount = 0;
    PHY_ScalarType vertexType{};
    PHY_ScalarType indexType{};
    mesh_->getLockedReadOnlyVertexIndexBase(&vertices_, vertexCount, vertexType, vertexStride_, &indices_,
                                            indexStride_, triangleCount, indexType, 0);
    mesh_->unLockReadOnlyVertexBase(0);
    btOptimizedBvh* tree = shape.getOptimizedBvh();
    if (vertexType != PHY_FLOAT || indexType != PHY_INTEGER || mesh_->getNumSubParts() != 1 ||
        tree == nullptr || !tree->isQuantized() || triangleCount <= 0) {
        return;  // not a mesh as the world builds them: the tree walk does
    }
    // The tree walk reports leaves in the order they sit in its node array.
    atRank_.reserve(static_cast<std::size_t>(triangleCount));
    std::vector<std::uint32_t> rankOf(static_cast<std::size_t>(triangleCount), UINT32_MAX);
    const QuantizedNodeArray& nodes = tree->getQuantizedNodeArray();
    for (int i = 0; i < nodes.size() && static_cast<int>(atRank_.size()) < triangleCount; ++i) {
        if (!nodes[i].isLeafNode())
            continue;
        const int t = nodes[i].getTriangleIndex();
        if (t < 0 || t >= triangleCount || rankOf[static_cast<std::size_t>(t)] != UINT32_MAX)
            continue;
        rankOf[static_cast<std::size_t>(t)] = static_cast<std::uint32_t>(atRank_.size());
        atRank_.push_back(static_cast<std::uint32_t>(t));
    }
    if (static_cast<int>(atRank_.size()) != triangleCount) {
        atRank_.clear();
        return;
    }

    // Each triangle's bounds with the slack round them.
    std::vector<btVector3> lo(static_cast<std::size_t>(triangleCount));
    std::vector<btVector3> hi(static_cast<std::size_t>(triangleCount));
    btVector3 all0(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 all1 = -all0;
    double extent = 0.0;
    for (int t = 0; t < triangleCount; ++t) {
        btVector3 a = corner(t, 0);
        btVector3 b = a;
        for (int j = 1; j < 3; ++j) {
            a.setMin(corner(t, j));
            b.setMax(corner(t, j));
        }
        extent += std::max(b.x() - a.x(), b.z() - a.z());
        a -= btVector3(kSlack, kSlack, kSlack);
        b += btVector3(kSlack, kSlack, kSlack);
        lo[static_cast<std::size_t>(t)] = a;
        hi[static_cast<std::size_t>(t)] = b;
        all0.setMin(a);
        all1.setMax(b);
    }
    footprints_.resize(atRank_.size());
    outlines_.resize(atRank_.size());
    for (std::size_t rank = 0; rank < atRank_.size(); ++rank) {
        const btVector3& a = lo[atRank_[rank]];
        const btVector3& b = hi[atRank_[rank]];
        footprints_[rank] = {a.x(), b.x(), a.z(), b.z(), a.y(), b.y()};
        outlines_[rank] = outline(static_cast<int>(atRank_[rank]));
    }
    // Cells about a triangle's size, fewer when the mesh is spread wide.
    const double width = all1.x() - all0.x();
    const double depth = all1.z() - all0.z();
    double cell = std::clamp(extent / triangleCount, 0.25, 50.0);
    cell = std::max(cell, std::sqrt(width * depth / kMaxGridCells));
    cell_ = static_cast<float>(cell);
    x0_ = all0.x();
    z0_ = all0.z();
    columns_ = static_cast<int>(width / cell) + 1;
    rows_ = static_cast<int>(depth / cell) + 1;

    auto cellsOf = [&](int t, auto&& each) {
        const btVector3& a = lo[static_cast<std::size_t>(t)];
        const btVector3& b = hi[static_cast<std::size_t>(t)];
        const int c0 = std::clamp(static_cast<int>((a.x() - x0_) / cell_), 0, columns_ - 1);
        const int c1 = std::clamp(static_cast<int>((b.x() - x0_) / cell_), 0, columns_ - 1);
        const int r0 = std::clamp(static_cast<int>((a.z() - z0_) / cell_), 0, rows_ - 1);
        const int r1 = std::clamp(static_cast<int>((b.z() - z0_) / cell_), 0, rows_ - 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c)
                each(r * columns_ + c);
        }
    };
    // Counted, then filled by rank, so that each cell's list is in the tree's order.
    cellStart_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1, 0);
    for (int t = 0; t < triangleCount; ++t)
        cellsOf(t, [&](int cellIndex) { ++cellStart_[static_cast<std::size_t>(cellIndex) + 1]; });
    for (std::size_t i = 1; i < cellStart_.size(); ++i)
        cellStart_[i] += cellStart_[i - 1];
    ranks_.resize(cellStart_.back());
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::uint32_t rank = 0; rank < atRank_.size(); ++rank) {
        cellsOf(static_cast<int>(atRank_[rank]),
                [&](int cellIndex) { ranks_[fill[static_cast<std::size_t>(cellIndex)]++] = rank; });
    }
}

MeshRayGrid::RayBox MeshRayGrid::boxOf(const btVector3& from, const btVector3& to) {
    RayBox b{};
    b.x0 = std::min(from.x(), to.x());
    b.x1 = std::max(from.x(), to.x());
    b.z0 = std::min(from.z(), to.z());
    b.z1 = std::max(from.z(), to.z());
    b.y0 = std::min(from.y(), to.y());
    b.y1 = std::max(from.y(), to.y());
    b.cx = 0.5f * (b.x0 + b.x1);
    b.cz = 0.5f * (b.z0 + b.z1);
    b.hx = 0.5f * (b.x1 - b.x0);
    b.hz = 0.5f * (b.z1 - b.z0);
    return b;
}

void MeshRayGrid::offer(btTriangleCallback& callback, std::uint32_t rank, const RayBox& box) const {
    const Footprint& f = footprints_[rank];
    if (f.x0 > box.x1 || f.x1 < box.x0 || f.z0 > box.z1 || f.z1 < box.z0 || f.y0 > box.y1 || f.y1 < box.y0)
        return;
    // The ray seen from above lies in its box: a triangle one of whose edges has the whole box
    // farther outside than the slack cannot be met.
    const Outline& o = outlines_[rank];
    for (int j = 0; j < 3; ++j) {
        if (o.a[j] * box.cx + o.b[j] * box.cz + o.c[j] + std::abs(o.a[j]) * box.hx +
                std::abs(o.b[j]) * box.hz <
            -kSlack)
            return;
    }
    const int t = static_cast<int>(atRank_[rank]);
    btVector3 triangle[3];
    for (int j = 2; j >= 0; --j)
        triangle[j] = corner(t, j);
    callback.processTriangle(triangle, 0, t);
}

bool MeshRayGrid::raycast(btTriangleCallback& callback, const btVector3& from, const btVector3& to) {
    if (!built_)
        build();
    if (atRank_.empty() || !std::isfinite(from.x()) || !std::isfinite(to.x()) || !std::isfinite(from.z()) ||
        !std::isfinite(to.z())) {
        return false;
    }
    const float ax = (std::min(from.x(), to.x()) - x0_) / cell_;
    const float bx = (std::max(from.x(), to.x()) - x0_) / cell_;
    const float az = (std::min(from.z(), to.z()) - z0_) / cell_;
    const float bz = (std::max(from.z(), to.z()) - z0_) / cell_;
    if (bx < 0.0f || bz < 0.0f || ax >= static_cast<float>(columns_) || az >= static_cast<float>(rows_))
        return true;  // beside the mesh: nothing to meet
    const int c0 = std::max(static_cast<int>(ax), 0);
    const int c1 = std::min(static_cast<int>(bx), columns_ - 1);
    const int r0 = std::max(static_cast<int>(az), 0);
    const int r1 = std::min(static_cast<int>(bz), rows_ - 1);
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCells)
        return false;
    const RayBox box = boxOf(from, to);
    if (c0 == c1 && r0 == r1) {
        const std::size_t cellIndex = static_cast<std::size_t>(r0) * static_cast<std::size_t>(columns_) + c0;
        for (std::uint32_t i = cellStart_[cellIndex]; i < cellStart_[cellIndex + 1]; ++i)
            offer(callback, ranks_[i], box);
        return true;
    }
    seen_.clear();
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cellIndex =
                static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + c;
            seen_.insert(seen_.end(), ranks_.begin() + cellStart_[cellIndex],
                         ranks_.begin() + cellStart_[cellIndex + 1]);
        }
    }
    std::sort(seen_.begin(), seen_.end());
    seen_.erase(std::unique(seen_.begin(), seen_.end()), seen_.end());
    for (std::uint32_t rank : seen_)
        offer(callback, rank, box);
    return true;
}

bool MeshRayGrid::raycast(btTriangleCallback& callback, const btVector3& from, const btVector3& to,
                          const RayCache::Triangles& near) {
    if (near.grid != this || !std::isfinite(from.x()) || !std::isfinite(to.x()) || !std::isfinite(from.z()) ||
        !std::isfinite(to.z())) {
        return raycast(callback, from, to);
    }
    const RayBox box = boxOf(from, to);
    if (box.x0 < near.x0 || box.x1 > near.x1 || box.z0 < near.z0 || box.z1 > near.z1)
        return raycast(callback, from, to);
    for (const std::uint32_t rank : near.ranks)
        offer(callback, rank, box);
    return true;
}

void MeshRayGrid::gather(RayCache::Triangles& near, float x0, float x1, float z0, float z1) {
    near.grid = nullptr;
    near.ranks.clear();
    if (!built_)
        build();
    if (atRank_.empty() || !(x0 <= x1) || !(z0 <= z1) || !std::isfinite(x0) || !std::isfinite(x1) ||
        !std::isfinite(z0) || !std::isfinite(z1)) {
        return;
    }
    near.x0 = x0;
    near.x1 = x1;
    near.z0 = z0;
    near.z1 = z1;
    near.grid = this;
    const float ax = (x0 - x0_) / cell_;
    const float bx = (x1 - x0_) / cell_;
    const float az = (z0 - z0_) / cell_;
    const float bz = (z1 - z0_) / cell_;
    if (bx < 0.0f || bz < 0.0f || ax >= static_cast<float>(columns_) || az >= static_cast<float>(rows_))
        return;  // beside the mesh: a ray in the box meets nothing
    const int c0 = std::max(static_cast<int>(ax), 0);
    const int c1 = std::min(static_cast<int>(bx), columns_ - 1);
    const int r0 = std::max(static_cast<int>(az), 0);
    const int r1 = std::min(static_cast<int>(bz), rows_ - 1);
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxGatherCells) {
        near.grid = nullptr;
        return;
    }
    // Kept: every triangle the test of a ray inside the box might let through. A ray's box is
    // within this one, so what is beyond one of its edges for the whole box is for the ray's;
    // the guard keeps a rounding error in those sums from turning a triangle away here that a
    // ray's test would hand over.
    const float cx = 0.5f * (x0 + x1);
    const float cz = 0.5f * (z0 + z1);
    const float hx = 0.5f * (x1 - x0);
    const float hz = 0.5f * (z1 - z0);
    auto kept = [&](std::uint32_t rank) {
        const Footprint& f = footprints_[rank];
        if (f.x0 > x1 + kGuard || f.x1 < x0 - kGuard || f.z0 > z1 + kGuard || f.z1 < z0 - kGuard)
            return false;
        const Outline& o = outlines_[rank];
        for (int j = 0; j < 3; ++j) {
            if (o.a[j] * cx + o.b[j] * cz + o.c[j] + std::abs(o.a[j]) * hx + std::abs(o.b[j]) * hz <
                -kSlack - kGuard)
                return false;
        }
        return true;
    };
    if (lookedAt_.size() != atRank_.size() || ++gatherings_ == 0) {
        lookedAt_.assign(atRank_.size(), 0);
        gatherings_ = 1;
    }
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cellIndex =
                static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + c;
            for (std::uint32_t i = cellStart_[cellIndex]; i < cellStart_[cellIndex + 1]; ++i) {
                const std::uint32_t rank = ranks_[i];
                if (lookedAt_[rank] == gatherings_)
                    continue;
                lookedAt_[rank] = gatherings_;
                if (kept(rank))
                    near.ranks.push_back(rank);
            }
        }
    }
    std::sort(near.ranks.begin(), near.ranks.end());
}

}  // namespace sw::physics_detail
