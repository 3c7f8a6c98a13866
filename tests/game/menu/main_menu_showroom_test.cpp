// The menu's panels and its turntable showroom: panel switching, stepping through the cars,
// purchases at the edges of their prices, colours, the wheel-spin preview and the turning view.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/fields.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/state/color_prefs.h"
#include "game/state/pref_keys.h"
#include "menu_world.h"
#include "vehicle/vehicle_catalogue.h"

namespace {

using game::Panels;
using menutest::MenuWorld;
namespace keys = game::keys;

// CurrentPanel takes a plain int, as the scene's buttons pass it, so the enum has to be cast for
// each call.
int panelOf(Panels p) {
    return static_cast<int>(p);
}

TEST(MenuPanels, EachViewShowsItsOwnPanelAndLeavesSettingsAndTheNoticeAlone) {
    struct Case {
        int current;
        bool main, vehicles, levels;
    };
    // View 3 is valid but shows none of the three panels. Value 5 leaves the showroom visible only
    // because the loop opened it beforehand, yet shownPanel still reports 5.
    const Case cases[] = {
        {0, true, false, false},  {1, false, true, false}, {2, false, false, true},
        {3, false, false, false}, {5, false, true, false},  // not a view: the panels stay as they were
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        MenuWorld w;
        game::MainMenu& m = w.menu();
        // Opening the showroom first gives each view a panel to hide, and gives the value that is
        // no view something to leave in place.
        m.CurrentPanel(panelOf(Panels::SelectVehicle));
        m.SettingActive(true);
        m.menuPanels.EnoughMoney->setActive(true);
        m.CurrentPanel(c.current);
        EXPECT_EQ(static_cast<int>(m.shownPanel()), c.current);
        EXPECT_EQ(m.menuPanels.MainMenu->activeSelf(), c.main);
        EXPECT_EQ(m.menuPanels.SelectVehicle->activeSelf(), c.vehicles);
        EXPECT_EQ(m.menuPanels.SelectLevel->activeSelf(), c.levels);
        EXPECT_TRUE(m.menuPanels.Settings->activeSelf());
        EXPECT_TRUE(m.menuPanels.EnoughMoney->activeSelf());
    }
}

TEST(MenuPanels, LeavingTheShowroomOnAVehicleNotOwnedBringsBackTheChosenOne) {
    MenuWorld w;
    game::MainMenu& m = w.menu();
    m.CurrentPanel(panelOf(Panels::SelectVehicle));
    m.PreviousVehicle();  // vehicle 2, not owned
    // The chosen vehicle is written during a frame, not by the step itself, so without this frame
    // the check that nothing was stored for vehicle 2 would prove nothing.
    w.world.frames(1);
    ASSERT_EQ(m.shownVehicle(), 2);
    EXPECT_EQ(w.store().readInt(keys::CurrentVehicle), 0);
    m.CurrentPanel(5);
    EXPECT_EQ(m.shownVehicle(), 0) << "even a value that is no view re-syncs the shown vehicle";
    EXPECT_TRUE(m.vehicleSetting[0].vehicle->activeSelf());
    EXPECT_FALSE(m.vehicleSetting[2].vehicle->activeSelf());
}

TEST(MenuPanels, SettingsOpenAndCloseOverTheMainPanelAndExitQuits) {
    MenuWorld w;
    game::MainMenu& m = w.menu();
    m.SettingActive(true);
    EXPECT_TRUE(w.shown(m.menuPanels.Settings));
    // Settings lies over the main panel instead of replacing it, so both count as shown at once.
    EXPECT_TRUE(w.shown(m.menuPanels.MainMenu));
    m.SettingActive(false);
    EXPECT_FALSE(w.shown(m.menuPanels.Settings));
    EXPECT_FALSE(w.world.engine().quitRequested());
    m.ClickExitButton();
    EXPECT_TRUE(w.world.engine().quitRequested());
}

TEST(Showroom, StepsWrapAroundTheListAndOnlyAnOwnedVehicleBecomesTheChosenOne) {
    MenuWorld w;
    game::MainMenu& m = w.menu();
    // The list has three vehicles and the menu starts on 0: stepping back gives 2, and stepping
    // forward from there gives 0 again.
    m.PreviousVehicle();
    EXPECT_EQ(m.shownVehicle(), 2) << "before the first comes the last";
    m.NextVehicle();
    EXPECT_EQ(m.shownVehicle(), 0) << "past the last comes the first";
    m.NextVehicle();
    w.world.frames(1);
    EXPECT_EQ(m.shownVehicle(), 1);
    EXPECT_TRUE(m.vehicleSetting[1].vehicle->activeSelf());
    EXPECT_FALSE(m.vehicleSetting[0].vehicle->activeSelf());
    // Vehicle 1 is on show but not owned, so the stored choice still names vehicle 0 after the
    // frame that would have written it.
    EXPECT_EQ(w.store().readInt(keys::CurrentVehicle), 0);
    EXPECT_EQ(m.menuGUI.VehicleName->text(), "Coupe");
    EXPECT_EQ(m.menuGUI.VehiclePrice->text(), "COST: 10000");
    EXPECT_FALSE(m.menuGUI.customizeVehicle->activeSelf());
    EXPECT_TRUE(m.menuGUI.buyNewVehicle->activeSelf());
    // Vehicle power is on a scale of 100 and the bars run on fractions of it, so a speed of 80
    // would read as 0.8.
    EXPECT_FLOAT_EQ(m.menuGUI.VehicleSpeed->value(), m.vehicleSetting[1].vehiclePower.speed / 100.0f);
    EXPECT_FLOAT_EQ(m.menuGUI.VehicleBraking->value(), m.vehicleSetting[1].vehiclePower.braking / 100.0f);
    EXPECT_FLOAT_EQ(m.menuGUI.VehicleNitro->value(), m.vehicleSetting[1].vehiclePower.nitro / 100.0f);
}

TEST(Showroom, PurchasesChargeTheirPriceOrShowTheNotice) {
    struct Case {
        int vehicle;
        std::int32_t coins;
        bool notice;
        std::int32_t left;
        const char* why;
    };
    // The rows sit on both sides of each price. Vehicle 1 costs 10000, so 9999 is refused and
    // 10000 leaves 0; vehicle 2 costs 25000, so 30000 leaves 5000.
    const Case cases[] = {
        {1, 9999, true, 9999, "one coin short"},
        {1, 10000, false, 0, "exactly the price"},
        {2, 24999, true, 24999, "one coin short"},
        {2, 30000, false, 5000, "more than enough"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vehicle) + " with " + std::to_string(c.coins) + ": " + c.why);
        MenuWorld w([&](sw::Store& s) { s.writeInt(keys::GameScore, c.coins); });
        game::MainMenu& m = w.menu();
        // The showroom opens on vehicle 0, so this many steps bring up the vehicle with the same
        // index, which is the one BuyVehicle acts on.
        for (int i = 0; i < c.vehicle; ++i)
            m.NextVehicle();
        m.BuyVehicle();
        EXPECT_EQ(m.menuPanels.EnoughMoney->activeSelf(), c.notice);
        EXPECT_EQ(w.store().readInt(keys::GameScore), c.left);
        // A refused purchase must not write the ownership key at all, so its presence is checked
        // rather than its value.
        EXPECT_EQ(w.store().has(keys::boughtVehicle(c.vehicle)), !c.notice);
        EXPECT_EQ(m.vehicleSetting[static_cast<std::size_t>(c.vehicle)].Bought, !c.notice);
        w.world.frames(1);
        EXPECT_EQ(m.menuGUI.VehiclePrice->text() == "BOUGHT", !c.notice);
        // Owning the shown vehicle is enough to make it the chosen one on the next frame; after a
        // refusal the choice stays at 0.
        EXPECT_EQ(w.store().readInt(keys::CurrentVehicle), c.notice ? 0 : c.vehicle);
    }
}

// The label, the name and the amount charged all come from the vehicle catalogue: each car for
// sale costs what its label says.
TEST(Showroom, EachCarForSaleCostsWhatItsLabelSays) {
    constexpr std::int32_t kCoins = 100000;
    MenuWorld w([](sw::Store& s) { s.writeInt(keys::GameScore, kCoins); });
    game::MainMenu& m = w.menu();
    const auto& cars = sw::VehicleCatalogue::cars();
    // Both lists are walked with one index below, so a difference in length has to end the test
    // here.
    ASSERT_EQ(m.vehicleSetting.size(), cars.size());
    std::int32_t coins = kCoins;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(cars[i].name);
        if (i > 0)
            m.NextVehicle();
        w.world.frames(1);
        EXPECT_EQ(m.menuGUI.VehicleName->text(), cars[i].name);
        if (cars[i].price == 0) {
            EXPECT_EQ(m.menuGUI.VehiclePrice->text(), "BOUGHT") << "owned from the start";
            continue;
        }
        // The label has to be read before buying, because a successful purchase turns it into
        // "BOUGHT".
        const std::string label = m.menuGUI.VehiclePrice->text();
        m.BuyVehicle();
        const std::int32_t left = w.store().readInt(keys::GameScore);
        // The charge is measured as the drop in the balance, not taken from the catalogue, so
        // label and charge are compared independently. Going from 100000 to 90000, for instance,
        // demands "COST: 10000".
        EXPECT_EQ(label, "COST: " + std::to_string(coins - left));
        EXPECT_EQ(coins - left, cars[i].price);
        // The balance carries over to the next car, so each drop is measured from what the
        // previous purchase left.
        coins = left;
    }
}

TEST(Showroom, APurchaseChargesTheGamesPriceWhateverTheLabelSaysAndAFourthCarIsNotForSale) {
    MenuWorld w([](sw::Store& s) { s.writeInt(keys::GameScore, 50000); }, 3,
                [](sw::Scene& s) {
                    auto& m = *s.behavioursOf<game::MainMenu>().front();
                    // Changing the display price alone separates the label from the charge: the
                    // label reads 20000 while the purchase below takes 10000, leaving 40000 of
                    // 50000.
                    m.vehicleSetting[1].price = 20000;
                    m.vehicleSetting.push_back(m.vehicleSetting[2]);  // a fourth display of the third model
                });
    game::MainMenu& m = w.menu();
    m.NextVehicle();
    w.world.frames(1);
    EXPECT_EQ(m.menuGUI.VehiclePrice->text(), "COST: 20000");
    m.BuyVehicle();
    EXPECT_EQ(w.store().readInt(keys::GameScore), 40000);

    // Two steps lead from vehicle 1 to the added entry 3. The wrap-around follows the list's
    // actual length, now four, not the number of models.
    m.NextVehicle();
    m.NextVehicle();
    ASSERT_EQ(m.shownVehicle(), 3);
    m.BuyVehicle();
    EXPECT_EQ(w.store().readInt(keys::GameScore), 40000);
    EXPECT_FALSE(w.store().has(keys::boughtVehicle(3)));
    // The balance of 40000 was not the obstacle, so a refusal for lack of a price shows no notice
    // about coins.
    EXPECT_FALSE(m.menuPanels.EnoughMoney->activeSelf());
}

TEST(Showroom, ASwatchStoresItsColourWithTheSmokesOwnAlpha) {
    MenuWorld w;
    game::MainMenu& m = w.menu();
    // Working on vehicle 1 leaves vehicle 0 as the control: its smoke must keep the default tint
    // at the end.
    m.NextVehicle();
    sw::ui::Image swatchColour({0.1f, 0.2f, 0.3f, 1.0f});
    m.ActiveCurrentColor(&swatchColour);
    // Red, green and blue come from the swatch, but its alpha of 1.0 is replaced by 0.2. Storing
    // the 1.0 would make the smoke opaque; lastSwatchColor still holds the swatch's own value.
    const glm::vec4 expected{0.1f, 0.2f, 0.3f, 0.2f};
    EXPECT_EQ(m.lastSwatchColor(), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(game::readColor(w.store(), keys::vehicleSmokeColor(1)), expected);
    EXPECT_EQ(m.vehicleSetting[1].smokeMat->getColor("_TintColor"), expected);
    EXPECT_EQ(m.vehicleSetting[0].smokeMat->getColor("_TintColor"), glm::vec4(0.8f, 0.8f, 0.8f, 0.2f));
}

TEST(Showroom, RandomColoursStayInRangeAndAreStoredAsTheMaterialsHoldThem) {
    MenuWorld w;
    game::MainMenu& m = w.menu();
    for (int draw = 0; draw < 50; ++draw) {
        m.RandomColor();
        const glm::vec4 rims = m.vehicleSetting[0].ringMat->getColor("_Color");
        const glm::vec4 smoke = m.vehicleSetting[0].smokeMat->getColor("_TintColor");
        for (int c = 0; c < 3; ++c) {
            EXPECT_GE(rims[c], 0.0f);
            // The upper bound is 1.1, not 1, so a component slightly above full intensity is
            // accepted. Fifty draws make a value outside the range likely to show.
            EXPECT_LE(rims[c], 1.1f);
            EXPECT_GE(smoke[c], 0.0f);
            EXPECT_LE(smoke[c], 1.1f);
        }
        // Only the three colour channels are random: the rims stay opaque and the smoke keeps its
        // alpha of 0.2.
        EXPECT_EQ(rims.w, 1.0f);
        EXPECT_EQ(smoke.w, 0.2f);
        // Exact equality is intended: the stored record must bring back the very floats the
        // material holds, including those above 1.
        EXPECT_EQ(game::readColor(w.store(), keys::vehicleWheelsColor(0)), rims);
        EXPECT_EQ(game::readColor(w.store(), keys::vehicleSmokeColor(0)), smoke);
    }
}

TEST(Showroom, TheWheelSpinPreviewTurnsTheRearWheelsInSmoke) {
    MenuWorld w;
    w.world.frames(1);  // the power-up shop's start has reset the preview
    game::MainMenu& m = w.menu();
    auto& car = m.vehicleSetting[0];
    EXPECT_FALSE(car.wheelSmokes->activeSelf());

    w.store().writeInt(keys::donsunmu, 1);
    // The starting rotation is kept because the wheels need not start at the identity; both checks
    // below are relative to it.
    const glm::quat before = car.rearWheels->transform().localRotation();
    w.world.frames(6);
    // The angle between two rotations is the shorter way round, at most 180 degrees. Six frames
    // give 100 degrees; eleven would give 183 and read as 177.
    const float turned = sw::math::angle(before, car.rearWheels->transform().localRotation());
    // 6 frames of 1/60 s at 1000 degrees a second: 100 degrees, about the wheels' own x axis.
    EXPECT_NEAR(turned, 100.0f, 0.1f);
    // Multiplying by the inverse of the start rotation on the left leaves the turn in the wheels'
    // own frame. The axis may point along plus or minus x, hence the absolute value below.
    const glm::vec3 axis = glm::axis(glm::inverse(before) * car.rearWheels->transform().localRotation());
    EXPECT_NEAR(std::abs(axis.x), 1.0f, 1e-4f);
    EXPECT_TRUE(car.wheelSmokes->activeSelf());

    w.store().writeInt(keys::donsunmu, 0);
    w.world.frames(1);
    EXPECT_FALSE(car.wheelSmokes->activeSelf());
}

sw::render::Camera& cameraOf(MenuWorld& w) {
    return *w.world.scene().mainCamera()->get<sw::render::Camera>();
}

/// Fingers down at `at` (one above the other), then all dragged by dx pixels a frame.
void drag(MenuWorld& w, glm::vec2 at, int frames, float dx, int fingers = 1) {
    // Positions are absolute, counted from the start and not from the last frame: with a step of
    // 5, finger 1 has moved 100 pixels at frame 20. Each further finger starts 60 pixels above the
    // one before.
    auto place = [at](int id, int f, float step) {
        return glm::vec2(at.x + step * static_cast<float>(f), at.y + 60.0f * static_cast<float>(id - 1));
    };
    for (int id = 1; id <= fingers; ++id)
        w.touch([=](sw::Input& in) { in.touchDown(id, place(id, 0, dx)); });
    for (int f = 1; f <= frames; ++f) {
        // All fingers move within one touch call, so a two-finger drag reaches the menu as a joint
        // move. No finger is lifted at the end, so the drag is still held when this returns.
        w.touch([=](sw::Input& in) {
            for (int id = 1; id <= fingers; ++id)
                in.touchMove(id, place(id, f, dx));
        });
    }
}

float yawAroundThePivot(MenuWorld& w) {
    const glm::vec3 d = w.menu().transform().position() - w.menu().vehicleRoot->transform().position();
    // Yaw is measured from the z axis toward x, in degrees from -180 to 180, so it jumps where the
    // view crosses behind the pivot.
    return glm::degrees(std::atan2(d.x, d.z));
}

constexpr glm::vec2 kFreeMiddle{960.0f, 560.0f};  ///< over the car, where no control lies

TEST(Turntable, TheViewTurnsByItselfTowardATenthOfADegreeAFrameAroundTheCar) {
    MenuWorld w;
    const glm::vec3 pivot = w.menu().vehicleRoot->transform().position();
    const float distance = glm::length(w.menu().transform().position() - pivot);
    // The step only approaches its target, so 600 frames let it settle near 0.1 before the rate is
    // measured.
    w.world.frames(600);
    EXPECT_NEAR(w.menu().turnStep(), 0.1f, 1e-3f);
    EXPECT_NEAR(glm::length(w.menu().transform().position() - pivot), distance, 1e-3f);
    const float before = yawAroundThePivot(w);
    w.world.frames(10);
    float turned = yawAroundThePivot(w) - before;
    // This undoes the jump at 180 degrees: going from 179.5 to -179.5 gives -359, and adding 360
    // gives the real turn of 1 degree.
    if (turned < -180.0f)
        turned += 360.0f;
    EXPECT_NEAR(turned, 1.0f, 0.01f) << "ten frames at 0.1 degrees, a positive yaw";
    EXPECT_NEAR(cameraOf(w).fieldOfView, 60.0f, 1e-3f);
}

TEST(Turntable, AOneFingerDragTurnsWithTheFingerAndZoomsIn) {
    MenuWorld w;
    drag(w, kFreeMiddle, 30, 6.0f);  // clamped to 2 pixels a frame: the step heads for 2 × 5 = 10 degrees
    // The step eases toward 10 without jumping there, so after 30 frames it must be past half way
    // and still below the target.
    EXPECT_GT(w.menu().turnStep(), 5.0f);
    EXPECT_LT(w.menu().turnStep(), 10.0f);
    EXPECT_LT(cameraOf(w).fieldOfView, 60.0f);
    EXPECT_GE(cameraOf(w).fieldOfView, 50.0f);
    drag(w, kFreeMiddle, 30, -6.0f);
    EXPECT_LT(w.menu().turnStep(), 0.0f) << "a finger moving left turns the other way";
}

TEST(Turntable, OnADesktopTheMouseDragsLikeAFinger) {
    MenuWorld w;
    w.touch([](sw::Input& in) {
        in.setPointer(kFreeMiddle);
        in.setMouseButton(0, true);
    });
    // Starting at 1 makes the first call a real move away from the press position. Each frame adds
    // 3 pixels, above the 2 pixel clamp, so the step heads for the same 10 degrees as with a
    // finger.
    for (int f = 1; f <= 30; ++f) {
        w.touch([f](sw::Input& in) {
            in.setPointer(kFreeMiddle + glm::vec2(3.0f * static_cast<float>(f), 0.0f));
        });
    }
    EXPECT_GT(w.menu().turnStep(), 5.0f);
    EXPECT_LT(cameraOf(w).fieldOfView, 60.0f);
}

TEST(Turntable, TwoFingersOrADragOnTheLevelPanelKeepTheIdleTurnAndZoomOut) {
    struct Case {
        int fingers;
        Panels panel;
    };
    for (const Case c : {Case{2, Panels::MainMenu}, Case{1, Panels::SelectLevel}}) {
        SCOPED_TRACE(c.fingers);
        MenuWorld w;
        w.menu().CurrentPanel(static_cast<int>(c.panel));
        // The field of view rests at 60, so it is narrowed by hand; otherwise there would be no
        // zooming out to see.
        cameraOf(w).fieldOfView = 55.0f;
        drag(w, {1500.0f, 560.0f}, 20, 5.0f, c.fingers);
        EXPECT_GT(w.menu().turnStep(), 0.0f);
        // A drag that turned the view would push the step toward 10, so staying at or below 0.1
        // shows the movement was ignored.
        EXPECT_LE(w.menu().turnStep(), 0.1f);
        EXPECT_GT(cameraOf(w).fieldOfView, 55.0f) << "zooming back out toward 60";
    }
}

TEST(Turntable, AFingerOnAButtonDoesNotTurnTheView) {
    MenuWorld w;
    w.menu().CurrentPanel(static_cast<int>(Panels::SelectVehicle));
    w.world.frames(300);
    const float idle = w.menu().turnStep();
    drag(w, {1700.0f, 260.0f}, 20, 2.0f);  // on the "RACE" button, bottom right
    // The idle step may still creep toward 0.1 during the drag, which the tolerance of 0.02
    // allows; a turning drag would go far beyond it.
    EXPECT_NEAR(w.menu().turnStep(), idle, 0.02f);
}

}  // namespace
