/*
 * Compares the contact points Bullet holds after a sub-step with the pairs remembered from the one
 * before, and queues a report for each pair that is new. Trigger overlaps and contacts of
 * listening bodies go through separate lists, and both remembered lists are replaced at the end of
 * a scan. Reports pile up over several scans until the take methods hand them out. An object's
 * remembered pairs and a body's queued collisions are dropped separately, so clearing one leaves
 * the other alone.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/physics/physics_records.h"

namespace sw::physics_detail {

namespace {

/// Contacts closer than this count as touching for collision reports (Bullet keeps points a
/// little apart as "about to touch").
constexpr float kTouchDistance = 0.01f;

using Pair = ContactTracker::Pair;

// Objects are ordered by when they came into the world (their broadphase proxy's number), not
// by where they lie in memory: reports go out in this order and the game reacts to each in
// turn, so the order must not change with the build or the heap.
int entered(const btCollisionObject* o) {
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    // Objects without a proxy sort before those whose number is zero or more, and tie with each
    // other.
    return proxy != nullptr ? proxy->getUid() : -1;
}

bool before(const Pair& x, const Pair& y) {
    const int x0 = entered(x.first);
    const int y0 = entered(y.first);
    return x0 != y0 ? x0 < y0 : entered(x.second) < entered(y.second);
}

// Gives the same Pair whichever way round a manifold holds its two objects; otherwise a swapped
// manifold would read as a new contact.
Pair ordered(const btCollisionObject* a, const btCollisionObject* b) {
    return entered(a) <= entered(b) ? Pair{a, b} : Pair{b, a};
}

// unique only drops neighbours, so the sort must come first. Several manifolds of one compound
// body leave repeats here.
void sortUnique(std::vector<Pair>& pairs) {
    std::sort(pairs.begin(), pairs.end(), before);
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
}

bool contains(const std::vector<Pair>& pairs, const Pair& p) {
    return std::find(pairs.begin(), pairs.end(), p) != pairs.end();
}

}  // namespace

void ContactTracker::scan(const btCollisionDispatcher& dispatcher) {
    std::vector<Pair> triggers;
    std::vector<Pair> contacts;
    struct Begun {
        Pair pair;
        const btPersistentManifold* manifold;
    };
    std::vector<Begun> begun;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0)
            continue;
        const Entry* a = entryOf(m->getBody0());
        const Entry* b = entryOf(m->getBody1());
        if (a == nullptr || b == nullptr)
            continue;
        // Triggers need real overlap: a point 0.005 apart counts as a contact below but not as an
        // entry here.
        if (a->trigger || b->trigger) {
            for (int k = 0; k < points; ++k) {
                if (m->getContactPoint(k).getDistance() <= 0.0f) {
                    triggers.push_back(ordered(m->getBody0(), m->getBody1()));
                    break;
                }
            }
            continue;
        }
        // Pairs nobody listens to are not remembered, so a callback set while two bodies already
        // touch gets a report at the next scan.
        const bool listens =
            (a->body && a->body->body->onCollision) || (b->body && b->body->body->onCollision);
        if (!listens)
            continue;
        for (int k = 0; k < points; ++k) {
            if (m->getContactPoint(k).getDistance() <= kTouchDistance) {
                const Pair p = ordered(m->getBody0(), m->getBody1());
                contacts.push_back(p);
                // contactPairs_ still holds the previous sub-step here. Continuing contacts go
                // into contacts all the same, or they would read as new next time.
                if (!contains(contactPairs_, p))
                    begun.push_back({p, m});
                break;
            }
        }
    }
    sortUnique(triggers);
    sortUnique(contacts);
    for (const Pair& p : triggers) {
        if (contains(triggerPairs_, p))
            continue;
        const Entry* a = entryOf(p.first);
        const Entry* b = entryOf(p.second);
        // The trigger goes first, so its owner reads as the entered volume.
        if (a->trigger) {
            // Of two triggers, the one first in the pair counts as the entered volume.
            triggerEntries_.emplace_back(a->owner, b->owner);
        } else {
            triggerEntries_.emplace_back(b->owner, a->owner);
        }
    }
    // One report per pair, from the manifold with the largest impulse (a compound body keeps
    // one manifold per child).
    std::stable_sort(begun.begin(), begun.end(),
                     [](const Begun& x, const Begun& y) { return before(x.pair, y.pair); });
    for (std::size_t i = 0; i < begun.size();) {
        std::size_t j = i;
        const btManifoldPoint* best = nullptr;
        const btPersistentManifold* bestManifold = nullptr;
        for (; j < begun.size() && begun[j].pair == begun[i].pair; ++j) {
            const btPersistentManifold* m = begun[j].manifold;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                // Strictly greater, so the first of equals wins: impulses 2, 5, 5 pick the second
                // point. Only manifolds with points get into begun, so best is set after the loop.
                if (best == nullptr || pt.getAppliedImpulse() > best->getAppliedImpulse()) {
                    best = &pt;
                    bestManifold = m;
                }
            }
        }
        // Taken from the manifold, not the ordered pair, because the normal's direction follows
        // the manifold's own order.
        const Entry* a = entryOf(bestManifold->getBody0());
        const Entry* b = entryOf(bestManifold->getBody1());
        const glm::vec3 point = toGlm(best->getPositionWorldOnB());
        const glm::vec3 normalOnB = toGlm(best->m_normalWorldOnB);
        const float impulse = best->getAppliedImpulse();
        if (a->body && a->body->body->onCollision) {
            collisions_.push_back({a->body->body, {b->owner, point, normalOnB, impulse}});
        }
        if (b->body && b->body->body->onCollision) {
            // Bullet's normal points from B towards A; flipped here, it points towards the
            // receiving body in both reports.
            collisions_.push_back({b->body->body, {a->owner, point, -normalOnB, impulse}});
        }
        i = j;
    }
    // Replaced only after all comparisons. Pairs that have parted drop out, so touching again is
    // reported again.
    triggerPairs_ = std::move(triggers);
    contactPairs_ = std::move(contacts);
}

// Pairs are matched by address, so a later object at the same address would otherwise pass for one
// already touching.
void ContactTracker::purge(const btCollisionObject* o) {
    auto involves = [o](const Pair& p) { return p.first == o || p.second == o; };
    std::erase_if(triggerPairs_, involves);
    std::erase_if(contactPairs_, involves);
}

// Matches the receiver only; reports to other bodies that touched this one stay queued.
void ContactTracker::dropCollisions(const RigidBody* body) {
    std::erase_if(collisions_, [&](const auto& c) { return c.body == body; });
}

std::vector<std::pair<SceneObject*, SceneObject*>> ContactTracker::takeTriggerEntries() {
    std::vector<std::pair<SceneObject*, SceneObject*>> out;
    // The swap empties the queue, so each entry is handed out once.
    out.swap(triggerEntries_);
    return out;
}

std::vector<ContactTracker::PendingCollision> ContactTracker::takeCollisions() {
    std::vector<PendingCollision> out;
    out.swap(collisions_);
    return out;
}

}  // namespace sw::physics_detail
