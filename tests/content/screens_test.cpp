// Pictures of the game's screens, taken through the automation interface and checked for what a
// person looking at them would expect. Each screen is one call of shootScreen (or shootGame); the
// pictures stay in $SIDEWAYS_SHOTS (or the test's temporary folder) for looking at.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/game_shot.h"
#include "support/xvfb.h"

namespace {

glm::vec3 mean(const sw::render::Image& img, int x0, int y0, int x1, int y1) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int y = y0; y < y1; y += 4) {
        for (int x = x0; x < x1; x += 4, ++n)
            sum += glm::vec3(img.pixel(x, y));
    }
    return n > 0 ? sum / static_cast<float>(n) : sum;
}

// The part of the pixels in a box that pass a test: text is too thin for a mean.
template <typename Test>
float share(const sw::render::Image& img, int x0, int y0, int x1, int y1, Test test) {
    int hits = 0, n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x, ++n)
            hits += test(glm::vec3(img.pixel(x, y))) ? 1 : 0;
    }
    return n > 0 ? static_cast<float>(hits) / static_cast<float>(n) : 0.0f;
}

// The UI's accent colours as drawn: the gold of the main buttons and the yellow of the drift ring.
bool gold(glm::vec3 c) {
    return c.x > 0.4f && c.y > 0.25f && c.y < c.x && c.z < 0.12f;
}
bool yellow(glm::vec3 c) {
    return c.x > 0.85f && c.y > 0.6f && c.z < 0.35f;
}
bool red(glm::vec3 c) {
    return c.x > 0.5f && c.y < 0.25f && c.z < 0.25f;
}
float brightness(glm::vec3 c) {
    return (c.x + c.y + c.z) / 3.0f;
}

// A point of an image's rectangle (from the last `dump ui`) as drawn: `u`, `v` in 0 … 1 from its
// bottom left, moved `dx` pixels to the right.
glm::vec3 pixelOf(const test::Shot& shot, const std::string& name, float u, float v, float dx = 0.0f) {
    const nlohmann::json e = shot.ui(name, "image");
    if (!e.is_object() || !e.contains("rect")) {
        ADD_FAILURE() << name << " is not laid out";
        return glm::vec3(0.0f);
    }
    const auto r = e["rect"].get<std::vector<float>>();
    const float x = r[0] + u * r[2] + dx;
    const float row = static_cast<float>(shot.image.height()) - (r[1] + v * r[3]);
    return glm::vec3(shot.image.pixel(static_cast<int>(x), static_cast<int>(row)));
}
bool shown(const test::Shot& shot, const std::string& name) {
    return shot.ui(name, "image").value("visible", false);
}

// From the menu to the showroom, as a player taps there.
const std::string kShowroom = "frames 5\ntap @CurrentPanel(1)\nframes 10\n";

// A slide a player provokes on the first long bend: the autopilot brings the car up to speed, then
// a flick of the wheel with the handbrake, and the wheel let go so the tail stays out.
const std::string kDrift =
    "wait 4\nautopilot on\nwait 9\nautopilot off\nkey down up\nkey down right\nkey down space\n"
    "wait 0.3\nkey up space\nwait 0.3\nkey up right\nwait 1.4\ndump race\ndump ui";

TEST(Screens, RaceDuringTheCountdown) {
    const sw::render::Image img = test::shootGame("race-countdown", "wait 1.5", {"--scene", "1"});
    ASSERT_FALSE(img.empty());
    EXPECT_GT(test::colourSpread(img), 0.1f) << "a scene, not a blank screen";
    const glm::vec3 sky = mean(img, 450, 30, 740, 60);
    EXPECT_GT(sky.z, sky.x + 0.1f) << "sky above the horizon";
    const glm::vec3 road = mean(img, 200, 680, 400, 715);
    EXPECT_LT(road.z, sky.z) << "the road below is darker than the sky";
    EXPECT_FALSE(yellow(mean(img, 610, 80, 622, 94))) << "no drift yet: the ring is empty";
}

TEST(Screens, DriftLightsTheRing) {
    const test::Shot shot = test::shootScreen("race-drift", kDrift, {"--scene", "1"});
    const sw::render::Image& img = shot.image;
    ASSERT_FALSE(img.empty());
    const nlohmann::json race = shot.race();
    ASSERT_TRUE(race.is_object());
    ASSERT_GT(race.value("driftAmount", 0), 100) << "the slide is under way and scoring";
    const nlohmann::json ring = shot.ui("Drift Ring", "image");
    ASSERT_TRUE(ring.is_object());
    EXPECT_TRUE(ring.value("visible", false));
    EXPECT_EQ(ring.value("fill", 0.0), 1.0);
    EXPECT_NE(shot.text("Drift Score"), "") << "the coins of the slide show inside the ring";
    EXPECT_EQ(shot.text("Drift Score").find_first_not_of("0123456789"), std::string::npos);
    // The ring sits at the top centre, turning about its own centre: its left and right sides
    // drawn in yellow, however far it has spun.
    const glm::vec3 left = mean(img, 583, 86, 593, 98), right = mean(img, 687, 86, 697, 98);
    EXPECT_TRUE(yellow(left)) << left.x << " " << left.y << " " << left.z;
    EXPECT_TRUE(yellow(right)) << right.x << " " << right.y << " " << right.z;
    EXPECT_FALSE(yellow(mean(img, 632, 52, 648, 62))) << "a ring, not a disc: inside it the sky shows";
    const glm::vec3 car = mean(img, 530, 455, 600, 490);
    EXPECT_TRUE(red(car)) << "the car in front of the camera: " << car.x << " " << car.y << " " << car.z;
    // Tyre smoke trails from the rear wheels over the dark road, thin enough that the car shows. It
    // comes in puffs: the lightest 40-pixel patch behind the car is the trail.
    const glm::vec3 road = mean(img, 350, 450, 450, 520);
    glm::vec3 smoke(0.0f);
    for (int y = 540; y <= 660; y += 20)
        for (int x = 500; x <= 660; x += 20)
            if (const glm::vec3 patch = mean(img, x, y, x + 40, y + 40);
                brightness(patch) > brightness(smoke))
                smoke = patch;
    EXPECT_GT(brightness(smoke), brightness(road) + 0.05f) << "a light trail behind the car";
    EXPECT_LT(std::max({smoke.x, smoke.y, smoke.z}) - std::min({smoke.x, smoke.y, smoke.z}), 0.12f)
        << "grey smoke, not a coloured part of the scene";
}

TEST(Screens, PausePanelStopsTheRaceBehindADimmedBackdrop) {
    const test::Shot shot = test::shootScreen(
        "race-pause", "wait 6\ntap @PauseGame\nframes 10\ndump race\ndump ui", {"--scene", "1"});
    const sw::render::Image& img = shot.image;
    ASSERT_FALSE(img.empty());
    const nlohmann::json race = shot.race();
    ASSERT_TRUE(race.is_object());
    EXPECT_TRUE(race.value("gamePaused", false));
    EXPECT_EQ(race.value("timeScale", 1.0), 0.0);
    EXPECT_EQ(shot.text("Pause Title"), "PAUSED");
    EXPECT_EQ(shot.text("Resume Label"), "RESUME");
    EXPECT_EQ(shot.text("Current Time"), "<hidden>") << "the race HUD steps aside";
    const glm::vec3 sky = mean(img, 300, 200, 980, 220);
    EXPECT_LT(sky.z, 0.45f) << "the bright sky only shows dimmed behind the panel";
    EXPECT_GT(test::colourSpread(img), 0.02f) << "the race still shows through";
    EXPECT_GT(brightness(mean(img, 470, 325, 560, 395)), brightness(mean(img, 470, 615, 560, 700)))
        << "the RESUME button stands out from the backdrop";
}

TEST(Screens, ResultsPanelAfterALapOnAutopilot) {
    const test::Shot shot = test::shootScreen(
        "race-results",
        // Every money pickup found in earlier runs: no pickup notice and no bonus offer come over
        // the results.
        "prefs set para1alindi int 1\nprefs set para2alindi int 1\nprefs set para3alindi int 1\n"
        "prefs set para4alindi int 1\nprefs set para5alindi int 1\nprefs set para6alindi int 1\n"
        "prefs set para7alindi int 1\nprefs set para8alindi int 1\nprefs set para9alindi int 1\n"
        "prefs set para10alindi int 1\nwait 4\nautopilot on\nuntil GameUI.gameFinished true 240\ndump "
        "race\nframes 60\n"
        "dump ui",
        {"--scene", "1"});
    const sw::render::Image& img = shot.image;
    ASSERT_FALSE(img.empty());
    const nlohmann::json race = shot.race();
    ASSERT_TRUE(race.is_object());
    EXPECT_TRUE(race.value("gameFinished", false));
    const float best = race.value("playerBestTime", 0.0f);
    EXPECT_GT(best, 20.0f) << "a whole lap, timed";
    EXPECT_EQ(race.value("currentLap", 0), 1);
    EXPECT_EQ(shot.text("Results Title"), "FINISH");
    EXPECT_EQ(shot.text("Your Time").rfind("Current: 00:", 0), 0u) << shot.text("Your Time");
    EXPECT_EQ(shot.text("Your Time").substr(9), shot.text("Result Best").substr(6))
        << "the first lap is the best one";
    EXPECT_EQ(shot.text("Results Restart Label"), "RESTART");
    EXPECT_EQ(shot.text("Current Time"), "<hidden>");
    // Stars earned by the time are drawn white above the times, the others greyed.
    for (const auto& [index, x] : {std::pair{1, 512}, std::pair{2, 640}, std::pair{3, 766}}) {
        const nlohmann::json star = shot.ui("Star " + std::to_string(index), "image");
        ASSERT_TRUE(star.is_object());
        const bool earned = star.value("color", std::vector<float>{0, 0, 0, 0}).at(0) == 1.0f;
        const float drawn = brightness(mean(img, x - 6, 186, x + 6, 200));
        if (earned) {
            EXPECT_GT(drawn, 0.9f) << "star " << index;
        } else {
            EXPECT_LT(drawn, 0.6f) << "star " << index;
        }
    }
    EXPECT_LT(brightness(mean(img, 560, 186, 580, 200)), 0.4f) << "between the stars the backdrop";
    EXPECT_GT(share(img, 540, 495, 740, 532, yellow), 0.08f) << "the total in the accent colour";
}

TEST(Screens, MainMenu) {
    const test::Shot shot = test::shootScreen("menu", "frames 30\ndump ui");
    const sw::render::Image& img = shot.image;
    ASSERT_FALSE(img.empty());
    EXPECT_GT(test::colourSpread(img), 0.1f) << "the menu's car and panels, not a blank screen";
    EXPECT_EQ(shot.text("Title"), "SIDEWAYS");
    EXPECT_EQ(shot.text("Play Label"), "PLAY");
    EXPECT_TRUE(gold(mean(img, 70, 230, 170, 290))) << "the gold PLAY button on the left";
    const glm::vec3 car = mean(img, 560, 320, 700, 350);
    EXPECT_TRUE(red(car)) << "the red car on its turntable, lit: " << car.x << " " << car.y << " " << car.z;
}

// The same menu drawn in a real window on a private X server: the window's path through the
// renderer (its own context, its default framebuffer read back) gives the offscreen picture.
TEST(Screens, MenuInAWindowMatchesTheOffscreenPicture) {
    const test::Xvfb xvfb;
    if (xvfb.display().empty())
        GTEST_SKIP() << "no Xvfb on this machine";
    const sw::render::Image window =
        test::shootGame("menu-window", "frames 30", {"--window", "--no-sound", "--frame-time", "0.0166667"});
    const sw::render::Image offscreen =
        test::shootGame("menu-offscreen", "frames 30", {"--frame-time", "0.0166667"});
    ASSERT_FALSE(window.empty());
    ASSERT_FALSE(offscreen.empty());
    ASSERT_EQ(window.width(), offscreen.width());
    ASSERT_EQ(window.height(), offscreen.height());
    float difference = 0.0f;
    int n = 0;
    for (int y = 0; y < window.height(); y += 8) {
        for (int x = 0; x < window.width(); x += 8, ++n)
            difference += glm::length(glm::vec3(window.pixel(x, y)) - glm::vec3(offscreen.pixel(x, y)));
    }
    EXPECT_LT(difference / static_cast<float>(n), 0.03f)
        << "the window shows what the offscreen picture shows";
    EXPECT_GT(test::colourSpread(window), 0.1f);
}

// The phones' graphics API: the same screens drawn on an OpenGL ES 3.0 context are the pictures
// the desktop context draws (a race on its way, with smoke, skid marks and motion blur, too).
TEST(Screens, AnEsContextDrawsTheSameScreens) {
    const std::vector<std::pair<std::string, std::string>> screens = {
        {"menu", "frames 30"}, {"garage", kShowroom}, {"race-drift", kDrift}};
    for (const auto& [name, script] : screens) {
        SCOPED_TRACE(name);
        std::vector<std::string> args = {"--frame-time", "0.0166667"};
        if (name == "race-drift")
            args.insert(args.end(), {"--scene", "1"});
        const sw::render::Image desktop = test::shootGame(name + "-gl", script, args);
        args.push_back("--gles");
        const sw::render::Image es = test::shootGame(name + "-gles", script, args);
        ASSERT_FALSE(desktop.empty());
        ASSERT_FALSE(es.empty());
        ASSERT_EQ(desktop.width(), es.width());
        ASSERT_EQ(desktop.height(), es.height());
        float difference = 0.0f, worst = 0.0f;
        int n = 0;
        for (int y = 0; y < es.height(); y += 4) {
            for (int x = 0; x < es.width(); x += 4, ++n) {
                const float d = glm::length(glm::vec3(es.pixel(x, y)) - glm::vec3(desktop.pixel(x, y)));
                difference += d;
                worst = std::max(worst, d);
            }
        }
        EXPECT_LT(difference / static_cast<float>(n), 0.002f);
        EXPECT_LT(worst, 0.1f) << "no part of the picture is missing or different";
        EXPECT_GT(test::colourSpread(es), 0.1f);
    }
}

TEST(Screens, ShowroomShowsTheCarAndItsCard) {
    const test::Shot shot = test::shootScreen("garage", kShowroom + "dump ui");
    const sw::render::Image& img = shot.image;
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(shot.text("Vehicle Name"), "Hatch");
    EXPECT_EQ(shot.text("Vehicle Price"), "BOUGHT") << "the first car is owned from the start";
    EXPECT_EQ(shot.text("Customize Label"), "CUSTOMIZE");
    EXPECT_EQ(shot.text("Title"), "<hidden>") << "the menu's title gives way to the showroom";
    EXPECT_TRUE(red(mean(img, 560, 320, 700, 350))) << "the car stands in the middle";
    EXPECT_TRUE(gold(mean(img, 1005, 515, 1070, 578))) << "the gold RACE button bottom right";
    EXPECT_LT(brightness(mean(img, 35, 300, 170, 480)), 0.2f) << "the dark vehicle card on the left";
}

TEST(Screens, WheelShopShowsTheSetsWithTheLockedOnesDimmed) {
    const test::Shot shot = test::shootScreen(
        "garage-wheels",
        kShowroom + "tap @CustomizeVehicle\nframes 10\ntap @OpenWheelShop\nframes 10\ndump ui");
    const sw::render::Image& img = shot.image;
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(shot.text("Wheel Shop Title"), "WHEEL SHOP");
    EXPECT_EQ(shot.text("Wheel Set 1 Label"), "SET 1");
    EXPECT_EQ(shot.text("Wheel Set 1 Lock Price"), "<missing>") << "the fitted set has no lock";
    EXPECT_EQ(shot.text("Wheel Set 2 Lock Price"), "2500");
    EXPECT_TRUE(gold(mean(img, 938, 542, 965, 598))) << "the gold FIT button";
    EXPECT_TRUE(red(mean(img, 560, 320, 700, 350))) << "the car above the tray";
    // The owned set's tile is lighter than a locked one under its shade.
    EXPECT_GT(brightness(mean(img, 238, 560, 250, 660)), brightness(mean(img, 348, 560, 360, 660)) + 0.03f);
}

// The pixels of a square around a point, as colours.
std::vector<glm::vec3> patch(const sw::render::Image& img, int cx, int cy, int half) {
    std::vector<glm::vec3> out;
    for (int y = cy - half; y < cy + half; ++y) {
        for (int x = cx - half; x < cx + half; ++x)
            out.push_back(glm::vec3(img.pixel(x, y)));
    }
    return out;
}

float meanDifference(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += glm::length(a[i] - b[i]);
    return a.empty() ? 0.0f : sum / static_cast<float>(a.size());
}

TEST(Screens, WheelShopIconsShowSixDifferentRims) {
    std::string owned;  // no lock over any icon
    for (int k = 1; k <= 5; ++k)
        owned += "prefs set teker" + std::to_string(k) + "alindi int 1\n";
    const test::Shot shot = test::shootScreen(
        "garage-wheel-icons",
        owned + kShowroom + "tap @CustomizeVehicle\nframes 10\ntap @OpenWheelShop\nframes 10\ndump ui");
    const sw::render::Image& img = shot.image;
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(shot.text("Wheel Set 6 Label"), "SET 6");
    // The six icons sit in a row on the tray, 110 pixels apart.
    std::vector<std::vector<glm::vec3>> icons;
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("set " + std::to_string(k + 1));
        icons.push_back(patch(img, 283 + 110 * k, 619, 30));
        float tyre = 0.0f, rim = 0.0f;
        for (const glm::vec3& c : icons.back()) {
            tyre += brightness(c) < 0.08f ? 1.0f : 0.0f;
            rim += brightness(c) > 0.55f ? 1.0f : 0.0f;
        }
        const float n = static_cast<float>(icons.back().size());
        EXPECT_GT(tyre / n, 0.2f) << "a dark tyre round the rim";
        EXPECT_GT(rim / n, 0.05f) << "a light rim inside it";
    }
    for (int a = 0; a < 6; ++a) {
        for (int b = a + 1; b < 6; ++b) {
            EXPECT_GT(meanDifference(icons[a], icons[b]), 0.04f)
                << "set " << a + 1 << " and set " << b + 1 << " look alike";
        }
    }
}

// A race with wheel set N fitted, seen from the camera button's fourth view: the car's side, its
// front wheel facing the camera.
std::string raceWithWheels(int set, const std::string& garage = "") {
    return "prefs set takilanTeker int " + std::to_string(set) + "\nframes 3\n" + garage +
           "tap @CurrentPanel(2)\nframes 3\ntap @StartGame\nuntil scene level1 10\nwait 1\n"
           "tap @CameraSwitch\ntap @CameraSwitch\ntap @CameraSwitch\ntap @CameraSwitch\nwait 0.5\n"
           "dump material Vehicle 0 Wheels";
}

TEST(Screens, TheFittedWheelSetIsTheOneOnTheRaceCar) {
    const sw::render::Image first = test::shootGame("race-wheels-1", raceWithWheels(0));
    const sw::render::Image again = test::shootGame("race-wheels-1-again", raceWithWheels(0));
    const sw::render::Image fourth = test::shootGame("race-wheels-4", raceWithWheels(3));
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(again.empty());
    ASSERT_FALSE(fourth.empty());
    const auto wheel = [](const sw::render::Image& img) { return patch(img, 580, 405, 50); };
    auto changed = [](const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
        float n = 0.0f;
        for (std::size_t i = 0; i < a.size(); ++i)
            n += glm::length(a[i] - b[i]) > 0.08f ? 1.0f : 0.0f;
        return n / static_cast<float>(a.size());
    };
    EXPECT_EQ(changed(wheel(first), wheel(again)), 0.0f) << "the same set, the same picture";
    EXPECT_GT(changed(wheel(first), wheel(fourth)), 0.15f) << "set 4's blades in place of set 1's spokes";
    float light = 0.0f;
    for (const glm::vec3& c : wheel(fourth))
        light += brightness(c) > 0.4f ? 1.0f : 0.0f;
    EXPECT_GT(light / 10000.0f, 0.1f) << "the rim's face is lit, not lost in the dark of the wheel";

    // The rim colour the garage gives the car still colours the new rims.
    const test::Shot coloured = test::shootScreen(
        "race-wheels-1-coloured",
        raceWithWheels(0,
                       "tap @CurrentPanel(1)\nframes 3\ntap @CustomizeVehicle\nframes 3\ntap @RandomColor\n"
                       "frames 3\ntap @OutCustomizeVehicle\nframes 3\n"));
    ASSERT_FALSE(coloured.image.empty());
    nlohmann::json rim;
    for (const std::string& line : coloured.run.lines()) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("material"))
            rim = j["material"]["colors"]["_Color"];
    }
    ASSERT_TRUE(rim.is_array()) << coloured.run.out;
    const glm::vec3 colour(rim[0].get<float>(), rim[1].get<float>(), rim[2].get<float>());
    ASSERT_GT(glm::length(colour - glm::vec3(1.0f)), 0.3f) << "the draw gave another colour than white";
    // Where the white rim is lightest, the coloured one takes the colour's balance of channels.
    glm::vec3 sum(0.0f);
    const auto white = wheel(first), tinted = wheel(coloured.image);
    for (std::size_t i = 0; i < white.size(); ++i) {
        if (brightness(white[i]) > 0.5f)
            sum += tinted[i];
    }
    const glm::vec3 seen = sum / std::max(1e-3f, std::max({sum.x, sum.y, sum.z}));
    const glm::vec3 wanted = colour / std::max({colour.x, colour.y, colour.z});
    EXPECT_LT(glm::length(seen - wanted), 0.35f) << seen.x << " " << seen.y << " " << seen.z << " against "
                                                 << wanted.x << " " << wanted.y << " " << wanted.z;
}

TEST(Screens, LevelPanelShowsTheFirstLevelsCard) {
    const test::Shot shot =
        test::shootScreen("level-select", "frames 5\ntap @CurrentPanel(2)\nframes 10\ndump ui");
    const sw::render::Image& img = shot.image;
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(shot.text("Level Title"), "SELECT LEVEL");
    EXPECT_EQ(shot.text("Level 1 Number"), "1");
    EXPECT_EQ(shot.text("Level 1 Best"), "NO TIME YET") << "a fresh store has no times";
    EXPECT_EQ(shot.text("Start Label"), "START");
    EXPECT_EQ(shot.text("Level Hint"), "FINISH A LEVEL TO OPEN THE NEXT ONE");
    EXPECT_EQ(shot.text("Level 1 Place"), "GREEN VALLEY") << "each card names its place";
    EXPECT_EQ(shot.text("Level 12 Place"), "VOLCANO NIGHT");
    EXPECT_GT(brightness(pixelOf(shot, "Level 1", 0.06f, 0.5f)), 0.9f)
        << "the first card, top left, white: it is the chosen one";
    EXPECT_GT(brightness(pixelOf(shot, "Level 1", 0.94f, 0.3f)), 0.9f);
    EXPECT_TRUE(gold(pixelOf(shot, "Level 1", 0.0f, 0.5f, -2.0f))) << "with a gold rim";
    EXPECT_TRUE(gold(mean(img, 460, 592, 560, 668))) << "the gold START button";
    // A locked card is dimmed over a dark backing, not see-through, and its padlock sits on a
    // badge off the number: the number stays light and whole on the dark card.
    EXPECT_FALSE(shown(shot, "Level 1 Lock"));
    EXPECT_TRUE(shown(shot, "Level 2 Lock"));
    EXPECT_EQ(shot.ui("Level 2 Number", "text").value("color", std::vector<float>{}).at(0), 0.92f)
        << "light ink on the dark card";
    const glm::vec3 locked = pixelOf(shot, "Level 6", 0.08f, 0.6f);  // over the sky
    EXPECT_LT(brightness(locked), 0.3f) << "the locked card is dark: " << locked.x << " " << locked.y;
}

TEST(Screens, SettingsCardShadesTheMenu) {
    const test::Shot shot =
        test::shootScreen("settings", "frames 5\ntap @SettingActive(true)\nframes 10\ndump ui");
    const sw::render::Image& img = shot.image;
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(shot.text("Settings Title"), "SETTINGS");
    EXPECT_EQ(shot.text("Erase Label"), "ERASE SAVE");
    EXPECT_EQ(shot.text("Quality ULTRA Label"), "ULTRA");
    EXPECT_TRUE(red(mean(img, 235, 555, 270, 605))) << "the red ERASE SAVE button";
    EXPECT_TRUE(gold(mean(img, 805, 555, 870, 605))) << "the gold CLOSE button";
    const glm::vec3 play = mean(img, 70, 230, 170, 290);
    EXPECT_FALSE(gold(play)) << "the PLAY button shows only dimmed through the shade";
    EXPECT_GT(play.x, 0.1f) << "but it still shows";
}

// The rim that marks a chosen option shows gold round it, where an option not chosen shows what
// lies around it; a dark paint shows as itself above its lock.
TEST(Screens, ChosenOptionsWearAGoldRimAndADarkPaintShowsUnderItsLock) {
    const test::Shot settings = test::shootScreen(
        "settings-quality", "frames 5\ntap @SettingActive(true)\ntap @QualitySetting(2)\nframes 5\ndump ui");
    EXPECT_TRUE(gold(pixelOf(settings, "Quality MEDIUM", 0.0f, 0.5f, -2.0f))) << "the chosen level's rim";
    EXPECT_FALSE(gold(pixelOf(settings, "Quality ULTRA", 0.0f, 0.5f, -2.0f))) << "no rim round another";
    EXPECT_TRUE(shown(settings, "Quality MEDIUM Tick"));
    EXPECT_FALSE(shown(settings, "Quality ULTRA Tick"));

    const std::string customize = kShowroom + "tap @CustomizeVehicle\nframes 5\n";
    const test::Shot smoke = test::shootScreen(
        "garage-smoke", customize + "tap @ActiveSmokeColor\ntap @ActiveCurrentColor(3)\nframes 5\ndump ui");
    EXPECT_TRUE(gold(pixelOf(smoke, "Smoke Swatch 3", 0.0f, 0.5f, -2.0f)));
    EXPECT_FALSE(gold(pixelOf(smoke, "Smoke Swatch 1", 0.0f, 0.5f, -2.0f)));

    const test::Shot paints = test::shootScreen(
        "garage-paint-marks", customize + "tap @OpenPaintShop\ntap @renk5\nframes 5\ndump ui");
    EXPECT_TRUE(gold(pixelOf(paints, "Paint 5", 0.0f, 0.5f, -3.0f)));
    EXPECT_FALSE(gold(pixelOf(paints, "Paint 6", 0.0f, 0.5f, -3.0f)));
    EXPECT_TRUE(shown(paints, "Paint 1 Worn")) << "a new player wears paint 1";
    EXPECT_TRUE(shown(paints, "Paint 14 Lock"));
    // Paint 14, a dark grey, stands apart from the dark tray above its lock.
    const glm::vec3 paint14 = pixelOf(paints, "Paint 14", 0.5f, 0.8f);
    const glm::vec3 tray = pixelOf(paints, "Paint Tray", 0.8f, 0.5f);
    EXPECT_GT(brightness(paint14), brightness(tray) + 0.08f)
        << paint14.x << " " << paint14.y << " " << paint14.z << " on " << tray.x << " " << tray.y << " "
        << tray.z;
}

// A swatch shows a paint as the car wears it: a two-tone's upper colour over its main one, a pearl
// turning from its face colour to its second hue across the swatch.
TEST(Screens, PaintSwatchesShowBothColoursOfATwoToneAndAPearl) {
    const std::string script = kShowroom +
                               "tap @CustomizeVehicle\nframes 5\ntap @OpenPaintShop\nframes 5\ndump ui\n"
                               "dump material \"Car Paint 5\"\ndump material \"Car Paint 8\"";
    const test::Shot shot = test::shootScreen("garage-paint-swatches", script);
    auto colour = [&shot](const std::string& material, const std::string& param) {
        for (const std::string& line : shot.run.lines()) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("material") && j["material"].value("name", "") == material)
                return glm::vec3(j["material"]["colors"][param][0].get<float>(),
                                 j["material"]["colors"][param][1].get<float>(),
                                 j["material"]["colors"][param][2].get<float>());
        }
        ADD_FAILURE() << "no " << param << " of " << material;
        return glm::vec3(-1.0f);
    };
    const glm::vec3 yellow = colour("Car Paint 5", "_Color"), top = colour("Car Paint 5", "_SecondaryPaint");
    ASSERT_GT(glm::length(yellow - top), 0.5f) << "a two-tone of two different colours";
    EXPECT_LT(glm::length(pixelOf(shot, "Paint 5", 0.5f, 0.9f) - top), 0.08f) << "the upper colour on top";
    EXPECT_LT(glm::length(pixelOf(shot, "Paint 5", 0.5f, 0.55f) - yellow), 0.08f) << "the main one under it";

    const glm::vec3 face = colour("Car Paint 8", "_Color"), turned = colour("Car Paint 8", "_SecondaryPaint");
    const glm::vec3 corner = pixelOf(shot, "Paint 8", 0.1f, 0.9f),
                    far = pixelOf(shot, "Paint 8", 0.92f, 0.5f);
    EXPECT_LT(glm::length(corner - face), glm::length(corner - turned)) << "the face colour at the top left";
    EXPECT_LT(glm::length(far - turned), glm::length(far - face)) << "turning to the second hue at the right";
}

// The paint studio's black swatch (the eighth of each colour row) shows on the dark panel by its
// light edge: right outside the swatch the edge is lighter than the panel beside it.
TEST(Screens, ThePaintStudiosBlackSwatchShowsOnItsPanel) {
    const test::Shot shot = test::shootScreen(
        "paint-studio-swatches",
        kShowroom +
            "tap @CustomizeVehicle\ntap @OpenPaintStudio\nuntil scene paintStudio 20\nframes 10\ndump ui",
        {"--size", "1920x1080"});
    ASSERT_FALSE(shot.image.empty());
    const glm::vec3 edge = pixelOf(shot, "Base Colour 8 Edge", 0.03f, 0.5f);
    const glm::vec3 panel = pixelOf(shot, "Base Colour 8 Edge", 0.0f, 0.5f, -3.0f);
    const glm::vec3 swatch = pixelOf(shot, "Base Colour 8", 0.5f, 0.5f);
    EXPECT_LT(brightness(swatch), 0.12f) << "a black swatch";
    EXPECT_GT(brightness(edge), brightness(panel) + 0.08f) << "its edge stands out from the panel";
}

TEST(Screens, PaintShopShowsThePreviewedPaint) {
    const std::string open =
        "frames 5\ntap @CurrentPanel(1)\nframes 10\ntap @CustomizeVehicle\nframes 10\n"
        "tap @OpenPaintShop\nframes 10\n";
    const sw::render::Image first = test::shootGame("garage-paint-1", open + "tap @renk1\nframes 10");
    const sw::render::Image fifth = test::shootGame("garage-paint-5", open + "tap @renk5\nframes 10");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(fifth.empty());
    // The car stands in the middle of the screen, above the swatches.
    const glm::vec3 a = mean(first, 560, 280, 720, 380), b = mean(fifth, 560, 280, 720, 380);
    EXPECT_GT(glm::length(a - b), 0.1f) << "another paint, another car";
}

}  // namespace
