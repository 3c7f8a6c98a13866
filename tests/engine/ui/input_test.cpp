/*
 * Sends touches and mouse input through the UI and checks three things: which control is hit, when
 * a press turns into a click, and whether the game still sees the input as free. Hit tests ask the
 * UiSystem directly. The other tests go through the fixture's down, move, up and input calls, each
 * of which runs a frame, so the UI has handled the event before the expectations are read. A
 * finger is known by its id from going down until it lifts, and what it took on the way down
 * decides who owns it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

namespace {

using sw::ui::Button;
using sw::ui::Image;

constexpr glm::vec2 kCentre{960, 540};

// What the game's own code sees of a touch in its per-frame call-out.
class TouchWatcher : public sw::Behaviour {
  public:
    const char* typeName() const override { return "TouchWatcher"; }
    std::vector<bool> consumed;  ///< one entry per frame in which touch 1 was down

  private:
    // Records nothing while touch 1 is absent, so the length of the list also tells how many
    // frames the finger was seen. The frame in which it lifts still counts.
    void update() override {
        const sw::Input& in = engine().input();
        if (in.touch(1) != nullptr)
            consumed.push_back(in.touchConsumed(1));
    }
};

struct Clicks {
    int count = 0;
    // The listener keeps a pointer to this counter, so the counter must stay in place for as long
    // as the button can be clicked.
    void listen(Button& b) {
        b.addClickListener([this] { ++count; });
    }
};

TEST(UiInput, HitTestFindsTheTopMostVisibleInteractableControl) {
    uitest::UiFixture f;
    auto* lower = f.centred("Lower", {400, 400})->add<Button>();
    auto* upper = f.centred("Upper", {200, 200})->add<Button>();
    auto* child = f.centred("Child", {100, 100}, &upper->object())->add<Button>();
    sw::ui::UiSystem& ui = f.world.engine().ui();

    EXPECT_EQ(ui.hitTest(*f.scene, kCentre).control, child);  // a child lies over its parent
    // Half widths are 50 for the child, 100 for upper and 200 for lower, so 80 px to the side
    // leaves only the child, 180 px leaves upper as well, and 250 px misses all three.
    EXPECT_EQ(ui.hitTest(*f.scene, kCentre + glm::vec2(80, 0)).control, upper);
    EXPECT_EQ(ui.hitTest(*f.scene, kCentre + glm::vec2(180, 0)).control, lower);
    EXPECT_EQ(ui.hitTest(*f.scene, kCentre + glm::vec2(250, 0)).element, nullptr);

    child->setInteractable(false);  // lets the touch through to what is below
    EXPECT_EQ(ui.hitTest(*f.scene, kCentre).control, upper);
    upper->object().setActive(false);  // hides its child too
    EXPECT_EQ(ui.hitTest(*f.scene, kCentre).control, lower);
    // A disabled button is not even reported as an element, and nothing else is left under the
    // point.
    lower->setEnabled(false);
    EXPECT_EQ(ui.hitTest(*f.scene, kCentre).element, nullptr);
}

TEST(UiInput, RaycastGraphicsBlockWhatIsBelowAndPassTouchesToTheirControl) {
    uitest::UiFixture f;
    auto* below = f.centred("Below", {400, 400})->add<Button>();
    auto* label = f.centred("Label", {100, 100})->add<sw::ui::Text>("hi");
    sw::ui::UiSystem& ui = f.world.engine().ui();
    EXPECT_EQ(ui.hitTest(*f.scene, kCentre).control, below) << "a text lets touches through by default";

    auto* cover = f.centred("Cover", {200, 200})->add<Image>();
    cover->setRaycastTarget(true);
    const auto blocked = ui.hitTest(*f.scene, kCentre);
    // An element without a control means that the touch is stopped here and reaches nobody, not
    // even the button underneath.
    EXPECT_EQ(blocked.element, cover);
    EXPECT_EQ(blocked.control, nullptr);

    // An icon inside a button is part of the button.
    auto* icon =
        f.centred("Icon", {50, 50}, &f.centred("Pedal", {100, 100})->add<Button>()->object())->add<Image>();
    icon->setRaycastTarget(true);
    // The icon is the topmost hit, but the touch goes to the button it sits on. Pedal was created
    // after Cover and so lies above it.
    EXPECT_EQ(ui.hitTest(*f.scene, kCentre).control, f.scene->findAny("Pedal")->get<Button>());
    (void)label;
}

TEST(UiInput, HitTestFollowsARotatedRectangle) {
    uitest::UiFixture f;
    auto* b = f.centred("Needle", {400, 40})->add<Button>();
    b->rect().setRotation(90.0f);
    sw::ui::UiSystem& ui = f.world.engine().ui();
    // Turned by 90 degrees the bar reaches 200 px up and down but only 20 px to the sides. Testing
    // against the unrotated rectangle would swap the two results.
    EXPECT_EQ(ui.hitTest(*f.scene, kCentre + glm::vec2(0, 190)).control, b);
    EXPECT_EQ(ui.hitTest(*f.scene, kCentre + glm::vec2(190, 0)).control, nullptr);
}

TEST(UiInput, AClickNeedsTheFingerToGoDownAndUpOnTheButton) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> path;  ///< down at the first point, moves through the middle, up at the last
        bool sameFrame;
        int clicks;
    };
    const glm::vec2 off{1500, 900};
    const Case cases[] = {
        {"down and up inside", {kCentre, kCentre}, false, 1},
        {"down inside, up outside", {kCentre, off}, false, 0},
        {"down outside, up inside", {off, kCentre}, false, 0},
        {"slides off and back before lifting", {kCentre, off, kCentre + glm::vec2(40, 0)}, false, 1},
        {"down and up within one frame", {kCentre, kCentre}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::UiFixture f;
        auto* b = f.centred("Buy", {200, 100})->add<Button>();
        Clicks clicks;
        clicks.listen(*b);
        // Both events arrive before the UI runs, so it must still see a press that is already over
        // when its frame comes.
        if (c.sameFrame) {
            f.input([&](sw::Input& in) {
                in.touchDown(1, c.path.front());
                in.touchUp(1, c.path.back());
            });
        } else {
            f.down(c.path.front());
            // Covers only the points between first and last; a path of two points has none, and
            // the finger lifts without a move.
            for (std::size_t i = 1; i + 1 < c.path.size(); ++i)
                f.move(c.path[i]);
            f.up(c.path.back());
        }
        EXPECT_EQ(clicks.count, c.clicks);
        // Holds for every path: lifting ends the press wherever the finger is, also when no click
        // comes of it.
        EXPECT_FALSE(b->held());
    }
}

TEST(UiInput, TheUiConsumesTheTouchItTookBeforeTheGameSeesIt) {
    uitest::UiFixture f;
    f.centred("Pause", {200, 100})->add<Button>();
    auto* watcher = f.scene->create("Game")->add<TouchWatcher>();

    f.down(kCentre);
    f.move(kCentre + glm::vec2(500, 0));  // dragging off the button keeps the finger the UI's
    f.up(kCentre + glm::vec2(500, 0));
    // One entry each for the down, move and up frames: the touch still counts as consumed in the
    // frame in which it lifts.
    EXPECT_EQ(watcher->consumed, (std::vector<bool>{true, true, true}));

    watcher->consumed.clear();
    // The button covers x 860 to 1060 and y 490 to 590, far from this point.
    f.down({100, 100});  // free screen: the game's
    f.up({100, 100});
    EXPECT_EQ(watcher->consumed, (std::vector<bool>{false, false}));

    // A panel background marked as a raycast target keeps the finger from the game too.
    f.make("Backdrop", {0, 0}, {0, 0}, {300, 300})->add<Image>()->setRaycastTarget(true);
    // The backdrop fills the 300 px corner square and so covers the same point that was free a
    // moment ago.
    watcher->consumed.clear();
    f.down({100, 100});
    f.up({100, 100});
    EXPECT_EQ(watcher->consumed, (std::vector<bool>{true, true}));
}

TEST(UiInput, MouseClicksPressButtonsAndConsumeThePointer) {
    uitest::UiFixture f;
    auto* b = f.centred("Resume", {200, 100})->add<Button>();
    Clicks clicks;
    clicks.listen(*b);
    sw::Input& in = f.world.engine().input();

    f.input([](sw::Input& i) {
        i.setPointer(kCentre);
        i.setMouseButton(0, true);
    });
    EXPECT_TRUE(in.pointerConsumed());
    EXPECT_TRUE(b->held());
    f.input([](sw::Input& i) { i.setMouseButton(0, false); });
    EXPECT_EQ(clicks.count, 1);
    // The release belongs to the UI as well; the pointer is free again only from the following
    // frame on, so the game does not take the end of a click for its own.
    EXPECT_TRUE(in.pointerConsumed());
    f.world.frames(1);
    EXPECT_FALSE(in.pointerConsumed());

    // The same button state away from the control: the UI leaves the pointer alone and the click
    // count stays at 1.
    f.input([](sw::Input& i) {
        i.setPointer({50, 50});
        i.setMouseButton(0, true);
    });
    EXPECT_FALSE(in.pointerConsumed());
    f.input([](sw::Input& i) { i.setMouseButton(0, false); });
    EXPECT_EQ(clicks.count, 1);
}

TEST(UiInput, PedalsAreHeldByEachOfSeveralFingersUntilTheyLift) {
    uitest::UiFixture f;
    auto* gas = f.make("Gas", {1, 0}, {-100, 100}, {150, 150})->add<Button>();
    auto* left = f.make("Left", {0, 0}, {100, 100}, {150, 150})->add<Button>();
    // Asked from the layout, since both pedals are placed relative to a screen corner.
    const glm::vec2 gasAt = f.world.engine().ui().placementOf(*gas)->centre();
    const glm::vec2 leftAt = f.world.engine().ui().placementOf(*left)->centre();

    f.down(gasAt, 1);
    f.down(leftAt, 2);
    EXPECT_TRUE(gas->held());
    EXPECT_TRUE(left->held());
    f.move(gasAt + glm::vec2(0, 300), 1);  // a thumb sliding off the pedal still presses it
    EXPECT_TRUE(gas->held());
    // Lifting finger 2 must release only what finger 2 holds.
    f.up(leftAt, 2);
    EXPECT_TRUE(gas->held());
    EXPECT_FALSE(left->held());
    f.up(gasAt, 1);
    EXPECT_FALSE(gas->held());
}

TEST(UiInput, HidingAHeldButtonReleasesItWithoutAClick) {
    uitest::UiFixture f;
    sw::SceneObject* panel = f.centred("Buttons", {400, 400});
    auto* b = f.centred("Brake", {200, 100}, panel)->add<Button>();
    Clicks clicks;
    clicks.listen(*b);
    f.down(kCentre);
    EXPECT_TRUE(b->held());
    panel->setActive(false);
    // The release happens when the UI next runs, not inside setActive().
    f.world.frames(1);
    EXPECT_FALSE(b->held());
    // Shown again before the finger lifts, so the lift does land on a visible button. It still
    // must not click, because hiding the button ended that press.
    panel->setActive(true);
    f.up(kCentre);
    EXPECT_EQ(clicks.count, 0);
    EXPECT_FALSE(b->held());
}

TEST(UiInput, ARemovedButtonIsForgottenMidPress) {
    uitest::UiFixture f;
    auto* b = f.centred("Gone", {200, 100})->add<Button>();
    f.down(kCentre);
    ASSERT_TRUE(b->held());
    // The object lives on until the end of the next frame; from then on b points to a removed
    // button and must not be used.
    f.scene->destroy(&b->object());
    f.world.frames(1);  // removed at the end of this frame
    f.up(kCentre);      // must not reach the removed button
    EXPECT_TRUE(f.world.engine().input().touchConsumed(1)) << "the finger stays the UI's until it lifts";
}

}  // namespace
