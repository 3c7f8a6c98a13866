/*
 * Builds a quantized box tree over a mesh in two stages. Each triangle first becomes a leaf whose
 * centre and merge-ready box are worked out once; buildRange then recurses over the leaf array,
 * reordering it in place and writing nodes depth first, each call handing its merged box back to
 * its parent. All calls share the write cursor m_curNodeIndex, so the order of the recursive calls
 * is the order of the nodes. The quantization range has to be set before any box is quantized, and
 * the leaf array is released once the tree stands.
 */
#include "engine/physics/mesh_tree.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace sw::physics_detail {

namespace {

// A leaf per triangle: its box, widened where it is flat along an axis, quantized outward.
struct LeafMaker : btInternalTriangleIndexCallback {
    LeafMaker(const btQuantizedBvh& into, std::vector<btQuantizedBvhNode>& out) : tree(into), leaves(out) {}

    void internalProcessTriangleIndex(btVector3* triangle, int partId, int triangleIndex) override {
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
        for (int j = 0; j < 3; ++j) {
            low.setMin(triangle[j]);
            high.setMax(triangle[j]);
        }
        // A box thinner than 0.002 grows by 0.001 on both sides: a triangle lying flat at y = 0
        // gets the range -0.001 to 0.001.
        constexpr btScalar kMinSize = 0.002f;
        constexpr btScalar kHalfMinSize = 0.001f;
        for (int axis = 0; axis < 3; ++axis) {
            if (high[axis] - low[axis] < kMinSize) {
                high[axis] = high[axis] + kHalfMinSize;
                low[axis] = low[axis] - kHalfMinSize;
            }
        }
        btQuantizedBvhNode node;
        // The last argument picks the rounding: 0 takes the low corner down and 1 takes the high
        // corner up, so quantizing doesn't cut into the box.
        tree.quantize(&node.m_quantizedAabbMin[0], low, 0);
        tree.quantize(&node.m_quantizedAabbMax[0], high, 1);
        // The part goes in the high bits and the triangle in the low ones. With Bullet's 10 part
        // bits the shift is 21, so part 1, triangle 5 gives 2097157. The value has to stay
        // non-negative, as a negative one marks an internal node.
        node.m_escapeIndexOrTriangleIndex = (partId << (31 - MAX_NUM_PARTS_IN_BITS)) | triangleIndex;
        leaves.push_back(node);
    }

    const btQuantizedBvh& tree;
    std::vector<btQuantizedBvhNode>& leaves;
};

}  // namespace

void MeshTree::buildQuantized(btStridingMeshInterface& triangles, const btVector3& low,
                              const btVector3& high) {
    m_useQuantization = true;
    setQuantizationValues(low, high);
    std::vector<btQuantizedBvhNode> made;
    LeafMaker maker(*this, made);
    triangles.InternalProcessAllTriangles(&maker, m_bvhAabbMin, m_bvhAabbMax);

    leaves_.resize(made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        Leaf& leaf = leaves_[i];
        leaf.node = made[i];
        // Centre and merge box come from the node's quantized box, not from the triangle, so they
        // carry its rounding; taking them from the triangle could change the splits.
        const btVector3 boxLow = unQuantize(&made[i].m_quantizedAabbMin[0]);
        const btVector3 boxHigh = unQuantize(&made[i].m_quantizedAabbMax[0]);
        const btVector3 center = btScalar(0.5) * (boxHigh + boxLow);
        for (int axis = 0; axis < 3; ++axis)
            leaf.center[axis] = center[axis];
        quantize(leaf.low, boxLow, 0);
        quantize(leaf.high, boxHigh, 1);
    }
    const int count = static_cast<int>(leaves_.size());
    // A binary tree of n leaves has 2n - 1 nodes, so 3 leaves fill 5 of the 6 slots. The array
    // isn't resized during the recursion, which keeps node references valid.
    m_quantizedContiguousNodes.resize(2 * count);
    m_curNodeIndex = 0;
    if (count > 0) {
        Box all;
        buildRange(0, count, all);
        // A tree smaller than one subtree still needs the header of its whole.
        if (m_SubtreeHeaders.size() == 0) {
            btBvhSubtreeInfo& subtree = m_SubtreeHeaders.expand();
            subtree.setAabbFromQuantizeNode(m_quantizedContiguousNodes[0]);
            subtree.m_rootNodeIndex = 0;
            subtree.m_subtreeSize = m_quantizedContiguousNodes[0].isLeafNode()
                                        ? 1
                                        : m_quantizedContiguousNodes[0].getEscapeIndex();
        }
    }
    m_subtreeHeaderCount = m_SubtreeHeaders.size();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<Leaf>().swap(leaves_);
}

// Writes the subtree of leaves [start, end) at the cursor and returns their merged box. Three
// leaves split 1 and 2, giving the order root, leaf, parent, leaf, leaf, with escape indices 5 for
// the root and 3 for the inner parent.
void MeshTree::buildRange(int start, int end, Box& merged) {
    assert(end > start);
    const int first = m_curNodeIndex;
    if (end - start == 1) {
        const Leaf& leaf = leaves_[static_cast<std::size_t>(start)];
        m_quantizedContiguousNodes[m_curNodeIndex] = leaf.node;
        m_curNodeIndex++;
        std::copy(leaf.low, leaf.low + 3, merged.low);
        std::copy(leaf.high, leaf.high + 3, merged.high);
        return;
    }
    btVector3 means;
    const int axis = splitAxis(start, end, means);
    const int middle = split(start, end, axis, means);

    const int parent = m_curNodeIndex;
    // The parent's slot is taken before its children are built, so the left child sits right after
    // it and the right child follows the whole left subtree. Its contents are filled in
    // afterwards.
    m_curNodeIndex++;
    const int left = m_curNodeIndex;
    Box leftBox;
    buildRange(start, middle, leftBox);
    const int right = m_curNodeIndex;
    Box rightBox;
    buildRange(middle, end, rightBox);

    // The parent's box starts inside out and takes in each of its leaves' boxes as Bullet
    // re-quantizes them: the min/max over the leaves is that of its two halves.
    setInternalNodeAabbMin(parent, m_bvhAabbMax);
    setInternalNodeAabbMax(parent, m_bvhAabbMin);
    btQuantizedBvhNode& node = m_quantizedContiguousNodes[parent];
    for (int k = 0; k < 3; ++k) {
        merged.low[k] = std::min(leftBox.low[k], rightBox.low[k]);
        merged.high[k] = std::max(leftBox.high[k], rightBox.high[k]);
        node.m_quantizedAabbMin[k] = std::min(node.m_quantizedAabbMin[k], merged.low[k]);
        node.m_quantizedAabbMax[k] = std::max(node.m_quantizedAabbMax[k], merged.high[k]);
    }

    // The subtree's node count, parent included: a walk that misses the parent's box moves on by
    // this much. Subtree headers are updated only past the size limit, and that reads the
    // children's escape indices, which are already set here.
    const int escape = m_curNodeIndex - first;
    if (escape * static_cast<int>(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES)
        updateSubtreeHeaders(left, right);
    setInternalNodeEscapeIndex(parent, escape);
}

// Needs at least two leaves, as the variance divides by count - 1; buildRange returns earlier for
// a single one. The means go back to the caller as the threshold for split.
int MeshTree::splitAxis(int start, int end, btVector3& means) const {
    // The axis along which the leaves' centres spread most, with Bullet's sums in Bullet's order.
    const btScalar count = static_cast<btScalar>(end - start);
    btScalar mean[3] = {0, 0, 0};
    for (int i = start; i < end; ++i) {
        const btScalar* c = leaves_[static_cast<std::size_t>(i)].center;
        mean[0] += c[0];
        mean[1] += c[1];
        mean[2] += c[2];
    }
    const btScalar inverse = btScalar(1.) / count;
    means.setValue(mean[0] * inverse, mean[1] * inverse, mean[2] * inverse);
    btScalar spread[3] = {0, 0, 0};
    for (int i = start; i < end; ++i) {
        const btScalar* c = leaves_[static_cast<std::size_t>(i)].center;
        for (int k = 0; k < 3; ++k) {
            const btScalar d = c[k] - means[k];
            spread[k] += d * d;
        }
    }
    const btScalar inverseLess = btScalar(1.) / (count - 1);
    const btVector3 variance(spread[0] * inverseLess, spread[1] * inverseLess, spread[2] * inverseLess);
    return variance.maxAxis();
}

int MeshTree::split(int start, int end, int axis, const btVector3& means) {
    // Leaves whose centre is beyond the mean go first, swapped forward one by one as Bullet does;
    // a split too near either end falls back to the middle.
    const btScalar value = means[axis];
    int middle = start;
    for (int i = start; i < end; ++i) {
        if (leaves_[static_cast<std::size_t>(i)].center[axis] > value) {
            std::swap(leaves_[static_cast<std::size_t>(i)], leaves_[static_cast<std::size_t>(middle)]);
            ++middle;
        }
    }
    // For 10 leaves from 0, third is 3, so only a middle of 4 or 5 is kept and anything else
    // becomes 5. If all centres coincide, none exceeds the mean and the fallback still gives two
    // non-empty halves, which the recursion relies on.
    const int count = end - start;
    const int third = count / 3;
    if (middle <= start + third || middle >= end - 1 - third)
        middle = start + (count >> 1);
    return middle;
}

}  // namespace sw::physics_detail
