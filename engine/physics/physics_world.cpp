#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_action.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/rigid_body.h"

namespace sw {

using namespace physics_detail;

namespace physics_detail {

bool isFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool isFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace physics_detail

namespace {

constexpr float kMaxRayDistance = 1.0e6f;
/// Contacts closer than this count as touching for collision reports (Bullet keeps points a
/// little apart as "about to touch").
constexpr float kTouchDistance = 0.01f;

using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;

Pair ordered(const btCollisionObject* a, const btCollisionObject* b) {
    return a < b ? Pair{a, b} : Pair{b, a};
}

Entry* entryOf(const btCollisionObject* o) {
    return static_cast<Entry*>(o->getUserPointer());
}

void sortUnique(std::vector<Pair>& pairs) {
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
}

bool contains(const std::vector<Pair>& sorted, const Pair& p) {
    return std::binary_search(sorted.begin(), sorted.end(), p);
}

// Builds the Bullet shape of a collider at the given scale. False (with a logged reason) when the
// collider cannot take part.
bool buildShape(ShapeData& out, const Collider& c, const glm::vec3& scale, bool partOfBody) {
    const glm::vec3 s = glm::abs(scale);
    if (const auto* box = std::get_if<Collider::Box>(&c.shape)) {
        glm::vec3 half = glm::abs(box->size * s) * 0.5f;
        assert(isFinite(half) && half.x > 0 && half.y > 0 && half.z > 0);
        if (!isFinite(half))
            half = glm::vec3(0.5f);
        half = glm::max(half, glm::vec3(0.001f));
        out.shape = std::make_unique<btBoxShape>(toBt(half));
        return true;
    }
    if (const auto* sphere = std::get_if<Collider::Sphere>(&c.shape)) {
        float r = sphere->radius * std::max({s.x, s.y, s.z});
        assert(std::isfinite(r) && r > 0);
        if (!std::isfinite(r) || r < 0.001f)
            r = 0.001f;
        out.shape = std::make_unique<btSphereShape>(r);
        return true;
    }
    const auto& mesh = std::get<Collider::Mesh>(c.shape);
    const std::string where = "collider on \"" + c.object().name() + "\": ";
    if (partOfBody) {
        log::error(where + "a triangle mesh cannot be part of a moving body; it is left out");
        return false;
    }
    if (!mesh.mesh) {
        log::error(where + "no triangle mesh was given");
        return false;
    }
    if (std::string problem = mesh.mesh->problem(); !problem.empty()) {
        log::error(where + problem);
        return false;
    }
    out.vertices.reserve(mesh.mesh->vertices.size() * 3);
    for (const glm::vec3& v : mesh.mesh->vertices) {
        const glm::vec3 p = (v + c.center) * scale;
        out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
    }
    out.indices.assign(mesh.mesh->indices.begin(), mesh.mesh->indices.end());
    out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out.indices.size() / 3), out.indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh.mesh->vertices.size()), out.vertices.data(),
        static_cast<int>(3 * sizeof(float)));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
    return true;
}

btTransform poseOf(const glm::quat& rotation, const glm::vec3& position) {
    return btTransform(toBt(rotation), toBt(position));
}

// Where a collider's collision object sits: meshes carry their centre in the vertices.
btTransform colliderTransform(const Collider& c) {
    const Transform& t = c.object().transform();
    const bool mesh = std::holds_alternative<Collider::Mesh>(c.shape);
    return poseOf(t.rotation(), mesh ? t.position() : t.transformPoint(c.center));
}

// Where a ray meets one shape, in the parameter t of from + t·(to − from), 0 … 1.
struct ShapeHit {
    float t = 2.0f;
    btVector3 normal{0, 1, 0};
    int child = -1;
};

// Exact hit tests on the shapes the world builds. A ray that starts inside a solid does not hit it.
void rayShape(const btCollisionShape* shape, const btTransform& pose, const btVector3& from,
              const btVector3& to, int child, ShapeHit& best) {
    const btTransform toLocal = pose.inverse();
    const btVector3 o = toLocal * from;
    const btVector3 d = toLocal.getBasis() * (to - from);
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            float enter = -1.0e30f;
            float exit = 1.0e30f;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                if (std::abs(d[i]) < 1e-12f) {
                    if (o[i] < -h[i] || o[i] > h[i])
                        return;
                    continue;
                }
                float a = (-h[i] - o[i]) / d[i];
                float b = (h[i] - o[i]) / d[i];
                if (a > b)
                    std::swap(a, b);
                if (a > enter) {
                    enter = a;
                    axis = i;
                }
                exit = std::min(exit, b);
            }
            if (axis < 0 || enter > exit || enter < 0.0f || enter >= best.t)
                return;
            btVector3 n(0, 0, 0);
            n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
            best = {enter, pose.getBasis() * n, child};
            return;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape*>(shape)->getRadius();
            const float a = d.dot(d);
            const float b = 2.0f * o.dot(d);
            const float c = o.dot(o) - r * r;
            const float disc = b * b - 4.0f * a * c;
            if (c < 0.0f || disc < 0.0f || a <= 0.0f)
                return;
            const float t = (-b - std::sqrt(disc)) / (2.0f * a);
            if (t < 0.0f || t >= best.t)
                return;
            best = {t, pose.getBasis() * (o + d * t).normalized(), child};
            return;
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            struct Triangles : btTriangleRaycastCallback {
                Triangles(const btVector3& f, const btVector3& t) : btTriangleRaycastCallback(f, t) {}
                btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
                    if (fraction < m_hitFraction)
                        hitNormal = normal;
                    return fraction;
                }
                btVector3 hitNormal{0, 1, 0};
            };
            const btVector3 localTo = o + d;
            Triangles cb(o, localTo);
            cb.m_hitFraction = best.t < 1.0f ? best.t : 1.0f;
            const float before = cb.m_hitFraction;
            const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(shape))
                ->performRaycast(&cb, o, localTo);
            if (cb.m_hitFraction >= before)
                return;
            btVector3 n = cb.hitNormal.normalized();
            if (n.dot(d) > 0)
                n = -n;  // the side the ray came from
            best = {cb.m_hitFraction, pose.getBasis() * n, child};
            return;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                rayShape(compound->getChildShape(i), pose * compound->getChildTransform(i), from, to, i,
                         best);
            }
            return;
        }
        default:
            return;
    }
}

// Walks the broadphase along the ray and keeps the nearest exact hit among the objects it lets
// through (layer mask, triggers, the ignored body).
struct RayWalk : btBroadphaseRayCallback {
    RayWalk(const btVector3& f, const btVector3& t, const PhysicsWorld::RayQuery& q)
        : from(f), to(t), query(q) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Entry* e = entryOf(object);
        if (e == nullptr || e->owner == nullptr)
            return true;
        if (e->trigger && !query.hitTriggers)
            return true;
        if (query.ignore != nullptr && e->body != nullptr && e->body->body == query.ignore)
            return true;
        if ((query.layers & PhysicsWorld::layerBit(e->owner->layer())) == 0)
            return true;
        const float before = best.t;
        rayShape(object->getCollisionShape(), object->getWorldTransform(), from, to, -1, best);
        if (best.t < before) {
            hit = object;
            // Farther proxies cannot be nearer than this hit.
            m_lambda_max = best.t * (to - from).length();
        }
        return true;
    }

    btVector3 from, to;
    const PhysicsWorld::RayQuery& query;
    ShapeHit best;
    const btCollisionObject* hit = nullptr;
};

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner) : self(owner) {
        world.setInternalTickCallback(&Impl::preTick, this, true);
        // Statics are placed explicitly when they move; only moving bodies need new bounds each step.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (auto& r : colliderRecords) {
            if (r->inWorld)
                world.removeCollisionObject(r->object.get());
            r->collider->record_ = nullptr;
            r->collider->world_ = nullptr;
        }
        for (Collider* c : colliders)
            c->world_ = nullptr;
        for (auto& b : bodies) {
            if (b->inWorld)
                world.removeRigidBody(b->rb.get());
            b->body->record_ = nullptr;
            b->body->world_ = nullptr;
        }
    }

    static void preTick(btDynamicsWorld* w, btScalar seconds) {
        auto* impl = static_cast<Impl*>(w->getWorldUserInfo());
        // A copy: an action may remove itself.
        const std::vector<PhysicsAction*> list = impl->actions;
        for (PhysicsAction* a : list) {
            if (std::find(impl->actions.begin(), impl->actions.end(), a) != impl->actions.end()) {
                a->stepAction(impl->self, seconds);
            }
        }
    }

    BodyRecord* ownerBody(const Collider& c) const {
        for (const SceneObject* o = &c.object(); o != nullptr; o = o->parent()) {
            if (auto* rb = o->get<RigidBody>(); rb != nullptr && rb->record_ != nullptr)
                return rb->record_;
        }
        return nullptr;
    }

    void purge(const btCollisionObject* o) {
        auto involves = [o](const Pair& p) { return p.first == o || p.second == o; };
        std::erase_if(triggerPairs, involves);
        std::erase_if(contactPairs, involves);
    }

    void destroyColliderRecord(Collider& c) {
        ColliderRecord* r = c.record_;
        if (r == nullptr)
            return;
        if (r->inWorld)
            world.removeCollisionObject(r->object.get());
        purge(r->object.get());
        c.record_ = nullptr;
        std::erase_if(colliderRecords, [r](const auto& p) { return p.get() == r; });
    }

    void createColliderRecord(Collider& c, BodyRecord* carrier) {
        auto r = std::make_unique<ColliderRecord>();
        const Transform& t = c.object().transform();
        r->position = t.position();
        r->rotation = t.rotation();
        r->scale = t.lossyScale();
        if (!buildShape(r->shape, c, r->scale, false))
            return;
        r->collider = &c;
        r->carrier = carrier;
        r->entry = Entry{&c.object(), &c, carrier, c.isTrigger};
        r->object = std::make_unique<btCollisionObject>();
        r->object->setCollisionShape(r->shape.shape.get());
        r->object->setUserPointer(&r->entry);
        r->object->setFriction(c.friction);
        r->object->setRestitution(c.restitution);
        r->object->setWorldTransform(colliderTransform(c));
        int flags = r->object->getCollisionFlags();
        if (c.isTrigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (carrier != nullptr) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            r->object->setIgnoreCollisionCheck(carrier->rb.get(), true);
            r->object->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            r->object->forceActivationState(ISLAND_SLEEPING);
        }
        r->object->setCollisionFlags(flags);
        c.record_ = r.get();
        ColliderRecord& placed = *r;
        colliderRecords.push_back(std::move(r));
        setInWorld(placed, c.isActiveAndEnabled() && (carrier == nullptr || carrier->inWorld));
    }

    void setInWorld(ColliderRecord& r, bool in) {
        if (r.inWorld == in)
            return;
        if (in) {
            if (r.carrier != nullptr) {
                world.addCollisionObject(r.object.get(), btBroadphaseProxy::KinematicFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::KinematicFilter);
            } else {
                world.addCollisionObject(r.object.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            }
        } else {
            world.removeCollisionObject(r.object.get());
        }
        r.inWorld = in;
    }

    void setInWorld(BodyRecord& b, bool in) {
        if (b.inWorld == in)
            return;
        if (in) {
            world.addRigidBody(b.rb.get());
        } else {
            world.removeRigidBody(b.rb.get());
        }
        b.inWorld = in;
    }

    void rebuildBody(BodyRecord& b, const std::vector<Collider*>& solid) {
        setInWorld(b, false);
        RigidBody& body = *b.body;
        const Transform& t = body.object().transform();
        const glm::vec3 bodyPosition = t.position();
        const glm::quat bodyRotation = t.rotation();
        const glm::quat toBody = glm::inverse(bodyRotation);

        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solid.size()));
        std::vector<ShapeData> children;
        std::vector<Collider*> used;
        for (Collider* c : solid) {
            ShapeData sd;
            const Transform& ct = c->object().transform();
            if (!buildShape(sd, *c, ct.lossyScale(), true))
                continue;
            const glm::vec3 relative =
                toBody * (ct.transformPoint(c->center) - bodyPosition) - body.centerOfMass;
            compound->addChildShape(poseOf(toBody * ct.rotation(), relative), sd.shape.get());
            children.push_back(std::move(sd));
            used.push_back(c);
        }

        float mass = body.mass;
        if (!(mass > 0.0f) || !std::isfinite(mass)) {
            log::error("rigid body on \"" + body.object().name() +
                       "\": mass must be a positive number; 1 kg is used");
            mass = 1.0f;
        }
        btVector3 inertia(1, 1, 1);
        if (body.inertia && isFinite(*body.inertia) &&
            glm::all(glm::greaterThan(*body.inertia, glm::vec3(0.0f)))) {
            inertia = toBt(*body.inertia);
        } else if (!children.empty()) {
            compound->calculateLocalInertia(mass, inertia);
        } else {
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        }
        // Keep the object where it is when the centre of mass moves within it.
        const btTransform& was = b.rb->getWorldTransform();
        const glm::quat q = toGlm(was.getRotation());
        const glm::vec3 origin = toGlm(was.getOrigin()) - q * b.centerOfMass;
        b.centerOfMass = body.centerOfMass;
        const btTransform com = poseOf(q, origin + q * b.centerOfMass);
        b.rb->setWorldTransform(com);
        b.rb->setInterpolationWorldTransform(com);
        b.rb->setCollisionShape(compound.get());
        b.rb->setMassProps(mass, inertia);
        b.rb->updateInertiaTensor();
        b.rb->setDamping(std::clamp(body.linearDamping, 0.0f, 1.0f),
                         std::clamp(body.angularDamping, 0.0f, 1.0f));
        if (!used.empty()) {
            b.rb->setFriction(used.front()->friction);
            b.rb->setRestitution(used.front()->restitution);
        }
        if (b.rb->getActivationState() != ISLAND_SLEEPING) {
            b.rb->forceActivationState(body.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        }
        // The old shapes go only after the body points at the new ones.
        b.compound = std::move(compound);
        b.children = std::move(children);
        b.colliders = std::move(used);
        b.shapeDirty = false;
        setInWorld(b, body.isActiveAndEnabled() && !b.colliders.empty());
    }

    // Brings the Bullet objects in line with the registered components after additions, removals
    // and changes.
    void resolve() {
        if (!structureDirty)
            return;
        structureDirty = false;
        std::unordered_map<BodyRecord*, std::vector<Collider*>> solid;
        for (auto& b : bodies)
            solid[b.get()];
        for (Collider* c : colliders) {
            BodyRecord* owner = ownerBody(*c);
            const bool changedNow = std::find(changed.begin(), changed.end(), c) != changed.end();
            if (owner == nullptr || c->isTrigger) {
                if (c->record_ != nullptr && (changedNow || c->record_->carrier != owner))
                    destroyColliderRecord(*c);
                if (c->record_ == nullptr)
                    createColliderRecord(*c, owner);
            } else {
                if (c->record_ != nullptr)
                    destroyColliderRecord(*c);
                solid[owner].push_back(c);
                if (changedNow)
                    owner->shapeDirty = true;
            }
        }
        changed.clear();
        for (auto& b : bodies) {
            const auto& list = solid[b.get()];
            if (b->shapeDirty || list != b->colliders)
                rebuildBody(*b, list);
        }
    }

    void teleport(BodyRecord& b, const glm::vec3& position, const glm::quat& rotation) {
        const btTransform com = poseOf(rotation, position + rotation * b.centerOfMass);
        b.rb->setWorldTransform(com);
        b.rb->setInterpolationWorldTransform(com);
        b.rb->forceActivationState(b.body->canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        b.rb->setDeactivationTime(0);
        if (b.inWorld)
            world.updateSingleAabb(b.rb.get());
        b.previousPosition = b.currentPosition = position;
        b.previousRotation = b.currentRotation = rotation;
        show(b, position, rotation);
        ++b.body->placements_;
    }

    void show(BodyRecord& b, const glm::vec3& position, const glm::quat& rotation) {
        Transform& t = b.body->object().transform();
        t.setPosition(position);
        t.setRotation(rotation);
        // Read back, so that the next step's comparison sees exactly what was stored.
        b.shownPosition = t.position();
        b.shownRotation = t.rotation();
    }

    glm::vec3 originOf(const BodyRecord& b) const {
        const btTransform& com = b.rb->getWorldTransform();
        return toGlm(com.getOrigin()) - toGlm(com.getRotation()) * b.centerOfMass;
    }

    // Step start: components switched on or off, statics and bodies moved by game code.
    void sync() {
        resolve();
        bool rescaled = false;
        for (auto& r : colliderRecords) {
            if (r->carrier != nullptr) {
                setInWorld(*r, r->collider->isActiveAndEnabled() && r->carrier->inWorld);
                continue;
            }
            setInWorld(*r, r->collider->isActiveAndEnabled());
            if (!r->inWorld)
                continue;
            const Transform& t = r->collider->object().transform();
            const glm::vec3 p = t.position();
            const glm::quat q = t.rotation();
            if (p == r->position && q == r->rotation)
                continue;
            if (t.lossyScale() != r->scale) {
                changed.push_back(r->collider);
                structureDirty = rescaled = true;
                continue;
            }
            r->position = p;
            r->rotation = q;
            r->object->setWorldTransform(colliderTransform(*r->collider));
            world.updateSingleAabb(r->object.get());
        }
        if (rescaled)
            resolve();
        for (auto& b : bodies) {
            setInWorld(*b, b->body->isActiveAndEnabled() && !b->colliders.empty());
            if (!b->inWorld)
                continue;
            const Transform& t = b->body->object().transform();
            const glm::vec3 p = t.position();
            const glm::quat q = t.rotation();
            if (p != b->shownPosition || q != b->shownRotation) {
                if (isFinite(p) && isFinite(q)) {
                    teleport(*b, p, glm::normalize(q));
                } else {
                    show(*b, b->currentPosition, b->currentRotation);
                }
            }
            // A contact may have woken a body that must not sleep on its own into the ordinary state.
            if (!b->body->canSleep && b->rb->getActivationState() == ACTIVE_TAG) {
                b->rb->forceActivationState(DISABLE_DEACTIVATION);
            }
        }
    }

    void applyHeldForces() {
        for (auto& b : bodies) {
            if (!b->inWorld || (b->force == glm::vec3(0.0f) && b->torque == glm::vec3(0.0f)))
                continue;
            b->rb->applyCentralForce(toBt(b->force));
            b->rb->applyTorque(toBt(b->torque));
            b->rb->activate();
        }
    }

    // After a sub-step: trigger overlaps and body contacts that began in it.
    void scanContacts() {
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
            if (a->trigger || b->trigger) {
                for (int k = 0; k < points; ++k) {
                    if (m->getContactPoint(k).getDistance() <= 0.0f) {
                        triggers.push_back(ordered(m->getBody0(), m->getBody1()));
                        break;
                    }
                }
                continue;
            }
            const bool listens =
                (a->body && a->body->body->onCollision) || (b->body && b->body->body->onCollision);
            if (!listens)
                continue;
            for (int k = 0; k < points; ++k) {
                if (m->getContactPoint(k).getDistance() <= kTouchDistance) {
                    const Pair p = ordered(m->getBody0(), m->getBody1());
                    contacts.push_back(p);
                    if (!contains(contactPairs, p))
                        begun.push_back({p, m});
                    break;
                }
            }
        }
        sortUnique(triggers);
        sortUnique(contacts);
        for (const Pair& p : triggers) {
            if (contains(triggerPairs, p))
                continue;
            const Entry* a = entryOf(p.first);
            const Entry* b = entryOf(p.second);
            // The trigger goes first, so its owner reads as the entered volume.
            if (a->trigger) {
                triggerEntries.emplace_back(a->owner, b->owner);
            } else {
                triggerEntries.emplace_back(b->owner, a->owner);
            }
        }
        // One report per pair, from the manifold with the largest impulse (a compound body keeps
        // one manifold per child).
        std::sort(begun.begin(), begun.end(), [](const Begun& x, const Begun& y) { return x.pair < y.pair; });
        for (std::size_t i = 0; i < begun.size();) {
            std::size_t j = i;
            const btManifoldPoint* best = nullptr;
            const btPersistentManifold* bestManifold = nullptr;
            for (; j < begun.size() && begun[j].pair == begun[i].pair; ++j) {
                const btPersistentManifold* m = begun[j].manifold;
                for (int k = 0; k < m->getNumContacts(); ++k) {
                    const btManifoldPoint& pt = m->getContactPoint(k);
                    if (best == nullptr || pt.getAppliedImpulse() > best->getAppliedImpulse()) {
                        best = &pt;
                        bestManifold = m;
                    }
                }
            }
            const Entry* a = entryOf(bestManifold->getBody0());
            const Entry* b = entryOf(bestManifold->getBody1());
            const glm::vec3 point = toGlm(best->getPositionWorldOnB());
            const glm::vec3 normalOnB = toGlm(best->m_normalWorldOnB);
            const float impulse = best->getAppliedImpulse();
            if (a->body && a->body->body->onCollision) {
                collisions.push_back({a->body->body, {b->owner, point, normalOnB, impulse}});
            }
            if (b->body && b->body->body->onCollision) {
                collisions.push_back({b->body->body, {a->owner, point, -normalOnB, impulse}});
            }
            i = j;
        }
        triggerPairs = std::move(triggers);
        contactPairs = std::move(contacts);
    }

    void writeBack() {
        for (auto& b : bodies) {
            if (!b->inWorld)
                continue;
            const glm::vec3 p = originOf(*b);
            const glm::quat q = toGlm(b->rb->getWorldTransform().getRotation());
            b->previousPosition = b->currentPosition;
            b->previousRotation = b->currentRotation;
            b->currentPosition = p;
            b->currentRotation = q;
            show(*b, p, q);
            b->force = b->torque = glm::vec3(0.0f);
        }
        for (auto& r : colliderRecords) {
            if (r->carrier == nullptr || !r->inWorld)
                continue;
            r->object->setWorldTransform(colliderTransform(*r->collider));
            world.updateSingleAabb(r->object.get());
        }
    }

    void deliverCollisions() {
        std::vector<PendingCollision> list;
        list.swap(collisions);
        for (const auto& c : list) {
            // A report is delivered only while the body is still in this world.
            if (std::none_of(bodies.begin(), bodies.end(), [&](const auto& b) { return b->body == c.body; }))
                continue;
            if (c.body->onCollision)
                c.body->onCollision(c.collision);
        }
    }

    struct PendingCollision {
        RigidBody* body;
        RigidBody::Collision collision;
    };

    PhysicsWorld& self;
    // A race has a few cars touching a handful of things: small pools do (Bullet allocates past
    // them when they run out), where the default 4096 of each would hold several megabytes.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<Collider*> colliders;
    std::vector<std::unique_ptr<ColliderRecord>> colliderRecords;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<Collider*> changed;
    bool structureDirty = false;
    std::vector<PhysicsAction*> actions;
    std::vector<Pair> triggerPairs;  ///< overlapping in the last sub-step, sorted
    std::vector<Pair> contactPairs;
    std::vector<std::pair<SceneObject*, SceneObject*>> triggerEntries;
    std::vector<PendingCollision> collisions;
};

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}

PhysicsWorld::PhysicsWorld(Settings settings) : settings_(settings), impl_(std::make_unique<Impl>(*this)) {
    settings_.subSteps = std::clamp(settings_.subSteps, 1, 8);
    setGravity(settings_.gravity);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    assert(isFinite(gravity));
    if (!isFinite(gravity))
        return;
    settings_.gravity = gravity;
    impl_->world.setGravity(toBt(gravity));
}

void PhysicsWorld::step(float seconds) {
    assert(std::isfinite(seconds) && seconds >= 0.0f);
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        return;
    impl_->sync();
    const float h = seconds / static_cast<float>(settings_.subSteps);
    for (int i = 0; i < settings_.subSteps; ++i) {
        impl_->applyHeldForces();
        // One Bullet step of exactly h each time, so that the result does not depend on Bullet's
        // own time accumulator.
        impl_->world.stepSimulation(h, 0, h);
        impl_->scanContacts();
    }
    impl_->writeBack();
    impl_->deliverCollisions();
}

std::vector<std::pair<SceneObject*, SceneObject*>> PhysicsWorld::takeTriggerEntries() {
    std::vector<std::pair<SceneObject*, SceneObject*>> out;
    out.swap(impl_->triggerEntries);
    return out;
}

void PhysicsWorld::interpolate(float fraction) {
    const float f = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 1.0f;
    for (auto& b : impl_->bodies) {
        if (!b->inWorld || !b->body->interpolate)
            continue;
        const glm::vec3 p = glm::mix(b->previousPosition, b->currentPosition, f);
        const glm::quat q = glm::slerp(b->previousRotation, b->currentRotation, f);
        impl_->show(*b, p, q);
    }
}

std::optional<PhysicsWorld::RayHit> PhysicsWorld::rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                                          float maxDistance, const RayQuery& query) {
    impl_->resolve();
    if (!isFinite(origin) || !isFinite(direction) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) {
        return std::nullopt;
    }
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length))
        return std::nullopt;
    const float reach = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction / length * reach);
    RayWalk walk(from, to, query);
    impl_->broadphase.rayTest(from, to, walk);
    if (walk.hit == nullptr)
        return std::nullopt;
    const Entry* e = entryOf(walk.hit);
    RayHit hit;
    hit.point = toGlm(from + (to - from) * walk.best.t);
    hit.normal = glm::normalize(toGlm(walk.best.normal));
    hit.distance = walk.best.t * reach;
    hit.object = e->owner;
    hit.collider = e->collider;
    if (e->body != nullptr) {
        hit.body = e->body->body;
        const int child = walk.best.child;
        if (e->collider == nullptr && child >= 0 && child < static_cast<int>(e->body->colliders.size())) {
            hit.collider = e->body->colliders[static_cast<std::size_t>(child)];
            hit.object = &hit.collider->object();
        }
    }
    return hit;
}

std::optional<PhysicsWorld::RayHit> PhysicsWorld::rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                                          float maxDistance) {
    return rayCast(origin, direction, maxDistance, RayQuery{});
}

void PhysicsWorld::addAction(PhysicsAction& action) {
    if (std::find(impl_->actions.begin(), impl_->actions.end(), &action) == impl_->actions.end()) {
        impl_->actions.push_back(&action);
    }
}

void PhysicsWorld::removeAction(PhysicsAction& action) {
    std::erase(impl_->actions, &action);
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(
        std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) { return b->inWorld; }));
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(std::count_if(impl_->colliderRecords.begin(), impl_->colliderRecords.end(),
                                          [](const auto& r) { return r->inWorld; }));
}

void PhysicsWorld::add(Collider& collider) {
    assert(collider.world_ == nullptr);
    collider.world_ = this;
    impl_->colliders.push_back(&collider);
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Collider& collider) {
    if (collider.world_ != this)
        return;
    impl_->destroyColliderRecord(collider);
    std::erase(impl_->colliders, &collider);
    std::erase(impl_->changed, &collider);
    collider.world_ = nullptr;
    impl_->structureDirty = true;
}

void PhysicsWorld::markChanged(Collider& collider) {
    if (collider.world_ != this)
        return;
    impl_->changed.push_back(&collider);
    impl_->structureDirty = true;
}

void PhysicsWorld::add(RigidBody& body) {
    assert(body.world_ == nullptr);
    auto b = std::make_unique<BodyRecord>();
    b->body = &body;
    b->entry = Entry{&body.object(), nullptr, b.get(), false};
    const Transform& t = body.object().transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass, 0.001f), nullptr, nullptr);
    info.m_startWorldTransform = poseOf(q, p + q * body.centerOfMass);
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setUserPointer(&b->entry);
    b->centerOfMass = body.centerOfMass;
    b->previousPosition = b->currentPosition = b->shownPosition = p;
    b->previousRotation = b->currentRotation = b->shownRotation = q;
    body.world_ = this;
    body.record_ = b.get();
    impl_->bodies.push_back(std::move(b));
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(RigidBody& body) {
    if (body.world_ != this || body.record_ == nullptr)
        return;
    BodyRecord* b = body.record_;
    impl_->setInWorld(*b, false);
    impl_->purge(b->rb.get());
    std::erase_if(impl_->collisions, [&](const auto& c) { return c.body == &body; });
    body.record_ = nullptr;
    body.world_ = nullptr;
    std::erase_if(impl_->bodies, [b](const auto& p) { return p.get() == b; });
    impl_->structureDirty = true;
}

void PhysicsWorld::markChanged(RigidBody& body) {
    if (body.world_ != this || body.record_ == nullptr)
        return;
    body.record_->shapeDirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::place(RigidBody& body, const glm::vec3& position, const glm::quat& rotation) {
    if (body.world_ != this || body.record_ == nullptr)
        return;
    impl_->teleport(*body.record_, position, glm::normalize(rotation));
}

}  // namespace sw
