/*
 * Compares the world values that Transform reports with matrices rebuilt from the local values
 * alone, after each of a series of changes to a small hierarchy. The changes run in order on the
 * same four objects, so each starts from the state the previous one left. Before every change the
 * values are read once, which gives anything kept inside Transform the chance to go stale.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/math/rotation.h"
#include "support/test_world.h"

namespace sw {
namespace {

// The world matrix from the locals up the chain, worked out afresh.
glm::mat4 worldOf(const SceneObject* o) {
    // Uses only local values and parent links, never a world value, so it cannot repeat a mistake
    // in what is being tested.
    const Transform& t = o->transform();
    // Scale applies to a point first, then rotation, then translation.
    const glm::mat4 local =
        glm::scale(glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()),
                   t.localScale());
    // The parent's matrix goes on the left; the recursion ends at an object without a parent.
    return o->parent() != nullptr ? worldOf(o->parent()) * local : local;
}

void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// World values are kept between questions: every change of the object, of its parent link or of
// any ancestor (also one that became an ancestor, or stopped being one) must show at once.
TEST(Transform, WorldValuesFollowEveryChangeOfTheObjectItsParentsAndItsAncestors) {
    test::TestWorld world;
    SceneObject* root = nullptr;
    SceneObject* middle = nullptr;
    SceneObject* leaf = nullptr;
    SceneObject* other = nullptr;
    world.load([&](Scene& s) {
        root = s.create("Root");
        middle = s.create("Middle", root);
        leaf = s.create("Leaf", middle);
        other = s.create("Other");
        // With no turns or scales yet, the leaf starts at (1 + 0 + 2, 2, 3 + 5) = (3, 2, 8) in the
        // world.
        root->transform().setLocalPosition({1, 2, 3});
        middle->transform().setLocalPosition({0, 0, 5});
        leaf->transform().setLocalPosition({2, 0, 0});
        other->transform().setLocalPosition({-10, 0, 0});
    });
    const glm::quat quarter = glm::angleAxis(1.5707964f, glm::vec3(0, 1, 0));
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"as built", [] {}},
        {"the root moved",
         [&] {
             root->transform().setLocalPosition({4, 0, -1});
         }},
        {"the middle turned", [&] { middle->transform().setLocalRotation(quarter); }},
        {"the root scaled",
         [&] {
             // Uneven on purpose. The middle is turned by a quarter at this point, so its axes
             // swap and stay at right angles; an angle such as 30 degrees would shear them.
             root->transform().setLocalScale({2, 1, 0.5f});
         }},
        {"the leaf moved in the world",
         [&] {
             leaf->transform().setPosition({3, 3, 3});
         }},
        {"the middle under another parent", [&] { middle->setParent(other, false); }},
        {"the new ancestor turned", [&] { other->transform().setRotation(quarter * quarter); }},
        {"the old ancestor moved",
         [&] {
             // The middle hangs under other by now, so this must leave the leaf where it is.
             root->transform().setLocalPosition({100, 0, 0});
         }},
        {"the leaf turned in the world", [&] { leaf->transform().setRotation(quarter); }},
        {"the middle back at the root, keeping its place", [&] { middle->setParent(nullptr); }},
        {"the middle moved by its euler angles",
         [&] {
             middle->transform().setEulerAngles({10, 20, 30});
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Asked before the change too, so that anything kept from then would show.
        (void)leaf->transform().position();
        (void)leaf->transform().rotation();
        (void)middle->transform().localToWorld();
        // Euler angles are asked for on all four objects, since a change to one can alter the
        // rotation of those below it.
        for (const SceneObject* o : {root, middle, leaf, other})
            (void)o->transform().eulerAngles();
        c.make();
        const glm::mat4 expected = worldOf(leaf);
        // The fourth column of the matrix is where the object's origin lands.
        expectNear(leaf->transform().position(), glm::vec3(expected[3]));
        expectNear(leaf->transform().transformPoint({1, 1, 1}), glm::vec3(expected * glm::vec4(1, 1, 1, 1)));
        // Takes local (1, 2, 3) into the world with the rebuilt matrix and expects the inverse to
        // bring it back.
        expectNear(leaf->transform().inverseTransformPoint(glm::vec3(expected * glm::vec4(1, 2, 3, 1))),
                   {1, 2, 3});
        // The third column is where local +Z points; it carries the scale, so it is normalised
        // before comparing.
        expectNear(leaf->transform().forward(), glm::normalize(glm::vec3(expected[2])));
        expectNear(middle->transform().position(), glm::vec3(worldOf(middle)[3]));
        // Compared exactly, without a tolerance: the angles must be what converting the current
        // rotation gives.
        for (const SceneObject* o : {root, middle, leaf, other})
            EXPECT_EQ(o->transform().eulerAngles(), math::toEuler(o->transform().rotation())) << o->name();
    }
}

}  // namespace
}  // namespace sw
