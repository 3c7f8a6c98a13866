#pragma once

// Only engine/physics includes this.

#include <atomic>
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ray_cache.h"

namespace sw::physics_detail {

struct ColliderRecord;
struct RayWalk;

// The static colliders of a world in a bounds tree of their own, for ray casts. The broadphase
// builds its trees one insertion at a time and keeps the moving bodies in them too; a level's
// thousand-odd barrier pieces, scenery and pickups are found along a wheel's short ray much
// sooner in a tree built top-down in one go once they are all in (again after statics come or
// go; a static that moves has its bounds refitted in place). The tree's leaves also sit in a flat
// grid over X and Z, so that a wheel's ray finds the few statics under it from one or two cells
// instead of walking down the tree; they are handed over in the order the tree walk would meet
// them, so the nearest hit, and which of two at the same distance wins, is exactly the tree's.
class StaticRayIndex {
  public:
    /// The record's collision object is in the broadphase (its bounds are read from there).
    void add(ColliderRecord& r);
    void remove(ColliderRecord& r);
    /// Its collision object was placed again.
    void moved(ColliderRecord& r);
    /// Hands the walk every static whose bounds its ray crosses, up to the nearest hit so far.
    void rayTest(RayWalk& walk);
    /// The same, over what the cache holds while the ray stays in its box (gathered again when
    /// the ray has left it or the statics have changed): the same statics and triangles are met
    /// in the same order, so the walk ends with the same hit.
    void rayTest(RayWalk& walk, RayCache& cache);
    /// Off: every ray walks the tree (a test compares the two ways).
    void setGridEnabled(bool on) { gridEnabled_ = on; }

  private:
    struct Node {
        btVector3 low, high;
        int left = -1, right = -1;  ///< children; both -1 in a leaf
        int parent = -1;
        int item = -1;  ///< the leaf's index into items_
    };
    void build();
    int buildRange(std::vector<int>& order, int first, int last, int parent);
    void buildGrid();
    /// False when the ray crosses too many cells and the tree walk should be used instead.
    bool gridRayTest(RayWalk& walk);
    struct Cells {
        int c0, c1, r0, r1;
    };
    [[nodiscard]] Cells cellsOf(float x0, float x1, float z0, float z1) const;
    /// The ranks of every static in those cells into `seen_`, each once, in rank order.
    void collectRanks(const Cells& c);
    /// Offers the walk the static of this rank when its ray crosses the static's bounds.
    void offerRank(RayWalk& walk, std::uint32_t rank);
    /// False when the box round the walk's ray is too wide to keep.
    bool gather(const RayWalk& walk, RayCache& cache);
    void changed() { stamp_ = ++lastStamp_; }

    static inline std::atomic<std::uint64_t> lastStamp_ =
        0;                     ///< over every index, so no two states share one
    std::uint64_t stamp_ = 0;  ///< what the ranks and bounds are now

    std::vector<ColliderRecord*> items_;
    std::vector<Node> nodes_;
    std::vector<int> leafOf_;  ///< node of each item
    std::vector<int> stack_;
    int emptyLeaves_ = 0;  ///< leaves whose static left the world since the tree was built
    bool built_ = false;

    bool gridEnabled_ = true;
    bool gridBuilt_ = false;
    float gridX_ = 0.0f, gridZ_ = 0.0f;  ///< the grid's corner, m
    float cell_ = 1.0f;                  ///< m
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint32_t> cellStart_;  ///< columns_·rows_ + 1 offsets into cellRanks_
    std::vector<std::uint32_t> cellRanks_;  ///< per cell, ascending: the tree walk's order
    std::vector<int> nodeAtRank_;           ///< the leaf node of each rank
    std::vector<int> rankOfNode_;           ///< −1 for inner nodes
    std::vector<Cells> cellsAtRank_;        ///< the cells each leaf was put in
    std::vector<std::uint32_t> seen_;       ///< scratch of a ray across cells
};

}  // namespace sw::physics_detail
