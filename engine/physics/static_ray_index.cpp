#include "engine/physics/static_ray_index.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/mesh_ray_grid.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/ray_walk.h"

namespace sw::physics_detail {
namespace {

/// Cells a ray may cross before the tree walk is the cheaper way.
constexpr int kMaxCells = 4;
/// Cells in the whole grid at most (the cell grows instead).
constexpr double kMaxGridCells = 1 << 18;
/// m added round a ray's reach: the bounds test may accept a box a rounding error past the end.
constexpr float kSlack = 0.01f;
/// Cells a cached box may cover.
constexpr int kMaxGatherCells = 16;

}  // namespace

void StaticRayIndex::add(ColliderRecord& r) {
    if (r.rayItem >= 0 || r.object->getBroadphaseHandle() == nullptr)
        return;
    r.rayItem = static_cast<int>(items_.size());
    items_.push_back(&r);
    built_ = false;
    changed();
}

void StaticRayIndex::remove(ColliderRecord& r) {
    if (r.rayItem < 0)
        return;
    changed();
    const auto at = static_cast<std::size_t>(r.rayItem);
    const std::size_t lastAt = items_.size() - 1;
    ColliderRecord* last = items_.back();
    if (built_) {
        // A pickup taken or a gate switched off: its leaf stays, empty, so that the tree need
        // not be built again for it; the last item takes its place in the list.
        Node& gone = nodes_[static_cast<std::size_t>(leafOf_[at])];
        gone.item = -1;
        gone.low = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        gone.high = -gone.low;
        if (at != lastAt) {
            leafOf_[at] = leafOf_[lastAt];
            nodes_[static_cast<std::size_t>(leafOf_[at])].item = static_cast<int>(at);
        }
        leafOf_.pop_back();
        if (++emptyLeaves_ * 4 > static_cast<int>(items_.size()))
            built_ = false;
    }
    items_[at] = last;
    last->rayItem = static_cast<int>(at);
    items_.pop_back();
    r.rayItem = -1;
}

void StaticRayIndex::moved(ColliderRecord& r) {
    if (!built_ || r.rayItem < 0 || r.object->getBroadphaseHandle() == nullptr)
        return;
    changed();
    int n = leafOf_[static_cast<std::size_t>(r.rayItem)];
    const btVector3& low = r.object->getBroadphaseHandle()->m_aabbMin;
    const btVector3& high = r.object->getBroadphaseHandle()->m_aabbMax;
    nodes_[static_cast<std::size_t>(n)].low = low;
    nodes_[static_cast<std::size_t>(n)].high = high;
    if (gridBuilt_) {
        // Still within the cells it was put in, or the grid is made again at the next ray.
        const Cells now = cellsOf(low.x(), high.x(), low.z(), high.z());
        const Cells& was = cellsAtRank_[static_cast<std::size_t>(rankOfNode_[static_cast<std::size_t>(n)])];
        if (now.c0 < was.c0 || now.c1 > was.c1 || now.r0 < was.r0 || now.r1 > was.r1)
            gridBuilt_ = false;
    }
    for (n = nodes_[static_cast<std::size_t>(n)].parent; n >= 0;
         n = nodes_[static_cast<std::size_t>(n)].parent) {
        Node& node = nodes_[static_cast<std::size_t>(n)];
        const Node& a = nodes_[static_cast<std::size_t>(node.left)];
        const Node& b = nodes_[static_cast<std::size_t>(node.right)];
        node.low = a.low;
        node.low.setMin(b.low);
        node.high = a.high;
        node.high.setMax(b.high);
    }
}

int StaticRayIndex::buildRange(std::vector<int>& order, int first, int last, int parent) {
    const int at = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    nodes_.back().parent = parent;
    if (last - first == 1) {
        const int item = order[static_cast<std::size_t>(first)];
        const btBroadphaseProxy* proxy =
            items_[static_cast<std::size_t>(item)]->object->getBroadphaseHandle();
        Node& leaf = nodes_.back();
        leaf.low = proxy->m_aabbMin;
        leaf.high = proxy->m_aabbMax;
        leaf.item = item;
        leafOf_[static_cast<std::size_t>(item)] = at;
        return at;
    }
    // Split at the median along the axis the centres spread widest on.
    auto centre = [&](int item) {
        const btBroadphaseProxy* proxy =
            items_[static_cast<std::size_t>(item)]->object->getBroadphaseHandle();
        return (proxy->m_aabbMin + proxy->m_aabbMax) * 0.5f;
    };
    btVector3 low = centre(order[static_cast<std::size_t>(first)]);
    btVector3 high = low;
    for (int i = first + 1; i < last; ++i) {
        const btVector3 c = centre(order[static_cast<std::size_t>(i)]);
        low.setMin(c);
        high.setMax(c);
    }
    const int axis = (high - low).maxAxis();
    const int middle = first + (last - first) / 2;
    std::nth_element(order.begin() + first, order.begin() + middle, order.begin() + last,
                     [&](int a, int b) { return centre(a)[axis] < centre(b)[axis]; });
    const int left = buildRange(order, first, middle, at);
    const int right = buildRange(order, middle, last, at);
    Node& node = nodes_[static_cast<std::size_t>(at)];
    node.left = left;
    node.right = right;
    node.low = nodes_[static_cast<std::size_t>(left)].low;
    node.low.setMin(nodes_[static_cast<std::size_t>(right)].low);
    node.high = nodes_[static_cast<std::size_t>(left)].high;
    node.high.setMax(nodes_[static_cast<std::size_t>(right)].high);
    return at;
}

void StaticRayIndex::build() {
    changed();
    nodes_.clear();
    emptyLeaves_ = 0;
    leafOf_.assign(items_.size(), -1);
    built_ = true;
    gridBuilt_ = false;
    if (items_.empty())
        return;
    nodes_.reserve(2 * items_.size());
    std::vector<int> order(items_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    buildRange(order, 0, static_cast<int>(order.size()), -1);
}

StaticRayIndex::Cells StaticRayIndex::cellsOf(float x0, float x1, float z0, float z1) const {
    auto column = [&](float x) {
        return static_cast<int>(
            std::clamp(std::floor((x - gridX_) / cell_), 0.0f, static_cast<float>(columns_ - 1)));
    };
    auto row = [&](float z) {
        return static_cast<int>(
            std::clamp(std::floor((z - gridZ_) / cell_), 0.0f, static_cast<float>(rows_ - 1)));
    };
    return {column(x0), column(x1), row(z0), row(z1)};
}

void StaticRayIndex::buildGrid() {
    changed();
    gridBuilt_ = true;
    // The walk's order over every leaf: depth first, the right child before the left.
    nodeAtRank_.clear();
    rankOfNode_.assign(nodes_.size(), -1);
    stack_.clear();
    stack_.push_back(0);
    while (!stack_.empty()) {
        const int n = stack_.back();
        stack_.pop_back();
        const Node& node = nodes_[static_cast<std::size_t>(n)];
        if (node.left < 0) {
            rankOfNode_[static_cast<std::size_t>(n)] = static_cast<int>(nodeAtRank_.size());
            nodeAtRank_.push_back(n);
        } else {
            stack_.push_back(node.left);
            stack_.push_back(node.right);
        }
    }
    // Cells about a static's size, fewer when the level is spread wide.
    const Node& root = nodes_.front();
    const double width = std::max(root.high.x() - root.low.x(), 0.0f);
    const double depth = std::max(root.high.z() - root.low.z(), 0.0f);
    double extent = 0.0;
    for (const int n : nodeAtRank_) {
        const Node& leaf = nodes_[static_cast<std::size_t>(n)];
        extent += std::max(leaf.high.x() - leaf.low.x(), leaf.high.z() - leaf.low.z());
    }
    double cell = std::clamp(extent / static_cast<double>(nodeAtRank_.size()), 2.0, 64.0);
    cell = std::max(cell, std::sqrt(width * depth / kMaxGridCells));
    cell_ = static_cast<float>(cell);
    gridX_ = root.low.x();
    gridZ_ = root.low.z();
    columns_ = static_cast<int>(width / cell) + 1;
    rows_ = static_cast<int>(depth / cell) + 1;

    // Counted, then filled by rank, so that each cell's list is in the walk's order.
    cellsAtRank_.resize(nodeAtRank_.size());
    cellStart_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1, 0);
    for (std::size_t rank = 0; rank < nodeAtRank_.size(); ++rank) {
        const Node& leaf = nodes_[static_cast<std::size_t>(nodeAtRank_[rank])];
        const Cells c = cellsOf(leaf.low.x(), leaf.high.x(), leaf.low.z(), leaf.high.z());
        cellsAtRank_[rank] = c;
        for (int r = c.r0; r <= c.r1; ++r) {
            for (int col = c.c0; col <= c.c1; ++col)
                ++cellStart_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + col + 1];
        }
    }
    for (std::size_t i = 1; i < cellStart_.size(); ++i)
        cellStart_[i] += cellStart_[i - 1];
    cellRanks_.resize(cellStart_.back());
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t rank = 0; rank < nodeAtRank_.size(); ++rank) {
        const Cells& c = cellsAtRank_[rank];
        for (int r = c.r0; r <= c.r1; ++r) {
            for (int col = c.c0; col <= c.c1; ++col) {
                const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + col;
                cellRanks_[fill[at]++] = static_cast<std::uint32_t>(rank);
            }
        }
    }
}

void StaticRayIndex::offerRank(RayWalk& walk, std::uint32_t rank) {
    // The same test and order as the walk: a leaf the walk reaches has every ancestor crossed.
    const Node& leaf = nodes_[static_cast<std::size_t>(nodeAtRank_[rank])];
    if (leaf.item < 0)
        return;
    const btVector3 bounds[2] = {leaf.low, leaf.high};
    btScalar enter = 1.0f;
    if (btRayAabb2(walk.from, walk.m_rayDirectionInverse, walk.m_signs, bounds, enter, 0.0f,
                   walk.m_lambda_max)) {
        walk.process(items_[static_cast<std::size_t>(leaf.item)]->object->getBroadphaseHandle());
    }
}

bool StaticRayIndex::gridRayTest(RayWalk& walk) {
    const btVector3& from = walk.from;
    const btVector3& to = walk.to;
    if (!std::isfinite(from.x()) || !std::isfinite(from.z()) || !std::isfinite(to.x()) ||
        !std::isfinite(to.z()))
        return false;
    const Cells c = cellsOf(std::min(from.x(), to.x()) - kSlack, std::max(from.x(), to.x()) + kSlack,
                            std::min(from.z(), to.z()) - kSlack, std::max(from.z(), to.z()) + kSlack);
    if ((c.c1 - c.c0 + 1) * (c.r1 - c.r0 + 1) > kMaxCells)
        return false;
    if (c.c0 == c.c1 && c.r0 == c.r1) {
        const std::size_t at = static_cast<std::size_t>(c.r0) * static_cast<std::size_t>(columns_) + c.c0;
        for (std::uint32_t i = cellStart_[at]; i < cellStart_[at + 1]; ++i)
            offerRank(walk, cellRanks_[i]);
        return true;
    }
    collectRanks(c);
    for (const std::uint32_t rank : seen_)
        offerRank(walk, rank);
    return true;
}

void StaticRayIndex::collectRanks(const Cells& c) {
    seen_.clear();
    for (int r = c.r0; r <= c.r1; ++r) {
        for (int col = c.c0; col <= c.c1; ++col) {
            const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + col;
            seen_.insert(seen_.end(), cellRanks_.begin() + cellStart_[at],
                         cellRanks_.begin() + cellStart_[at + 1]);
        }
    }
    std::sort(seen_.begin(), seen_.end());
    seen_.erase(std::unique(seen_.begin(), seen_.end()), seen_.end());
}

bool StaticRayIndex::gather(const RayWalk& walk, RayCache& cache) {
    cache.stamp_ = 0;
    const btVector3& from = walk.from;
    const btVector3& to = walk.to;
    const float margin = std::clamp(cache.margin, 0.05f, 10.0f);
    // Ahead along the way the ray went since the last one, so that a wheel at speed keeps its
    // box for several steps (no farther than 10 m: a car put back on the road jumps).
    const float lead = std::clamp(cache.lead, 0.0f, 20.0f);
    float aheadX = 0.0f;
    float aheadZ = 0.0f;
    if (cache.moved_) {
        aheadX = std::clamp((from.x() - cache.lastX_) * lead, -10.0f, 10.0f);
        aheadZ = std::clamp((from.z() - cache.lastZ_) * lead, -10.0f, 10.0f);
    }
    const float x0 = std::min(from.x(), to.x()) - kSlack - margin + std::min(aheadX, 0.0f);
    const float x1 = std::max(from.x(), to.x()) + kSlack + margin + std::max(aheadX, 0.0f);
    const float z0 = std::min(from.z(), to.z()) - kSlack - margin + std::min(aheadZ, 0.0f);
    const float z1 = std::max(from.z(), to.z()) + kSlack + margin + std::max(aheadZ, 0.0f);
    const Cells c = cellsOf(x0, x1, z0, z1);
    if ((c.c1 - c.c0 + 1) * (c.r1 - c.r0 + 1) > kMaxGatherCells)
        return false;
    collectRanks(c);
    cache.statics_.clear();
    std::size_t meshes = 0;
    // The meshes' own boxes are gathered over the heights a ray about here may span.
    const float y0 = std::min(from.y(), to.y()) - kSlack - margin;
    const float y1 = std::max(from.y(), to.y()) + kSlack + margin;
    for (const std::uint32_t rank : seen_) {
        const Node& leaf = nodes_[static_cast<std::size_t>(nodeAtRank_[rank])];
        // A ray inside the box crosses only statics whose bounds reach into it.
        if (leaf.item < 0 || leaf.low.x() > x1 + kSlack || leaf.high.x() < x0 - kSlack ||
            leaf.low.z() > z1 + kSlack || leaf.high.z() < z0 - kSlack) {
            continue;
        }
        RayCache::Static s;
        s.rank = rank;
        const btCollisionObject& object = *items_[static_cast<std::size_t>(leaf.item)]->object;
        const btCollisionShape* shape = object.getCollisionShape();
        auto* grid = shape != nullptr && shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE
                         ? static_cast<MeshRayGrid*>(shape->getUserPointer())
                         : nullptr;
        if (grid != nullptr) {
            // The box seen from the mesh's own frame, as rayShape sees the ray.
            const btTransform toLocal = object.getWorldTransform().inverse();
            btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            btVector3 high = -low;
            for (int k = 0; k < 8; ++k) {
                const btVector3 p = toLocal * btVector3((k & 1) != 0 ? x1 : x0, (k & 2) != 0 ? y1 : y0,
                                                        (k & 4) != 0 ? z1 : z0);
                low.setMin(p);
                high.setMax(p);
            }
            // Widened by more than the rounding of a ray's way into the mesh's frame can move it, so
            // that every ray inside the world's box is inside this one too.
            const float pad = 0.01f + 1e-5f * std::max({std::abs(low.x()), std::abs(high.x()),
                                                        std::abs(low.z()), std::abs(high.z())});
            if (cache.meshes_.size() <= meshes)
                cache.meshes_.emplace_back();
            RayCache::Triangles& near = cache.meshes_[meshes];
            grid->gather(near, low.x() - pad, high.x() + pad, low.z() - pad, high.z() + pad);
            // A ray in the box meets none of the mesh's triangles: the mesh is not offered at all.
            if (near.grid == grid && near.ranks.empty())
                continue;
            s.triangles = static_cast<int>(meshes++);
        }
        cache.statics_.push_back(s);
    }
    cache.x0_ = x0;
    cache.x1_ = x1;
    cache.z0_ = z0;
    cache.z1_ = z1;
    cache.stamp_ = stamp_;
    return true;
}

void StaticRayIndex::rayTest(RayWalk& walk, RayCache& cache) {
    if (!built_)
        build();
    if (nodes_.empty())
        return;
    const btVector3& from = walk.from;
    const btVector3& to = walk.to;
    if (!gridEnabled_ || !std::isfinite(from.x()) || !std::isfinite(from.z()) || !std::isfinite(to.x()) ||
        !std::isfinite(to.z())) {
        rayTest(walk);
        return;
    }
    if (!gridBuilt_)
        buildGrid();
    // Every static the ray may cross reaches into the ray's box widened by the slack.
    const bool inside = cache.stamp_ == stamp_ && std::min(from.x(), to.x()) - kSlack >= cache.x0_ &&
                        std::max(from.x(), to.x()) + kSlack <= cache.x1_ &&
                        std::min(from.z(), to.z()) - kSlack >= cache.z0_ &&
                        std::max(from.z(), to.z()) + kSlack <= cache.z1_;
    const bool kept = inside || gather(walk, cache);
    cache.lastX_ = from.x();
    cache.lastZ_ = from.z();
    cache.moved_ = true;
    if (!kept) {
        rayTest(walk);
        return;
    }
    for (const RayCache::Static& s : cache.statics_) {
        walk.near = s.triangles >= 0 ? &cache.meshes_[static_cast<std::size_t>(s.triangles)] : nullptr;
        offerRank(walk, s.rank);
    }
    walk.near = nullptr;
}

void StaticRayIndex::rayTest(RayWalk& walk) {
    if (!built_)
        build();
    if (nodes_.empty())
        return;
    if (gridEnabled_) {
        if (!gridBuilt_)
            buildGrid();
        if (gridRayTest(walk))
            return;
    }
    // Depth first; a node is entered only while the ray up to the nearest hit so far crosses it.
    stack_.clear();
    stack_.push_back(0);
    while (!stack_.empty()) {
        const Node& node = nodes_[static_cast<std::size_t>(stack_.back())];
        stack_.pop_back();
        const btVector3 bounds[2] = {node.low, node.high};
        btScalar enter = 1.0f;
        if (!btRayAabb2(walk.from, walk.m_rayDirectionInverse, walk.m_signs, bounds, enter, 0.0f,
                        walk.m_lambda_max)) {
            continue;
        }
        if (node.left < 0) {
            if (node.item >= 0)
                walk.process(items_[static_cast<std::size_t>(node.item)]->object->getBroadphaseHandle());
        } else {
            stack_.push_back(node.left);
            stack_.push_back(node.right);
        }
    }
}

}  // namespace sw::physics_detail
