/*
 * Runs small scenes frame by frame and checks which call-outs behaviours get, in what order and
 * from which frame on. A test fills a scene through world.load(), steps it with world.frames(),
 * and compares what the Recorders wrote into one journal that they share. The journal keeps
 * growing unless a test clears it, so an expectation covers either the whole run or the frames
 * since the last clear. Tests that record declare the journal before the world, so the world is
 * destroyed first and the Recorders' references stay valid.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "support/test_world.h"

namespace {

// Writes every call-out it receives into a shared journal, as "name.callout".
class Recorder : public sw::Behaviour {
  public:
    // Only a reference to the journal is kept, so the journal must outlive the Recorder; the name
    // is the Recorder's own copy.
    Recorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    const char* typeName() const override { return "Recorder"; }

    // Optional hooks that let a test act from inside a call-out. Each runs after its call-out has
    // been written down, so whatever it causes appears later in the journal than the entry itself.
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onUpdate;

  private:
    // Private overrides are still reached by virtual calls through the base class, while a test
    // cannot call them by hand and so cannot add entries of its own by mistake.
    void awake() override { journal_.push_back(name_ + ".awake"); }
    void start() override {
        journal_.push_back(name_ + ".start");
        if (onStart)
            onStart(*this);
    }
    void update() override {
        journal_.push_back(name_ + ".update");
        if (onUpdate)
            onUpdate(*this);
    }
    void lateUpdate() override { journal_.push_back(name_ + ".late"); }
    void fixedUpdate() override { journal_.push_back(name_ + ".fixed"); }
    void onDestroy() override { journal_.push_back(name_ + ".destroy"); }

    std::vector<std::string>& journal_;
    std::string name_;
};

// A behaviour of another kind, with no call-outs.
class Marker : public sw::Behaviour {
  public:
    const char* typeName() const override { return "Marker"; }
};

// Picks the entries that end in the suffix, keeping their order and any repeats. For "a.late" and
// ".late" the comparison starts at 6 - 5 = 1 and matches, while "spawner.start-returned" is no
// match for ".start" because the text is not at its end.
std::vector<std::string> only(const std::vector<std::string>& journal, const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& j : journal) {
        // The size check must come first: the sizes are unsigned, so for a shorter entry the
        // subtraction would wrap round and compare() would throw for a position out of range.
        if (j.size() >= suffix.size() && j.compare(j.size() - suffix.size(), suffix.size(), suffix) == 0) {
            out.push_back(j);
        }
    }
    return out;
}

TEST(Lifecycle, AllWakesOfASceneRunBeforeAnyStartAndStartsBeforeTheFirstFrame) {
    std::vector<std::string> journal;
    test::TestWorld world(0.02f);
    world.load([&](sw::Scene& s) {
        s.create("a")->add<Recorder>(journal, "a");
        s.create("b")->add<Recorder>(journal, "b");
    });
    // Loading alone wakes both objects; no start may appear until a frame runs.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "b.awake"}));

    world.frames(1);
    // One 0.02 s frame owes exactly one physics step, which comes after the starts.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "b.awake", "a.start", "b.start", "a.fixed",
                                                 "b.fixed", "a.update", "b.update", "a.late", "b.late"}));
}

TEST(Lifecycle, AnObjectCreatedDuringAStartWakesAtOnceAndStartsBeforeItsFirstFrame) {
    std::vector<std::string> journal;
    test::TestWorld world;
    world.load([&](sw::Scene& s) {
        auto* spawner = s.create("spawner")->add<Recorder>(journal, "spawner");
        spawner->onStart = [&](Recorder& self) {
            // Runs in the middle of the start pass. The new object wakes inside instantiate(), so
            // "car.awake" lands before the marker pushed after the call, whereas its start waits
            // until the spawner's has returned.
            self.scene().instantiate([&](sw::SceneObject& root) { root.add<Recorder>(journal, "car"); },
                                     glm::vec3(0), glm::quat(1, 0, 0, 0), "car");
            journal.push_back("spawner.start-returned");
        };
    });
    world.frames(1);
    const std::vector<std::string> expected{"spawner.awake", "spawner.start", "car.awake",
                                            "spawner.start-returned", "car.start"};
    // Stops the test if the journal is too short, because the next line takes begin() + 5, the
    // length of the expected list.
    ASSERT_GE(journal.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 5), expected);
    // The car was started in the same frame as its spawner, so it takes part in that frame's
    // update pass too, after the spawner.
    EXPECT_EQ(only(journal, ".update"), (std::vector<std::string>{"spawner.update", "car.update"}));
}

TEST(Lifecycle, WhatAnUpdateCreatesGetsItsFirstCallOutsInTheNextFrame) {
    std::vector<std::string> journal;
    test::TestWorld world;
    bool spawned = false;
    world.load([&](sw::Scene& s) {
        auto* r = s.create("a")->add<Recorder>(journal, "a");
        r->onUpdate = [&](Recorder& self) {
            // The hook runs every frame; without the flag the second frame would create another
            // "b".
            if (spawned)
                return;
            spawned = true;
            self.scene().create("b")->add<Recorder>(journal, "b");
        };
    });
    world.frames(1);
    // "b" came into being during the update pass, so this frame gives it neither a start nor an
    // update, and the late pass that follows leaves it out as well.
    EXPECT_EQ(only(journal, ".update"), std::vector<std::string>{"a.update"});
    EXPECT_EQ(only(journal, ".late"), std::vector<std::string>{"a.late"});
    EXPECT_EQ(only(journal, ".start"), std::vector<std::string>{"a.start"});
    world.frames(1);
    EXPECT_EQ(only(journal, ".start"), (std::vector<std::string>{"a.start", "b.start"}));
    // The journal was not cleared, so it holds both frames: "a" updated in each, "b" only in the
    // second.
    EXPECT_EQ(only(journal, ".update"), (std::vector<std::string>{"a.update", "a.update", "b.update"}));
}

TEST(Lifecycle, RemovalWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    std::vector<std::string> journal;
    test::TestWorld world;
    sw::SceneObject* parent = nullptr;
    std::size_t objectsRightAfterRequest = 0;
    world.load([&](sw::Scene& s) {
        auto* killer = s.create("killer")->add<Recorder>(journal, "killer");
        parent = s.create("parent");
        parent->add<Recorder>(journal, "parent");
        s.create("child", parent)->add<Recorder>(journal, "child");
        killer->onUpdate = [&](Recorder& self) {
            // The lookup guards the pointer kept outside: parent is passed to destroy() only while
            // the scene still has an active object of that name.
            if (!self.scene().find("parent"))
                return;
            self.scene().destroy(parent);
            objectsRightAfterRequest = self.scene().objectCount();
        };
    });
    world.frames(1);
    // The three are killer, parent and child; the count was taken inside the update, straight
    // after destroy() returned.
    EXPECT_EQ(objectsRightAfterRequest, 3u) << "nothing goes before the frame ends";
    // The single late entry is the killer's own. Parent and child were marked for removal during
    // the update pass, so the late pass of the same frame already skips them.
    EXPECT_TRUE(only(journal, ".late").size() == 1u) << "a doomed object gets no further call-outs";
    // Only the parent was passed to destroy(); the child goes with it, and the parent is told
    // first.
    EXPECT_EQ(only(journal, ".destroy"), (std::vector<std::string>{"parent.destroy", "child.destroy"}));
    // findAny() also sees inactive objects, so null here means that the object is gone and not
    // merely switched off.
    EXPECT_EQ(world.scene().findAny("parent"), nullptr);
    EXPECT_EQ(world.scene().findAny("child"), nullptr);
    EXPECT_EQ(world.scene().objectCount(), 1u);
}

// Asked every frame, the list by type follows what is added and removed, also mid-frame.
TEST(Lifecycle, BehavioursOfATypeFollowAdditionsAndRemovals) {
    std::vector<std::string> journal;
    test::TestWorld world;
    sw::SceneObject* doomed = nullptr;
    world.load([&](sw::Scene& s) {
        s.create("a")->add<Recorder>(journal, "a");
        doomed = s.create("b");
        doomed->add<Recorder>(journal, "b");
    });
    sw::Scene& scene = world.scene();
    EXPECT_EQ(scene.behavioursOf<Recorder>().size(), 2u);
    // Asking for the base class lists behaviours of every kind; here that is the same two
    // Recorders.
    EXPECT_EQ(scene.behavioursOf<sw::Behaviour>().size(), 2u);
    // Added between frames, outside load(), after the lists have already been asked for once.
    scene.create("c")->add<Recorder>(journal, "c");
    ASSERT_EQ(scene.behavioursOf<Recorder>().size(), 3u) << "an addition shows at once";
    scene.destroy(doomed);
    world.frames(1);
    const auto left = scene.behavioursOf<Recorder>();
    ASSERT_EQ(left.size(), 2u) << "a removal shows after the frame that removed it";
    // The size assertion above makes these indexes valid; "c" has moved up into the place that "b"
    // left.
    EXPECT_EQ(left[0]->object().name(), "a");
    EXPECT_EQ(left[1]->object().name(), "c");
    std::vector<std::string> visited;
    scene.forEachBehaviourOf<Recorder>([&](Recorder& r) { visited.push_back(r.object().name()); });
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "c"})) << "the same list, without making it";

    // Lists kept up to date change by change: each takes in only its own kind, in creation order,
    // and a removal of another kind leaves it as it was.
    ASSERT_EQ(scene.behavioursNamed("Recorder").size(), 2u);
    // A Marker comes and goes while a Recorder is added, so one frame gives the Recorder lists an
    // addition of their own kind and a removal that is not theirs.
    sw::SceneObject* other = scene.create("other");
    other->add<Marker>();
    scene.create("d")->add<Recorder>(journal, "d");
    scene.destroy(other);
    world.frames(1);
    // Generic, because the lists hold pointers of different types; all it needs is that each
    // element leads to an object with a name.
    auto names = [](const auto& list) {
        std::vector<std::string> out;
        for (const auto* b : list)
            out.push_back(b->object().name());
        return out;
    };
    EXPECT_EQ(names(scene.behavioursOf<Recorder>()), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(names(scene.behavioursNamed("Recorder")), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(names(scene.behavioursOf<sw::Behaviour>()), (std::vector<std::string>{"a", "c", "d"}));
    // The opposite case: the new Marker must show in its own lists and in the base class list, and
    // leave both Recorder lists unchanged.
    scene.create("e")->add<Marker>();
    EXPECT_EQ(names(scene.behavioursOf<Marker>()), (std::vector<std::string>{"e"}));
    EXPECT_EQ(names(scene.behavioursNamed("Marker")), (std::vector<std::string>{"e"}));
    EXPECT_EQ(names(scene.behavioursOf<sw::Behaviour>()), (std::vector<std::string>{"a", "c", "d", "e"}));
    EXPECT_EQ(names(scene.behavioursOf<Recorder>()), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(names(scene.behavioursNamed("Recorder")), (std::vector<std::string>{"a", "c", "d"}));
}

TEST(Lifecycle, InactiveObjectsGetNoCallOutsAndWakeWhenFirstActivated) {
    std::vector<std::string> journal;
    test::TestWorld world;
    sw::SceneObject* panel = nullptr;
    world.load([&](sw::Scene& s) {
        panel = s.create("panel");
        // Switched off before the button is created, so the button is never active during loading
        // and its wake is held back.
        panel->setActive(false);
        s.create("button", panel)->add<Recorder>(journal, "button");
    });
    world.frames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.scene().find("button"), nullptr) << "find sees active objects only";
    EXPECT_NE(world.scene().findAny("button"), nullptr);

    panel->setActive(true);
    // Activation wakes the button inside setActive(), with no frame in between; its start still
    // waits for the next frame.
    EXPECT_EQ(journal, std::vector<std::string>{"button.awake"});
    world.frames(1);
    EXPECT_EQ(only(journal, ".start").size(), 1u);
    EXPECT_EQ(only(journal, ".update").size(), 1u);
}

// Whether an object is live follows every ancestor as they turn off and on and as it moves between
// them, several levels deep.
TEST(Lifecycle, CallOutsFollowTheActiveStateOfEveryAncestor) {
    std::vector<std::string> journal;
    test::TestWorld world;
    // One chain, root above middle above leaf, and a separate shelf that begins inactive. Only the
    // leaf carries a Recorder.
    sw::SceneObject *root = nullptr, *middle = nullptr, *leaf = nullptr, *shelf = nullptr;
    world.load([&](sw::Scene& s) {
        root = s.create("root");
        middle = s.create("middle", root);
        leaf = s.create("leaf", middle);
        leaf->add<Recorder>(journal, "leaf");
        shelf = s.create("shelf");
        shelf->setActive(false);
    });
    // Clears the journal first, so the result counts the updates of this one frame: 1 when the
    // leaf is live, 0 when it is not.
    const auto updatesAfterAFrame = [&] {
        journal.clear();
        world.frames(1);
        return only(journal, ".update").size();
    };
    EXPECT_EQ(updatesAfterAFrame(), 1u);
    root->setActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_EQ(updatesAfterAFrame(), 0u) << "a grandparent off";
    root->setActive(true);
    EXPECT_EQ(updatesAfterAFrame(), 1u);
    middle->setParent(shelf);
    EXPECT_EQ(updatesAfterAFrame(), 0u) << "moved under an inactive object";
    // Moving under an inactive object changes only the combined state; the object's own switch
    // stays on, which is why turning the shelf on is enough to bring the leaf back.
    EXPECT_TRUE(middle->activeSelf());
    shelf->setActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_EQ(updatesAfterAFrame(), 1u);
    // With shelf, root and middle all on, only the leaf's own switch can hold it back, and moving
    // its parent must not reset that.
    leaf->setActive(false);
    middle->setParent(root);
    EXPECT_FALSE(leaf->activeInHierarchy()) << "its own switch still holds";
    EXPECT_EQ(updatesAfterAFrame(), 0u);
}

// A behaviour that has no per-frame call-out of its own is left out of that pass; the others keep
// their order, and one created later joins in its place.
TEST(Lifecycle, PassesKeepTheirOrderWhenBehavioursWithoutThatCallOutDropOut) {
    class Quiet : public sw::Behaviour {
      public:
        const char* typeName() const override { return "Quiet"; }
    };
    std::vector<std::string> journal;
    test::TestWorld world;
    world.load([&](sw::Scene& s) {
        s.create("a")->add<Recorder>(journal, "a");
        s.create("q")->add<Quiet>();
        s.create("b")->add<Recorder>(journal, "b");
    });
    // Checked over three frames, so the order must hold after the first frame as well as in it.
    for (int i = 0; i < 3; ++i) {
        journal.clear();
        world.frames(1);
        EXPECT_EQ(only(journal, ".update"), (std::vector<std::string>{"a.update", "b.update"}));
    }
    world.scene().create("c")->add<Recorder>(journal, "c");
    // Lets "c" start; the journal is then cleared so that the late pass checked is one from a
    // following frame.
    world.frames(1);
    journal.clear();
    world.frames(1);
    EXPECT_EQ(only(journal, ".late"), (std::vector<std::string>{"a.late", "b.late", "c.late"}));
}

// One that waits on an inactive object (or disabled) is called from the frame it starts, in its
// place among the others, not after them.
TEST(Lifecycle, ALateStarterTakesItsPlaceInEveryPass) {
    std::vector<std::string> journal;
    test::TestWorld world;
    sw::SceneObject* panel = nullptr;
    Recorder* later = nullptr;
    // Creation order is a, m, n, b. "m" waits because its parent panel is inactive and "n" because
    // it is disabled itself, so both ways of starting late are covered between two that start
    // normally.
    world.load([&](sw::Scene& s) {
        s.create("a")->add<Recorder>(journal, "a");
        panel = s.create("panel");
        panel->setActive(false);
        s.create("m", panel)->add<Recorder>(journal, "m");
        later = s.create("n")->add<Recorder>(journal, "n");
        later->setEnabled(false);
        s.create("b")->add<Recorder>(journal, "b");
    });
    // Several frames pass with only "a" and "b" running, so the late ones have to be fitted into
    // passes already in use.
    world.frames(3);
    journal.clear();
    world.frames(1);
    EXPECT_EQ(only(journal, ".update"), (std::vector<std::string>{"a.update", "b.update"}));
    panel->setActive(true);
    journal.clear();
    world.frames(1);
    // "m" starts after "b" has been running for frames, yet is called before it: creation order
    // decides, not the order of starting.
    EXPECT_EQ(only(journal, ".update"), (std::vector<std::string>{"a.update", "m.update", "b.update"}));
    EXPECT_EQ(only(journal, ".late"), (std::vector<std::string>{"a.late", "m.late", "b.late"}));
    later->setEnabled(true);
    journal.clear();
    world.frames(1);
    EXPECT_EQ(only(journal, ".update"),
              (std::vector<std::string>{"a.update", "m.update", "n.update", "b.update"}));
    EXPECT_EQ(only(journal, ".late"), (std::vector<std::string>{"a.late", "m.late", "n.late", "b.late"}));
}

TEST(Lifecycle, ADisabledBehaviourStartsOnlyOnceEnabled) {
    std::vector<std::string> journal;
    test::TestWorld world;
    Recorder* r = nullptr;
    world.load([&](sw::Scene& s) {
        r = s.create("a")->add<Recorder>(journal, "a");
        // Disabled during loading, before the first frame could start it.
        r->setEnabled(false);
    });
    world.frames(2);
    EXPECT_TRUE(only(journal, ".start").empty());
    r->setEnabled(true);
    world.frames(1);
    // Start and first update both come in the one frame that follows enabling.
    EXPECT_EQ(only(journal, ".start").size(), 1u);
    EXPECT_EQ(only(journal, ".update").size(), 1u);
}

TEST(Lifecycle, FindByNameTagAndTheMainCamera) {
    test::TestWorld world;
    world.load([&](sw::Scene& s) {
        // No camera behaviour is added, so mainCamera() has only this object's name and tag to go
        // by.
        s.create("Main Camera")->setTag("MainCamera");
        s.create("car")->setTag("Player");
        auto* hidden = s.create("hidden car");
        hidden->setTag("Player");
        hidden->setActive(false);
    });
    ASSERT_NE(world.scene().mainCamera(), nullptr);
    EXPECT_EQ(world.scene().mainCamera()->name(), "Main Camera");
    EXPECT_EQ(world.scene().findWithTag("Player")->name(), "car");
    // Two objects carry the tag, but the hidden one is inactive and is not counted.
    EXPECT_EQ(world.scene().findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(world.scene().find("nothing"), nullptr);
}

TEST(Lifecycle, SetParentKeepsTheWorldPlacement) {
    test::TestWorld world;
    world.load([&](sw::Scene& s) {
        auto* a = s.create("a");
        a->transform().setPosition({10, 0, 0});
        a->transform().setEulerAngles({0, 90, 0});
        auto* b = s.create("b");
        b->transform().setPosition({10, 0, 5});
        // With the default second argument the world placement is kept, and the local position is
        // worked out anew to fit the turned parent.
        b->setParent(a);
        EXPECT_NEAR(b->transform().position().x, 10.0f, 1e-4f);
        EXPECT_NEAR(b->transform().position().z, 5.0f, 1e-4f);
        // Yaw 90 turns +Z toward +X: a point 5 ahead in the world is 5 to the parent's left.
        EXPECT_NEAR(b->transform().localPosition().x, -5.0f, 1e-4f);
        // The child follows its parent: local (-5, 0, 0) under a yaw of 90 is (0, 0, 5) in the
        // world once the parent is at the origin.
        a->transform().setPosition({0, 0, 0});
        EXPECT_NEAR(b->transform().position().x, 0.0f, 1e-4f);
        // Passing false keeps the local values instead, so the local x of -5 now becomes the world
        // x and the object jumps.
        b->setParent(nullptr, false);
        EXPECT_NEAR(b->transform().position().x, -5.0f, 1e-4f);
    });
}

}  // namespace
