/*
 * Checks the race HUD in the game's own level 1 scene: its wiring, its bound handlers, its layout
 * on several screen shapes and its response to touches. Most tests build a RaceScene, then read
 * placements back from the UI system or send touches through the engine's input queue. Changes are
 * read only after at least one further frame, because the HUD reacts as the scene updates. The
 * tests of LabelFade and RingShade build a tiny scene by hand instead, so that the badge's alpha
 * and the ring's fill can be set directly.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/garage/menu_kit.h"
#include "content/hud/label_fade.h"
#include "content/hud/ring_shade.h"
#include "content/scenes/build_list.h"
#include "content/scenes/race_scene.h"
#include "content/tracks/track_data.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_control.h"
#include "engine/ui/ui_system.h"
#include "game/cameras/vehicle_camera.h"
#include "game/race/ai_control.h"
#include "game/race/game_ui.h"
#include "support/test_world.h"
#include "vehicle/vehicle_controller.h"

namespace {

// The game's own race scene, level 1, with its HUD.
class RaceScene {
  public:
    /// `powerUps`: nitro and slow motion are owned, so their controls show.
    explicit RaceScene(glm::ivec2 screen = {1920, 1080}, bool powerUps = false) {
        // The size is set before the load, so the scene never runs a frame at another screen
        // shape.
        world.engine().graphics().setScreenSize(screen);
        if (powerUps) {
            // Written before the load, so the scene finds both already owned when it starts.
            world.store().writeInt("nitro", 1);
            world.store().writeInt("slowmotion", 1);
        }
        world.loadFrom(content::buildList(), 1);
        // One frame runs here, so every test starts from a scene that has updated at least once.
        world.frames(1);
    }
    // Valid only once a race scene is loaded, which the constructor sees to; the pointer is used
    // without a check.
    game::GameUI& ui() { return *game::GameUI::manage; }
    // The name must exist in the scene, since the result is dereferenced at once. Objects that are
    // switched off are found too, which the overlap test needs to turn the notices on.
    sw::SceneObject& object(const std::string& name) { return *world.scene().findAny(name); }
    template <class T>
    T& element(const std::string& name) {
        // The object must carry a component of type T.
        return *object(name).get<T>();
    }
    std::optional<sw::ui::Placement> placed(const sw::ui::UiElement& e) {
        return world.engine().ui().placementOf(e);
    }
    void touch(int id, glm::vec2 at, bool down) {
        // The lambda copies the id, point and direction because it runs later, when the queue is
        // worked through. A finger stays down until a second call with the same id and `down`
        // false, so callers hold a button simply by delaying that call.
        world.engine().queueInput([=](sw::Input& in) { down ? in.touchDown(id, at) : in.touchUp(id, at); });
        world.frames(1);
    }

    test::TestWorld world;
};

TEST(RaceHud, EveryFieldOfTheRaceControllerIsWiredAndTheStarsAreTheLevels) {
    RaceScene race;
    sw::Fields fields;
    // The controller lists its own fields here, so a field added to describe() is checked without
    // touching this test.
    race.ui().describe(fields);
    for (const auto& [name, value] : fields.values().items()) {
        EXPECT_FALSE(value.is_null()) << name << " is not wired";
    }
    std::string error;
    // The track file is read again from disk, so the star times are compared with their source and
    // not with another copy inside the scene.
    const auto track = content::loadTrack(content::trackFolder() / content::levelTrackFile(1), error);
    ASSERT_TRUE(track) << error;
    const auto& stars = race.ui().panels.gameFinish.stars;
    EXPECT_EQ(stars.Star1Time, track->stars[0]);
    EXPECT_EQ(stars.Star2Time, track->stars[1]);
    EXPECT_EQ(stars.Star3Time, track->stars[2]);
    EXPECT_NE(race.ui().sounds.countDown, nullptr);
    EXPECT_NE(race.ui().sounds.countStart, nullptr);
    EXPECT_NE(race.ui().sounds.music->clip(), nullptr);
}

TEST(RaceHud, EveryHandlerOfTheRaceHasAControl) {
    RaceScene race;
    // A multiset, because two handlers are each bound twice; a plain set would not notice if one
    // of the two buttons went missing.
    std::multiset<std::string> bound;
    // Controls on hidden panels are listed as well: the race is neither paused nor finished and no
    // power-up is owned, yet their handlers are expected below.
    for (auto* control : race.world.scene().behavioursOf<sw::ui::UiControl>()) {
        if (!control->handler().empty())
            bound.insert(control->handler());
    }
    const std::multiset<std::string> expected{"PauseGame",  "CameraSwitch", "DisableAudio", "DisableMusic",
                                              "ResumeGame", "RestartGame",  "RestartGame",  "MainMenu",
                                              "MainMenu",   "slowmotion",   "Nitro",        "cokparaal",
                                              "pasgec"};
    EXPECT_EQ(bound, expected) << "restart and menu sit on both the pause and the results panel";
}

// On every phone shape the game supports, the controls that show together lie on the screen and
// never overlap, so a thumb always hits what it sees.
TEST(RaceHud, ControlsFitTheScreenWithoutOverlapFrom4To3To21To9) {
    const std::pair<glm::ivec2, const char*> screens[] = {
        {{1920, 1080}, "16:9"}, {{2520, 1080}, "21:9"}, {{1440, 1080}, "4:3"}, {{1280, 720}, "16:9 small"}};
    for (const auto& [size, shape] : screens) {
        // Three states on each of four screens make twelve races, each loaded afresh so that no
        // pause or purchase carries over.
        for (const auto& [paused, powerUps] : {std::pair{false, false}, {true, false}, {false, true}}) {
            SCOPED_TRACE(std::string(shape) + (paused ? ", paused" : ", driving") +
                         (powerUps ? ", power-ups" : ""));
            RaceScene race(size, powerUps);
            if (paused) {
                race.ui().PauseGame();
                race.world.frames(1);
            }
            std::vector<std::pair<std::string, sw::ui::Rect>> shown;
            for (auto* control : race.world.scene().behavioursOf<sw::ui::UiControl>()) {
                // Controls that are hidden in this state may share a place with visible ones, so
                // only what shows together is compared.
                if (!control->visible())
                    continue;
                const auto p = race.placed(*control);
                ASSERT_TRUE(p) << control->name();
                shown.emplace_back(control->name(), p->bounds());
            }
            // The minimum also keeps the loops below from passing on an empty or nearly empty
            // list.
            EXPECT_GE(shown.size(), paused ? 5u : 7u) << "pedals, steering and handbrake, pause and camera";
            const glm::vec2 screen(size);
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const auto& [name, r] = shown[i];
                EXPECT_TRUE(r.min.x >= 0.0f && r.min.y >= 0.0f && r.max.x <= screen.x && r.max.y <= screen.y)
                    << name << " leaves the screen";
                // Starting at i + 1 compares each pair once and never a control with itself.
                for (std::size_t j = i + 1; j < shown.size(); ++j) {
                    const auto& [other, q] = shown[j];
                    // The comparisons are strict, so rectangles that only share an edge do not
                    // count as overlapping. With x spans 0 to 100 and 100 to 200, q.min.x <
                    // r.max.x is 100 < 100, which is false.
                    const bool overlap =
                        r.min.x < q.max.x && q.min.x < r.max.x && r.min.y < q.max.y && q.min.y < r.max.y;
                    EXPECT_FALSE(overlap) << name << " overlaps " << other;
                }
            }
        }
    }
}

// What shows at the top of the screen while drifting, and the notices that come up then (a coin
// bag picked up mid-drift, a free-drive drift paid out, the wrong-way sign), never cover each other.
TEST(RaceHud, TheDriftRingMultiplierCoinNoticeAndWrongWaySignDoNotOverlap) {
    const glm::ivec2 screens[] = {{1920, 1080}, {2520, 1080}, {1440, 1080}, {1280, 720}};
    const char* names[] = {"Drift Ring", "Drift Score",      "Drift Multiplier", "Coin Notice",
                           "Wrong Way",  "Race Stats Shade", "Brake Warning"};
    for (const glm::ivec2& size : screens) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        RaceScene race(size);
        // All are forced on at once, whatever the race is doing, to get the most crowded case
        // without having to drift or pick anything up.
        for (const char* name : names)
            race.object(name).setActive(true);
        race.world.frames(1);
        std::vector<std::pair<std::string, sw::ui::Rect>> shown;
        for (const char* name : names) {
            const auto* element = race.object(name).get<sw::ui::UiElement>();
            ASSERT_NE(element, nullptr) << name;
            const auto p = race.placed(*element);
            ASSERT_TRUE(p) << name;
            shown.emplace_back(name, p->bounds());
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                // Pairs come out in the order of `names`, so the exception below matches only
                // while "Drift Ring" is listed before "Drift Score".
                const auto& [a, r] = shown[i];
                const auto& [b, q] = shown[j];
                // The score is drawn inside the ring on purpose.
                if (a == "Drift Ring" && b == "Drift Score")
                    continue;
                const bool overlap =
                    r.min.x < q.max.x && q.min.x < r.max.x && r.min.y < q.max.y && q.min.y < r.max.y;
                EXPECT_FALSE(overlap) << a << " overlaps " << b;
            }
        }
    }
}

TEST(RaceHud, HeldOnScreenButtonsDriveTheVehicle) {
    using Touch = sw::PlayerControls::TouchButtons;
    // Each button is paired with a pointer to the flag it should set, so one loop can check both
    // the held flag and all the rest.
    const std::pair<const char*, bool Touch::*> buttons[] = {{"Throttle", &Touch::throttle},
                                                             {"Brake", &Touch::brake},
                                                             {"Steer Left", &Touch::left},
                                                             {"Steer Right", &Touch::right},
                                                             {"Handbrake", &Touch::handbrake}};
    RaceScene race;
    sw::VehicleController& car = *game::AIControl::CurrentVehicle;
    ASSERT_TRUE(race.object("Buttons UI").activeInHierarchy()) << "no saved control mode shows the buttons";
    for (const auto& [name, held] : buttons) {
        SCOPED_TRACE(name);
        const glm::vec2 at = race.placed(race.element<sw::ui::Button>(name))->centre();
        race.touch(3, at, true);
        // The finger stays down for two more frames, which shows that the flag lasts as long as
        // the touch and is not just a pulse on the first frame.
        race.world.frames(2);
        EXPECT_TRUE(car.touchButtons.*held);
        // Despite its name this counts the held button too, so the expected total is 1, not 0.
        int others = 0;
        for (const auto& [n, h] : buttons)
            others += (car.touchButtons.*h) ? 1 : 0;
        EXPECT_EQ(others, 1) << "only the held button";
        race.touch(3, at, false);
        // The frame run inside touch() must be enough to clear the flag; no further frame is
        // given.
        EXPECT_FALSE(car.touchButtons.*held);
    }
}

TEST(RaceHud, TheCameraButtonStepsTheChaseCamerasView) {
    RaceScene race;
    ASSERT_NE(game::VehicleCamera::manage, nullptr);
    // Compared with the starting view, so the test does not depend on which view a race begins
    // with. A press and its release together must count as one step.
    const int before = game::VehicleCamera::manage->Switch;
    const glm::vec2 at = race.placed(race.element<sw::ui::Button>("Camera"))->centre();
    race.touch(4, at, true);
    race.touch(4, at, false);
    EXPECT_EQ(game::VehicleCamera::manage->Switch, before + 1);
}

// The brake warning's word fades with its badge: dimmed while there is nothing to warn of (it
// used to stay bright red all race long). How it lights with the badge: LabelFade below.
TEST(RaceHud, TheBrakeWarningsWordIsFaintWhileItsBadgeIsDimmed) {
    RaceScene race;
    auto& badge = race.element<sw::ui::Image>("Brake Warning");
    auto& word = race.element<sw::ui::Text>("Brake Warning Label");
    race.world.frames(2);
    // If the warning were already on, the badge would rightly be bright and the checks below would
    // mean nothing.
    ASSERT_FALSE(race.ui().carBrakeWarning);
    EXPECT_LT(badge.color().w, 0.5f) << "nothing to warn of: a dimmed badge";
    EXPECT_FLOAT_EQ(word.color().w, badge.color().w) << "and a word as faint";
}

TEST(LabelFade, AWordKeepsItsOwnAlphaTimesItsBadges) {
    test::TestWorld world;
    sw::ui::Image* badge = nullptr;
    sw::ui::Text* word = nullptr;
    // The callback fills in `badge` and `word`, which are used after the load to drive and read
    // the scene.
    world.load([&](sw::Scene& scene) {
        content::MenuKit kit(scene);
        sw::SceneObject* canvas = scene.create("Canvas");
        canvas->add<sw::ui::Canvas>();
        badge = kit.image("Badge", canvas, {0.5f, 0.5f}, {}, {100.0f, 100.0f}, glm::vec4(1.0f), "circle");
        word = kit.text("Word", &badge->object(), {0.5f, 0.5f}, {}, {100.0f, 40.0f}, "BRAKE", 30);
        // An alpha other than 1 tells multiplying from copying: at a badge alpha of 0.2 the word
        // must be at 0.8 * 0.2 = 0.16, where a copy would give 0.2.
        word->setColor({0.9f, 0.1f, 0.1f, 0.8f});
        auto* fade = badge->object().add<content::LabelFade>();
        fade->badge = badge;
        fade->label = word;
    });
    // The return from 0 to 1 matters. The word must come back to 0.8, so the fade has to remember
    // the word's own alpha; multiplying the current one would leave it at 0 for good.
    for (const float alpha : {1.0f, 0.2f, 0.0f, 1.0f}) {
        SCOPED_TRACE(alpha);
        badge->setColor({1.0f, 1.0f, 1.0f, alpha});
        world.frames(1);
        EXPECT_FLOAT_EQ(word->color().w, 0.8f * alpha);
        EXPECT_FLOAT_EQ(word->color().x, 0.9f) << "only the alpha follows";
    }
}

// The drift ring's dark disc: there while the ring shows, so the score reads over a bright sky, and
// gone between slides; at the start of a race nothing is drifting.
TEST(RaceHud, TheDriftRingsShadeShowsOnlyWithTheRing) {
    RaceScene race;
    race.world.frames(2);
    auto& shade = race.element<sw::ui::Image>("Drift Ring Shade");
    EXPECT_FALSE(shade.enabled()) << "no slide, no ring, no disc";

    // The race at rest shows only the hidden case, so a second, small world steps the ring's fill
    // by hand.
    test::TestWorld world;
    sw::ui::Image* ring = nullptr;
    sw::ui::Image* disc = nullptr;
    world.load([&](sw::Scene& scene) {
        content::MenuKit kit(scene);
        sw::SceneObject* canvas = scene.create("Canvas");
        canvas->add<sw::ui::Canvas>();
        disc = kit.image("Disc", canvas, {0.5f, 0.5f}, {}, {90.0f, 90.0f}, glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));
        ring = kit.image("Ring", canvas, {0.5f, 0.5f}, {}, {100.0f, 100.0f}, glm::vec4(1.0f), "ring");
        ring->setFillMethod(sw::ui::Image::FillMethod::Radial360);
        auto* rs = ring->object().add<content::RingShade>();
        rs->ring = ring;
        rs->shade = disc;
    });
    // Any fill above zero shows the disc, a partial 0.3 as much as a full ring, and the last 0
    // checks that it goes away again.
    for (const float fill : {0.0f, 0.3f, 1.0f, 0.0f}) {
        SCOPED_TRACE(fill);
        ring->setFillAmount(fill);
        world.frames(1);
        EXPECT_EQ(disc->enabled(), fill > 0.0f);
    }
}

}  // namespace
