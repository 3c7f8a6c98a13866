#include "engine/physics/static_ray_index.h"

#include <algorithm>

#include "engine/physics/physics_records.h"
#include "engine/physics/ray_walk.h"

namespace sw::physics_detail {

void StaticRayIndex::add(ColliderRecord& r) {
    if (r.rayItem >= 0 || r.object->getBroadphaseHandle() == nullptr)
        return;
    r.rayItem = static_cast<int>(items_.size());
    items_.push_back(&r);
    built_ = false;
}

void StaticRayIndex::remove(ColliderRecord& r) {
    if (r.rayItem < 0)
        return;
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
    int n = leafOf_[static_cast<std::size_t>(r.rayItem)];
    nodes_[static_cast<std::size_t>(n)].low = r.object->getBroadphaseHandle()->m_aabbMin;
    nodes_[static_cast<std::size_t>(n)].high = r.object->getBroadphaseHandle()->m_aabbMax;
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
    nodes_.clear();
    emptyLeaves_ = 0;
    leafOf_.assign(items_.size(), -1);
    built_ = true;
    if (items_.empty())
        return;
    nodes_.reserve(2 * items_.size());
    std::vector<int> order(items_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    buildRange(order, 0, static_cast<int>(order.size()), -1);
}

void StaticRayIndex::rayTest(RayWalk& walk) {
    if (!built_)
        build();
    if (nodes_.empty())
        return;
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
