// Dressing a vehicle when it starts: the worn paint on its body, the fitted wheel set shown; and
// the button that paints a list of objects.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/garage/araba_renk_giydir.h"
#include "game/garage/buttons.h"
#include "game/garage/teker_giris.h"
#include "game/state/pref_keys.h"
#include "garage_fixture.h"

namespace {

namespace keys = game::keys;
using garagetest::painted;

// The stored index counts from 0 and `paint` from 1, so worn 13 means paint 14, the last one. The
// values 14 and -1 lie just outside the range and must leave the factory material in place.
TEST(ArabaRenkGiydir, TheBodyWearsTheStoredPaintOrKeepsItsOwn) {
    struct Case {
        std::int32_t worn;
        int paint;  ///< 1 … 14; 0 for the material the body was built with
    };
    for (const Case c : {Case{0, 1}, Case{2, 3}, Case{13, 14}, Case{14, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.worn);
        test::TestWorld world;
        // Stored before the scene loads, because the component reads the preference when it starts
        // and does not look again.
        world.store().writeInt(keys::giyilenRenk, c.worn);
        std::vector<sw::render::Material*> mats;
        sw::render::Material* built = nullptr;
        sw::SceneObject* body = nullptr;
        sw::SceneObject* bumper = nullptr;
        world.load([&](sw::Scene& s) {
            mats = garagetest::materials(s.engine(), game::ArabaRenkGiydir::kPaints);
            // A material outside the numbered set, so an unpainted body can be told apart from one
            // wearing any of the fourteen paints.
            built = &s.engine().materials().obtain("Factory Paint");
            body = garagetest::paintable(s, "Body", built);
            bumper = garagetest::paintable(s, "Bumper", built);
            auto* dress = s.create("Car")->add<game::ArabaRenkGiydir>();
            for (std::size_t i = 0; i < mats.size(); ++i)
                dress->Mat[i] = mats[i];
            dress->PaintObject = body;
        });
        // Loading builds the objects; the paint goes on during the first frame, when the component
        // starts.
        EXPECT_EQ(painted(body), built) << "nothing before the start";
        world.frames(1);
        // Converts back to a vector index: worn 2 is paint 3, found at `mats[2]`.
        EXPECT_EQ(painted(body), c.paint == 0 ? built : mats[static_cast<std::size_t>(c.paint - 1)]);
        EXPECT_EQ(painted(bumper), built) << "only the body is painted";
        // Index 5 differs from all the cases, so a component that read the store again would
        // change the body and fail the check below.
        world.store().writeInt(keys::giyilenRenk, 5);
        world.frames(1);
        EXPECT_EQ(painted(body), c.paint == 0 ? built : mats[static_cast<std::size_t>(c.paint - 1)])
            << "a later choice does not reach a car that exists";
    }
}

TEST(tekerGiris, OnlyTheFittedSetIsShownOrEveryWheelStaysAsBuilt) {
    // 0 and 5 are the first and last valid sets, -1 and 6 the nearest values outside them.
    for (std::int32_t fitted : {0, 5, -1, 6}) {
        SCOPED_TRACE(fitted);
        test::TestWorld world;
        world.store().writeInt(keys::takilanTeker, fitted);
        game::tekerGiris* wheels = nullptr;
        world.load([&](sw::Scene& s) {
            wheels = s.create("Car")->add<game::tekerGiris>();
            // Wheels are created active, so hiding the other sets is work the component has to do.
            for (auto& set : wheels->teker) {
                for (auto& wheel : set)
                    wheel = s.create("Wheel");
            }
        });
        world.frames(1);
        for (int m = 0; m < game::tekerGiris::kSets; ++m) {
            // With fitted 5 just `m == 5` is expected to show; with 6 no set is chosen and all of
            // them stay visible.
            const bool expected = fitted < 0 || fitted > 5 || m == fitted;  // built all shown
            for (const sw::SceneObject* wheel : wheels->teker[static_cast<std::size_t>(m)]) {
                EXPECT_EQ(wheel->activeSelf(), expected) << "set " << m + 1;
            }
        }
    }
}

// A button in the middle of a 1920×1080 screen carrying the painter, and a finger to press it.
class ButtonsOnScreen : public ::testing::Test {
  protected:
    // Builds one object per name in `targets`, in the same order, so a test can index
    // `PaintObject` by position. The name "bare" gives an object without a mesh renderer.
    void build(std::vector<std::string> targets) {
        world.engine().graphics().setScreenSize({1920, 1080});
        world.load([&](sw::Scene& s) {
            built = &s.engine().materials().obtain("Built");
            chosen = &s.engine().materials().obtain("Chosen");
            sw::SceneObject* canvas = s.create("Canvas");
            canvas->add<sw::ui::Canvas>();
            sw::SceneObject* press = s.create("Press", canvas);
            // Anchored at the screen's centre, which is (960, 540) at this size, the point `press`
            // touches.
            press->add<sw::ui::RectTransform>()->pin({0.5f, 0.5f}, {}, {200.0f, 100.0f});
            // The handler is given by name, and the painter sits on the same object as the button.
            press->add<sw::ui::Button>()->setHandler("Onclick");
            painter = press->add<game::Buttons>();
            painter->Mat = chosen;
            for (const std::string& t : targets) {
                painter->PaintObject.push_back(t == "bare" ? s.create(t)
                                                           : garagetest::paintable(s, t, built));
            }
        });
        world.frames(1);  // the start hooks the painter to the button
    }
    // Touch down and touch up go into separate frames, so the button sees a press begin and then
    // end.
    void press() {
        world.engine().queueInput([](sw::Input& in) { in.touchDown(1, {960.0f, 540.0f}); });
        world.frames(1);
        world.engine().queueInput([](sw::Input& in) { in.touchUp(1, {960.0f, 540.0f}); });
        world.frames(1);
    }

    test::TestWorld world;
    sw::render::Material* built = nullptr;
    sw::render::Material* chosen = nullptr;
    game::Buttons* painter = nullptr;
};

// The bare object stands between two paintable ones, so stopping at it would leave "B" unpainted.
TEST_F(ButtonsOnScreen, APressPaintsEveryListedObjectAndPassesOverOnesWithoutARenderer) {
    build({"A", "bare", "B"});
    EXPECT_EQ(painted(painter->PaintObject[0]), built);
    press();
    EXPECT_EQ(painted(painter->PaintObject[0]), chosen);
    EXPECT_EQ(painted(painter->PaintObject[2]), chosen);

    // Puts the old material back by hand, so the second press has something visible to change.
    painter->PaintObject[0]->get<sw::render::MeshRenderer>()->setSharedMaterial(built);
    press();
    EXPECT_EQ(painted(painter->PaintObject[0]), chosen) << "each press paints again";
}

}  // namespace
