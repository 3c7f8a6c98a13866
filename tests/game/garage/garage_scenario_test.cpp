// The garage driven through the game binary: paints and wheel sets bought, worn and fitted in the
// menu, then seen on the car the race creates, and the rim colour shared with it.
#include <gtest/gtest.h>

#include "game/menu/menu_script.h"

namespace {

using menutest::MenuScript;
using Json = nlohmann::json;

/// The material on the mesh renderer of the object named `object`, from a `dump fields MeshRenderer`.
Json materialOn(const Json& fields, const std::string& object) {
    // Returns the first match. When no object has the name the result is null, so the comparison
    // in the test fails instead of reading a missing entry.
    for (const Json& f : fields) {
        if (f["object"] == object)
            return f["values"]["material"];
    }
    return nullptr;
}

// One script walks the whole path: coins are set, paint and wheels are bought, worn and fitted,
// and the race is started. The `frames 1` after each purchase lets the shop swap its buy control
// for the wear or fit control before the next tap.
TEST(GarageScenario, WhatTheGarageChoseIsWhatTheRaceCarWears) {
    MenuScript game;
    const auto r = game.run(
        "prefs set GameScore int 10000\n"
        "tap @CurrentPanel(1)\ntap @CustomizeVehicle\n"
        "tap @RandomColor\ndump material Vehicle 0 Wheels\n"
        "tap @OpenPaintShop\ntap @renk5\ntap @renkBuy\nframes 1\ntap @selectButton\ntap @backRenk\n"
        "tap @OpenWheelShop\ntap @teker5\ntap @tekerBuy\nframes 1\ntap @tekerSelect\ntap @backTeker\n"
        "tap @OutCustomizeVehicle\ntap @CurrentPanel(2)\ntap @StartGame\nuntil scene level1 10\nframes 2\n"
        "dump store\ndump fields MeshRenderer\ndump object teker6A\ndump object teker1A\n"
        "dump material Vehicle 0 Wheels\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const Json store = MenuScript::values(MenuScript::dumps(r, "store").at(0));
    // One paint at 1000 and one wheel set at 2500 leave 6500 of the 10000 coins.
    EXPECT_EQ(store["GameScore"], 10000 - 1000 - 2500);
    EXPECT_EQ(store["renk5alindi"], 1);
    // Paints are numbered from 1 in button and bought flag but worn by an index from 0, so `renk5`
    // is stored as 4.
    EXPECT_EQ(store["giyilenRenk"], 4);
    EXPECT_EQ(store["teker5alindi"], 1);
    // Wheel sets use the index from 0 throughout, so `teker5` is stored as 5 and shows the objects
    // named `teker6`.
    EXPECT_EQ(store["takilanTeker"], 5);

    EXPECT_EQ(materialOn(MenuScript::dumps(r, "fields").at(0), "Body"),
              Json::parse(R"({"ref":"Car Paint 5"})"));
    const auto objects = MenuScript::dumps(r, "object");
    EXPECT_EQ(objects.at(0)["activeInHierarchy"], true) << "wheel set 6 is fitted";
    EXPECT_EQ(objects.at(1)["activeInHierarchy"], false);

    const auto rims = MenuScript::dumps(r, "material");
    // The first dump was taken in the menu after the random colour, the second in the race scene.
    EXPECT_EQ(rims.at(1)["colors"]["_Color"], rims.at(0)["colors"]["_Color"]) << "the rims are app-wide";
}

TEST(GarageScenario, ALockedPaintCannotBeWornAndANewCarWearsPaintOneAndSetOne) {
    MenuScript game;
    const auto locked = game.run(
        "tap @CurrentPanel(1)\ntap @CustomizeVehicle\ntap @OpenPaintShop\ntap @renk9\n"
        "frames 1\ntap @selectButton\n");
    // The last tap finds no visible button, which ends the script with code 3.
    EXPECT_EQ(locked.exitCode, 3) << "the wear button is hidden for a paint not bought";

    const auto race = game.run(
        "tap @CurrentPanel(2)\ntap @StartGame\nuntil scene level1 10\nframes 2\n"
        "dump fields MeshRenderer\ndump object teker1A\n");
    ASSERT_EQ(race.exitCode, 0) << race.err;
    EXPECT_EQ(materialOn(MenuScript::dumps(race, "fields").at(0), "Body"),
              Json::parse(R"({"ref":"Car Paint 1"})"));
    EXPECT_EQ(MenuScript::dumps(race, "object").at(0)["activeInHierarchy"], true);
}

TEST(GarageScenario, TheWheelShopsIconsWearTheShownCarsRimColour) {
    MenuScript game;
    const auto r = game.run(
        "tap @CurrentPanel(1)\ntap @CustomizeVehicle\ntap @RandomColor\ndump material Vehicle 0 Wheels\n"
        "tap @OpenWheelShop\nframes 2\ndump ui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json rim = MenuScript::dumps(r, "material").at(0)["colors"]["_Color"];
    ASSERT_TRUE(rim.is_array());
    // White is ruled out so that icons left untinted could not match by chance.
    ASSERT_NE(rim, Json::parse("[1,1,1,1]")) << "the draw gave the rims a colour";
    int icons = 0;
    const Json ui = MenuScript::dumps(r, "ui").at(0);
    for (const Json& e : ui) {
        const std::string name = e.value("name", "");
        // Keeps names that begin with "Wheel Set " and contain " Icon", leaving out those with
        // "Lock".
        if (name.rfind("Wheel Set ", 0) != 0 || name.find(" Icon") == std::string::npos ||
            name.find("Lock") != std::string::npos)
            continue;
        ++icons;
        // Compares red, green and blue; alpha is left out.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(e["color"][c].get<float>(), rim[c].get<float>(), 1e-4f) << name;
    }
    // Without the count, a dump with no matching icons would pass the loop unchecked.
    EXPECT_EQ(icons, 6);
}
}  // namespace
