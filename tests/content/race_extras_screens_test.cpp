// Pictures of what the driving scenes and the garage gained: the minimap and the finish marker in a
// race, a pickup's notice, the bonus offer, the advert, and the paint studio's four pages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "support/game_shot.h"

namespace {

using test::Shot;

/// Share of the pixels in a rectangle (origin top-left) that pass the test.
template <class Test>
float share(const sw::render::Image& img, int x0, int y0, int x1, int y1, Test test) {
    // Every second pixel is sampled in both directions, about a quarter of the area. The right and
    // bottom edges are exclusive, and an empty rectangle gives 0 instead of dividing by zero.
    int hits = 0, all = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2, ++all)
            hits += test(img.pixel(x, y)) ? 1 : 0;
    }
    return all > 0 ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

bool yellow(const glm::vec4& p) {
    // White fails on its blue and pure red on its green, so neither is taken for yellow.
    return p.x > 0.75f && p.y > 0.5f && p.z < 0.35f;
}

std::string everyPickupFound() {
    std::string s;
    // Adds one script line per pickup, from "prefs set para1alindi int 1" up to number 10.
    for (int n = 1; n <= 10; ++n)
        s += "prefs set para" + std::to_string(n) + "alindi int 1\n";
    return s;
}

TEST(RaceExtrasScreens, TheMinimapFollowsTheCarAndTheMarkerSitsOverTheFinishAhead) {
    // On the autopilot's lap of level 1 the finish comes into view some 20 s in.
    const Shot shot =
        test::shootScreen("race-minimap-marker",
                          everyPickupFound() + "wait 4\nautopilot on\nwait 22\ndump ui", {"--scene", "1"});
    // The marker's place is taken from the UI dump, so the check follows it wherever the car's
    // position puts it.
    const nlohmann::json marker = shot.ui("Finish Marker", "image");
    ASSERT_TRUE(marker.is_object());
    ASSERT_TRUE(marker.value("visible", false)) << "the finish lies ahead";
    const auto& r = marker["rect"];  // pixels, origin bottom-left
    const int h = shot.image.height();
    // The dump measures up from the bottom and the picture down from the top, so the top row is
    // the height less the rectangle's upper edge. In a picture 720 high, a marker at y 500 and 40
    // high starts at row 720 - 540 = 180.
    const int x0 = static_cast<int>(r[0].get<float>()),
              top = h - static_cast<int>(r[1].get<float>() + r[3].get<float>());
    EXPECT_GT(share(shot.image, x0, top, x0 + static_cast<int>(r[2].get<float>()),
                    top + static_cast<int>(r[3].get<float>()), yellow),
              0.1f)
        << "the arrow drawn where the dump says";
    // The minimap disc, right of the view: the road and the field from above, not the sky.
    const float sky =
        share(shot.image, 1110, 240, 1210, 340, [](const glm::vec4& p) { return p.z > p.x + 0.2f; });
    // Dark grey with a slight blue tint: (0.30, 0.32, 0.36) passes. Blue may exceed red by less
    // than 0.15 here but must exceed it by more than 0.2 for sky, so no pixel counts as both.
    const float road = share(shot.image, 1110, 240, 1210, 340, [](const glm::vec4& p) {
        return p.x < 0.4f && std::abs(p.y - p.x) < 0.06f && p.z >= p.x && p.z - p.x < 0.15f;
    });
    // Green must lead red by more than 0.15, while a road pixel keeps them within 0.06, so the two
    // shares never count the same pixel.
    const float field =
        share(shot.image, 1110, 240, 1210, 340, [](const glm::vec4& p) { return p.y > p.x + 0.15f; });
    EXPECT_LT(sky, 0.05f);
    EXPECT_GT(road, 0.15f) << "the road runs through the map";
    EXPECT_GT(field, 0.2f) << "the field either side";
}

TEST(RaceExtrasScreens, APickupShowsItsNoticeOverTheRace) {
    // The script waits for the notice's own state instead of a fixed time, so the picture does not
    // depend on exactly when the car reaches the pickup.
    const Shot shot = test::shootScreen(
        "race-pickup-notice", "wait 4\nautopilot on\nuntil NoticeTimer.pending 1 40\nframes 6\ndump ui",
        {"--scene", "1"});
    // The dot groups thousands, so this is the 1000 that a pickup adds in the sum of the bonus
    // test.
    EXPECT_EQ(shot.text("Coin Notice Text"), "+1.000 $");
    // Fixed pixels in the picture: moving the notice in the HUD means changing this rectangle as
    // well.
    EXPECT_GT(share(shot.image, 60, 218, 240, 262, yellow), 0.05f)
        << "the notice's yellow text, under the race figures";
}

TEST(RaceExtrasScreens, FindingTheLastPickupBringsTheBonusOfferOverTheResults) {
    std::string found;
    // Counting starts at 2, which leaves pickup 1 as the last one for the autopilot to find.
    for (int n = 2; n <= 10; ++n)
        found += "prefs set para" + std::to_string(n) + "alindi int 1\n";
    const Shot offer = test::shootScreen("race-bonus-offer",
                                         found +
                                             "prefs set GameScore int 100\nwait 4\nautopilot on\nuntil "
                                             "BonusOffer.offered true 240\nframes 3\ndump race\ndump ui",
                                         {"--scene", "1"});
    EXPECT_EQ(offer.text("Bonus Title"), "BONUS OFFER");
    // The default of -1 makes a missing timeScale fail, where a default of 0 would pass as a held
    // game.
    EXPECT_EQ(offer.race().value("timeScale", -1.0f), 0.0f) << "the game holds while the offer shows";
    EXPECT_GT(share(offer.image, 450, 205, 830, 265, yellow), 0.05f) << "the offer's title";

    // A second run repeats the same drive up to the offer, then accepts it, since each run yields
    // one picture.
    const Shot taken = test::shootScreen("race-bonus-taken",
                                         found +
                                             "prefs set GameScore int 100\nwait 4\nautopilot on\nuntil "
                                             "BonusOffer.offered true 240\ntap @cokparaal\n"
                                             "frames 2\ndump race\ndump store\ndump ui",
                                         {"--scene", "1"});
    // A caption that is not showing reads as "<hidden>", so this shows that the offer has closed.
    EXPECT_EQ(taken.text("Bonus Title"), "<hidden>");
    EXPECT_EQ(taken.race().value("timeScale", -1.0f), 1.0f);
    EXPECT_NE(taken.run.out.find("\"GameScore\":{\"int\":"), std::string::npos);
    const nlohmann::json store = [&] {
        nlohmann::json last;
        for (const std::string& line : taken.run.lines()) {
            // The output mixes dumps with other lines. With exceptions off, a line that is not
            // JSON gives a value that is no object and is passed over; the last store dump wins.
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("store"))
                last = j["store"];
        }
        return last;
    }();
    // 100 + the last pickup + the race's prizes + the bonus: at least 100 + 1000 + 2999.
    EXPECT_GE(store["GameScore"]["int"].get<int>(), 4099);
}

TEST(RaceExtrasScreens, TheAdvertCoversTheGarageThenPaysItsReward) {
    const Shot shot = test::shootScreen(
        "garage-advert",
        "prefs set GameScore int 100\ntap @CurrentPanel(1)\ntap @watchAdvert\nwait 1.5\ndump ui");
    // At 1.5 s the advert must still be up and counting. The second run differs only in waiting
    // 4.2 s, by which time it must have closed and paid.
    EXPECT_EQ(shot.text("Advert Title"), "SIDEWAYS PRO LEAGUE");
    EXPECT_EQ(shot.text("Advert Countdown"), "Reward in 3 s");
    const Shot after =
        test::shootScreen("garage-after-advert",
                          "prefs set GameScore int 100\ntap @CurrentPanel(1)\ntap @watchAdvert\nwait 4.2\n"
                          "dump ui");
    EXPECT_EQ(after.text("Advert Title"), "<hidden>");
    // The run starts with 100 coins, so 2600 means that the advert paid 2500.
    EXPECT_EQ(after.text("Coins"), "2600");
}

TEST(RaceExtrasScreens, ThePaintStudioShowsEachOfItsFourPages) {
    struct Page {
        // Used both in the tap command and in the picture's name, which keeps the four pictures
        // apart.
        const char* tap;
        const char* label;  ///< a caption only that page has
    };
    const Page pages[] = {{"BaseMenu", "Metallic Label"},
                          {"FlakesMenu", "Flakes Quantity Label"},
                          {"DecalsMenu", "Decal 3 Colour Label"},
                          {"ReflectionMenu", "Reflection Power Label"}};
    for (const Page& p : pages) {
        SCOPED_TRACE(p.tap);
        const Shot shot = test::shootScreen(std::string("paint-studio-") + p.tap,
                                            std::string("wait 2\ntap @") + p.tap + "\nframes 2\ndump ui",
                                            {"--scene", "paintStudio"});
        // All four captions are checked on every page: its own must show and the other three must
        // not. Comparing addresses works because both loops refer to elements of the same array.
        for (const Page& q : pages)
            EXPECT_EQ(shot.text(q.label) != "<hidden>", &q == &p) << q.label;
        // Rules out a picture that is nearly all one colour, which the caption checks alone would
        // not notice.
        EXPECT_GT(test::colourSpread(shot.image), 0.05f);
    }
}

}  // namespace
