#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "support/test_world.h"

namespace {

struct Plain : sw::Behaviour {
    const char* typeName() const override { return "Plain"; }
};
struct Base : sw::Behaviour {
    const char* typeName() const override { return "Base"; }
};
// Not a behaviour: reaching it from a behaviour moves the pointer, which a kept answer must keep.
struct Steerable {
    virtual ~Steerable() = default;
    int lock = 7;
};
struct Derived : Base, Steerable {
    const char* typeName() const override { return "Derived"; }
};
struct Other : Base {
    const char* typeName() const override { return "Other"; }
};
struct Late : sw::Behaviour {
    const char* typeName() const override { return "Late"; }
};

TEST(SceneObject, GetFindsTheFirstOfATypeAsBehavioursAreAddedAndAsksAgain) {
    test::TestWorld world(0.02f);
    world.load([&](sw::Scene& s) {
        sw::SceneObject* o = s.create("o");
        sw::SceneObject* other = s.create("other");
        EXPECT_EQ(o->get<Base>(), nullptr);  // asked before anything is there
        o->add<Plain>();
        EXPECT_EQ(o->get<Base>(), nullptr);
        auto* derived = o->add<Derived>();
        o->add<Other>();
        for (int ask = 0; ask < 3; ++ask) {
            EXPECT_EQ(o->get<Base>(), derived);
            EXPECT_EQ(o->get<Derived>(), derived);
            EXPECT_EQ(o->get<const Base>(), derived);
            Steerable* steer = o->get<Steerable>();
            ASSERT_EQ(steer, static_cast<Steerable*>(derived));
            EXPECT_EQ(steer->lock, 7);
            EXPECT_EQ(o->get<Late>(), nullptr);
            EXPECT_EQ(other->get<Base>(), nullptr);  // one object's answers are its own
        }
        auto* other0 = other->add<Other>();
        EXPECT_EQ(other->get<Base>(), other0);
        EXPECT_EQ(o->get<Base>(), derived);

        // A miss looks at what came since: the first of the newcomers, not the last.
        auto* lateA = o->add<Late>();
        o->add<Late>();
        EXPECT_EQ(o->get<Late>(), lateA);
        // Another match added later changes no earlier answer.
        o->add<Derived>();
        EXPECT_EQ(o->get<Base>(), derived);
        EXPECT_EQ(o->get<Steerable>(), static_cast<Steerable*>(derived));
        EXPECT_EQ(o->getInChildren<Late>(), lateA);
    });
}

}  // namespace
