// The menu driven through the game binary as a player drives it: taps, toggles and sliders on the
// controls, then the store and the dumps read back, across restarts where it matters.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menu_script.h"

namespace {

using menutest::MenuScript;
using Json = nlohmann::json;

TEST(MenuScenario, AFirstStartShowsEveryDefaultAndExitQuits) {
    MenuScript game;
    // The second store dump stands after the tap on exit, so it must not run. One dump in the
    // output, not two, is what shows that the game quit.
    const auto r = game.run("frames 2\ndump store\ndump ui\ntap @ClickExitButton\ndump store\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto stores = MenuScript::dumps(r, "store");
    ASSERT_EQ(stores.size(), 1u) << "nothing runs after the exit";
    EXPECT_EQ(
        MenuScript::values(stores[0]),
        Json::parse(R"({"BoughtVehicle0":1,"ControlMode":"Buttons","CurrentLevelNumber":0,"CurrentVehicle":0,
                              "GameScore":0,"QualitySettings":4,"Sensitivity":1.0,"donsunmu":0})"));
    // Taken before the exit, this dump shows the interface after two frames with no save at all.
    const Json ui = MenuScript::dumps(r, "ui").at(0);
    EXPECT_EQ(MenuScript::element(ui, "Play", "button")["visible"], true);
    // The Buy button belongs to the showroom, so it must be hidden while the main panel is up.
    EXPECT_EQ(MenuScript::element(ui, "Buy", "button")["visible"], false);
    EXPECT_EQ(MenuScript::element(ui, "Button Mode", "toggle")["on"], true);
    EXPECT_EQ(MenuScript::element(ui, "Accel Mode", "toggle")["on"], false);
    for (const char* on : {"Audio", "Music", "Vibration"})
        EXPECT_EQ(MenuScript::element(ui, on, "toggle")["on"], true) << on;
    EXPECT_EQ(MenuScript::element(ui, "Sensitivity", "slider")["value"], 1.0);
    EXPECT_EQ(MenuScript::element(ui, "Coins")["text"], "0");
    EXPECT_EQ(MenuScript::element(ui, "Vehicle Name")["text"], "Hatch");
}

TEST(MenuScenario, SettingsAreKeptAcrossARestart) {
    MenuScript game;
    // Each control is worked through its own handler name, and the settings panel must be opened
    // first because a tap needs a control the player can reach.
    const auto first = game.run(
        "tap @SettingActive(true)\n"
        "toggle @DisableAudioButton off\ntoggle @DisableMusicButton off\ntoggle @DisableVibration off\n"
        "toggle @ControlModeAccel on\ntap @QualitySetting(1)\nslider @EditSensitivity 0.35\n"
        "tap @SettingActive(false)\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;

    // A second run of the same MenuScript starts the game again on the save the first one left; a
    // new MenuScript would not carry it over.
    const auto second = game.run("frames 1\ndump store\ndump ui\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const Json store = MenuScript::values(MenuScript::dumps(second, "store").at(0));
    // A 1 here means the sound is off, the reverse of what the toggle shows; the same holds for
    // music and vibration.
    EXPECT_EQ(store["AudioActive"], 1);
    EXPECT_EQ(store["MusicActive"], 1);
    EXPECT_EQ(store["VibrationActive"], 1);
    EXPECT_EQ(store["ControlMode"], "Accel");
    EXPECT_EQ(store["QualitySettings"], 1);
    // The value is held as a float and read back as a double, so 0.35 is not exact and needs a
    // small tolerance.
    EXPECT_NEAR(store["Sensitivity"].get<double>(), 0.35, 1e-6);
    const Json ui = MenuScript::dumps(second, "ui").at(0);
    // Button Mode was not switched off by the script: it goes off because Accel Mode was switched
    // on.
    for (const char* off : {"Audio", "Music", "Vibration", "Button Mode"}) {
        EXPECT_EQ(MenuScript::element(ui, off, "toggle")["on"], false) << off;
    }
    EXPECT_EQ(MenuScript::element(ui, "Accel Mode", "toggle")["on"], true);
    EXPECT_NEAR(MenuScript::element(ui, "Sensitivity", "slider")["value"].get<double>(), 0.35, 1e-6);
}

TEST(MenuScenario, EraseAllLeavesOnlyTheStartUpDefaults) {
    MenuScript game;
    // The save is filled with coins, vehicles, upgrades, a best time and a colour, so that a key
    // missed by the erasing would show up. The three pairs of dumps are taken while the question
    // is up, after cancelling, and after erasing.
    const auto r = game.run(
        "prefs set GameScore int 50000\nprefs set BoughtVehicle1 int 1\nprefs set BoughtVehicle2 int 1\n"
        "prefs set CurrentVehicle int 2\nprefs set AudioActive int 1\nprefs set CurrentLevelUnlocked int 3\n"
        "prefs set BestTime1 float 61.5\nprefs set LevelStar1 int 3\nprefs set nitro int 1\n"
        "prefs set renk7alindi int 1\nprefs set teker2alindi int 1\nprefs set para4alindi int 1\n"
        "prefs set VehicleWheelsColor1 string AAAAgD8AAAAAAAAAAM3MTD4=\n"
        // The button only asks; cancelling the question keeps everything.
        "tap @SettingActive(true)\ntap @Show(EraseConfirm)\nframes 2\ndump ui\ndump store\n"
        "tap @Hide(EraseConfirm)\nframes 2\ndump ui\ndump store\n"
        "tap @Show(EraseConfirm)\ntap @EraseSave\nframes 3\n"
        "dump store\ndump material Vehicle 1 Wheels\ndump ui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto stores = MenuScript::dumps(r, "store");
    const auto uis = MenuScript::dumps(r, "ui");
    ASSERT_EQ(stores.size(), 3u);
    // Dumps 0 and 1 must hold the same save, since neither asking nor cancelling may erase
    // anything. They differ only in whether the question's button is visible.
    for (int asked : {0, 1}) {
        SCOPED_TRACE(asked == 0 ? "asked" : "cancelled");
        const Json kept = MenuScript::values(stores.at(static_cast<std::size_t>(asked)));
        EXPECT_EQ(kept["GameScore"], 50000);
        EXPECT_EQ(kept["renk7alindi"], 1);
        EXPECT_EQ(MenuScript::element(uis.at(static_cast<std::size_t>(asked)), "EraseConfirm ERASE",
                                      "button")["visible"],
                  asked == 0);
        // The settings panel stays visible under the question, so cancelling returns the player to
        // it.
        EXPECT_EQ(MenuScript::element(uis.at(static_cast<std::size_t>(asked)), "Settings Close",
                                      "button")["visible"],
                  true);
    }
    // The result must equal the store of a first start key for key: the comparison is of whole
    // objects, so one leftover upgrade or time would fail it.
    EXPECT_EQ(
        MenuScript::values(stores.at(2)),
        Json::parse(R"({"BoughtVehicle0":1,"ControlMode":"Buttons","CurrentLevelNumber":0,"CurrentVehicle":0,
                              "GameScore":0,"QualitySettings":4,"Sensitivity":1.0,"donsunmu":0})"));
    // A colour record was stored for vehicle 1, so its rims would keep that tint if the materials
    // were not set again after the erasing.
    const Json rims = MenuScript::dumps(r, "material").at(0);
    EXPECT_EQ(rims["colors"]["_Color"], Json::parse("[0.7,0.7,0.7,1.0]"));
    const Json ui = uis.at(2);
    EXPECT_EQ(MenuScript::element(ui, "Audio", "toggle")["on"], true);
    EXPECT_EQ(MenuScript::element(ui, "Play", "button")["visible"], true) << "the menu was rebuilt";
    EXPECT_EQ(MenuScript::element(ui, "EraseConfirm ERASE", "button")["visible"], false);
    // Settings was open when the save was erased; finding it closed shows that the scene was built
    // again and not just repainted.
    EXPECT_EQ(MenuScript::element(ui, "Settings Close", "button")["visible"], false);
}

TEST(MenuScenario, AVehicleIsBoughtAtExactlyItsPrice) {
    MenuScript game;
    // One script covers both sides of the price. It is refused at 9999, closes the notice, sets
    // the balance to 10000 and buys the same vehicle without stepping again.
    const auto r = game.run(
        "prefs set GameScore int 9999\ntap @CurrentPanel(1)\ntap @NextVehicle\ntap @BuyVehicle\n"
        "dump ui\ndump store\n"
        "tap @Hide(EnoughMoney)\nprefs set GameScore int 10000\ntap @BuyVehicle\nframes 1\n"
        "dump ui\ndump store\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto uis = MenuScript::dumps(r, "ui");
    const auto stores = MenuScript::dumps(r, "store");
    EXPECT_EQ(MenuScript::element(uis.at(0), "EnoughMoney OK", "button")["visible"], true);
    // Only the word "advert" is looked for, so the rest of the hint's wording can change freely.
    EXPECT_NE(MenuScript::element(uis.at(0), "EnoughMoney Hint")["text"].get<std::string>().find("advert"),
              std::string::npos)
        << "the notice says where coins come from";
    EXPECT_EQ(MenuScript::element(uis.at(0), "Vehicle Price")["text"], "COST: 10000");
    Json short_ = MenuScript::values(stores.at(0));
    EXPECT_EQ(short_["GameScore"], 9999);
    // The key is tested with contains because operator[] on a non-const JSON object would insert a
    // missing key as null instead of reporting it.
    EXPECT_FALSE(short_.contains("BoughtVehicle1"));

    EXPECT_EQ(MenuScript::element(uis.at(1), "EnoughMoney OK", "button")["visible"], false);
    // Buying changes the showroom in place after one frame: the price gives way to "BOUGHT" and
    // Customize appears.
    EXPECT_EQ(MenuScript::element(uis.at(1), "Vehicle Price")["text"], "BOUGHT");
    EXPECT_EQ(MenuScript::element(uis.at(1), "Customize", "button")["visible"], true);
    Json paid = MenuScript::values(stores.at(1));
    EXPECT_EQ(paid["GameScore"], 0);
    EXPECT_EQ(paid["BoughtVehicle1"], 1);
    EXPECT_EQ(paid["CurrentVehicle"], 1);
}

TEST(MenuScenario, RaceAndFreeDriveCannotBeTappedWhileAVehicleNotOwnedIsShown) {
    MenuScript game;
    for (const char* leave : {"tap @freedrive", "tap @CurrentPanel(2)"}) {
        SCOPED_TRACE(leave);
        // Both runs share one save, which works because vehicle 1 is shown but not owned: it is
        // not stored as the choice, so each run starts on vehicle 0.
        const auto r = game.run(std::string("tap @CurrentPanel(1)\ntap @NextVehicle\n") + leave + "\n");
        EXPECT_EQ(r.exitCode, 3);
        // The message is checked as well as the code, so that a script failing for some other
        // reason is not taken for a refused tap.
        EXPECT_NE(r.err.find("not interactable"), std::string::npos) << r.err;
    }
    // Stepping forward and back ends on the owned vehicle 0, so the same button now works. This
    // shows that the vehicle on show blocks the tap and not the route to the panel.
    const auto owned = game.run(
        "tap @CurrentPanel(1)\ntap @NextVehicle\ntap @PreviousVehicle\ntap @freedrive\n"
        "until scene freeDrive 5\n");
    EXPECT_EQ(owned.exitCode, 0) << owned.err;
}

TEST(MenuScenario, TheLevelPanelShowsTheSavedStarsAndBestTime) {
    MenuScript game;
    // The values are set in a run of their own and the game quits, so the next run has to read
    // them from the save at start-up.
    ASSERT_EQ(game.run("prefs set BestTime1 float 83.456\nprefs set LevelStar1 int 2\nquit\n").exitCode, 0);
    // The save's level 1 is position 0 in the list, which is why currentLevel(0) leads to the
    // scene level1.
    const auto r = game.run(
        "tap @CurrentPanel(2)\ndump ui\ntap @currentLevel(0)\ntap @StartGame\n"
        "until scene level1 10\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json ui = MenuScript::dumps(r, "ui").at(0);
    EXPECT_EQ(MenuScript::element(ui, "Level 1 Best")["text"], "BEST : 01:23.45");
    EXPECT_EQ(MenuScript::element(ui, "Level 1 Star 1")["color"], Json::parse("[1,1,1,1]"));
    EXPECT_EQ(MenuScript::element(ui, "Level 1 Star 2")["color"], Json::parse("[1,1,1,1]"));
    // The unlit colour itself is left open here; it is enough that the third star is not white
    // when two are earned.
    EXPECT_NE(MenuScript::element(ui, "Level 1 Star 3")["color"], Json::parse("[1,1,1,1]"));
    EXPECT_EQ(MenuScript::element(ui, "Level 1", "button")["interactable"], true);
}

TEST(MenuScenario, NitroIsBoughtAndSlowMotionUnlockedForGood) {
    MenuScript game;
    // The order matters: nitro takes the whole 2500, so slow motion is then unlocked with a
    // balance of 0 and does not need coins.
    const auto r = game.run(
        "prefs set GameScore int 2500\ntap @CurrentPanel(1)\ntap @OpenPowerUps\n"
        "tap @nitroAl\ntap @slowac\nframes 1\ndump store\ndump ui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json store = MenuScript::values(MenuScript::dumps(r, "store").at(0));
    EXPECT_EQ(store["GameScore"], 0);
    EXPECT_EQ(store["nitro"], 1);
    EXPECT_EQ(store["slowmotion"], 1);
    const Json ui = MenuScript::dumps(r, "ui").at(0);
    // A check mark takes the place of the price once an upgrade is owned.
    EXPECT_EQ(MenuScript::element(ui, "Nitro Price")["text"], "\u2713");
    EXPECT_EQ(MenuScript::element(ui, "Slow Motion Price")["text"], "\u2713");

    // This run uses the save of the first one, so the refused tap shows that the purchase outlasts
    // a restart and cannot be charged twice.
    const auto again = game.run("tap @CurrentPanel(1)\ntap @OpenPowerUps\ntap @nitroAl\n");
    EXPECT_EQ(again.exitCode, 3) << "the bought nitro's button stays disabled";
}

TEST(MenuScenario, NitroWithoutTheCoinsShowsTheNoticeAndStoresNothing) {
    MenuScript game;
    // 2499 is one coin below the price. Tapping the notice's own close button is how its
    // appearance is tested: the exit code of 0 means the tap was accepted.
    const auto r = game.run(
        "prefs set GameScore int 2499\ntap @CurrentPanel(1)\ntap @OpenPowerUps\ntap @nitroAl\n"
        "dump store\ntap @Hide(parayok)\ntap @ClosePowerUps\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json store = MenuScript::values(MenuScript::dumps(r, "store").at(0));
    EXPECT_EQ(store["GameScore"], 2499);
    // The key must be missing, not merely 0, so a refused purchase may write nothing at all.
    EXPECT_FALSE(store.contains("nitro"));
}

TEST(MenuScenario, ThePaintStudiosBackLeadsToTheCustomisationViewItWasOpenedFrom) {
    MenuScript game;
    // The first dump follows the return from the paint studio, the second the return from a race.
    // The customisation view is left by its own button in between, so only a remembered return
    // could bring it back.
    const auto r = game.run(
        "tap @CurrentPanel(1)\ntap @CustomizeVehicle\ntap @OpenPaintStudio\nuntil scene paintStudio 5\n"
        "tap @BackToGarage\nuntil scene menu 5\nframes 2\ndump ui\n"
        // Only that once: a race and back lands on the main panel again.
        "tap @OutCustomizeVehicle\ntap @CurrentPanel(2)\ntap @StartGame\nuntil scene level1 15\nwait 5\n"
        "tap @PauseGame\ntap @MainMenu\nuntil scene menu 15\nframes 2\ndump ui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto uis = MenuScript::dumps(r, "ui");
    ASSERT_EQ(uis.size(), 2u);
    // Usable asks for more than visible: the button must also be within reach of a tap, with
    // nothing lying over it.
    EXPECT_EQ(MenuScript::element(uis[0], "Paint Studio", "button")["usable"], true);
    EXPECT_EQ(MenuScript::element(uis[0], "Customize Done", "button")["usable"], true);
    EXPECT_EQ(MenuScript::element(uis[0], "Play", "button")["visible"], false);
    EXPECT_EQ(MenuScript::element(uis[1], "Play", "button")["usable"], true);
    // The return to the customisation view is used up by the first visit, so a later load of the
    // menu must not open it again.
    EXPECT_EQ(MenuScript::element(uis[1], "Paint Studio", "button")["visible"], false);
}

// Escape (a phone's back key) does what the way back on show does, one step a press: a notice or
// a question closes before the panel under it, and the main panel, with nowhere to go back to,
// stays.
TEST(MenuScenario, EscapeGoesBackOneStepFromEveryPanel) {
    // Each case names a way to reach a view and the buttons expected after one press of Escape, so
    // a new panel needs only a new row.
    struct Case {
        const char* what;
        std::string open;
        std::vector<std::string> usable;  ///< buttons a player can tap after the key
        std::vector<std::string> hidden;  ///< buttons gone after it
    };
    // The second string is built from the first, which works because declarators in one statement
    // are initialised from left to right.
    const std::string garage = "tap @CurrentPanel(1)\n", customise = garage + "tap @CustomizeVehicle\n";
    // The car and paint notices need no seeded save, because a new player has no coins and each
    // purchase is refused. The best lap row drives a whole race on autopilot first, since there is
    // no lap to watch before one is finished.
    const Case cases[] = {
        {"main panel: stays", "", {"Play"}, {}},
        {"showroom -> main panel", garage, {"Play"}, {"Showroom Back"}},
        {"level panel -> main panel", "tap @CurrentPanel(2)\n", {"Play"}, {"Level Back"}},
        {"settings -> main panel", "tap @SettingActive(true)\n", {"Play"}, {"Settings Close"}},
        {"erase question -> settings",
         "tap @SettingActive(true)\ntap @Show(EraseConfirm)\n",
         {"Settings Close", "Erase"},
         {"EraseConfirm Cancel"}},
        {"car notice -> showroom",
         garage + "tap @NextVehicle\ntap @BuyVehicle\n",
         {"Buy", "Showroom Back"},
         {"EnoughMoney OK"}},
        {"power-ups -> showroom", garage + "tap @OpenPowerUps\n", {"Showroom Back"}, {"Power-Ups Close"}},
        {"customisation -> showroom", customise, {"Customize", "Showroom Back"}, {"Customize Done"}},
        {"smoke palette -> customisation",
         customise + "tap @ActiveSmokeColor\n",
         {"Customize Done"},
         {"Smoke Palette Close"}},
        {"paint shop -> customisation",
         customise + "tap @OpenPaintShop\n",
         {"Customize Done"},
         {"Paint Back"}},
        {"paint notice -> paint shop",
         customise + "tap @OpenPaintShop\ntap @renk5\ntap @renkBuy\n",
         {"Paint Back"},
         {"parayokaq OK"}},
        {"wheel shop -> customisation",
         customise + "tap @OpenWheelShop\n",
         {"Customize Done"},
         {"Wheel Back"}},
        {"best lap -> level panel",
         "tap @CurrentPanel(2)\ntap @StartGame\nuntil scene level1 20\nwait 4\nautopilot on\n"
         "until GameUI.gameFinished true 240\nwait 3\ntap @pasgec\ntap @MainMenu\nuntil scene menu 20\n"
         "tap @CurrentPanel(2)\ntap @WatchBestLap\nuntil scene bestLap1 10\nframes 5\n",
         {"Level Back", "Start"},
         {"Play"}},
        {"paint studio -> customisation",
         customise + "tap @OpenPaintStudio\nuntil scene paintStudio 5\nframes 2\n",
         {"Customize Done"},
         {"Play"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new MenuScript for each case gives it an empty save, so the finished race or chosen
        // vehicle of one row cannot affect the next.
        MenuScript game;
        const auto r =
            game.run("frames 2\n" + c.open + "frames 2\nkey down escape\nframes 3\nkey up escape\n" +
                     "until scene menu 5\nframes 2\ndump ui\ndump store\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto uis = MenuScript::dumps(r, "ui");
        // Had Escape quit the game, the dump after it would not have run and the list would be
        // empty.
        ASSERT_EQ(uis.size(), 1u) << "the game goes on";
        for (const std::string& name : c.usable)
            EXPECT_EQ(MenuScript::element(uis[0], name, "button")["usable"], true) << name;
        // Hidden buttons are checked for visibility, not use: a panel left open underneath another
        // would pass a check on use alone.
        for (const std::string& name : c.hidden)
            EXPECT_EQ(MenuScript::element(uis[0], name, "button")["visible"], false) << name;
        EXPECT_EQ(MenuScript::values(MenuScript::dumps(r, "store").at(0))["BoughtVehicle0"], 1)
            << "the save is untouched";
    }
}

// While the screen fades to a race nothing under the fade can be reached: the back key (or a
// tap) used to open the main panel under it for a moment before the race came up.
TEST(MenuScenario, NothingUnderTheFadeToARaceAnswers) {
    MenuScript game;
    // Escape goes down two frames after the start, while the screen is still fading. Reaching
    // level1 at the end shows that the key did not cancel the race either.
    const auto r = game.run(
        "frames 2\ntap @CurrentPanel(2)\nframes 2\ntap @StartGame\nframes 2\nkey down escape\nframes 2\n"
        "key up escape\nframes 2\ndump ui\nuntil scene level1 20\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json ui = MenuScript::dumps(r, "ui").at(0);
    EXPECT_EQ(MenuScript::element(ui, "Level Back", "button")["visible"], true) << "the level panel stays";
    EXPECT_EQ(MenuScript::element(ui, "Play", "button")["visible"], false);
    // The whole interface is walked, so a control added later is covered too. Elements without a
    // usable entry, such as plain texts, count as not usable through the default of false.
    for (const Json& e : ui)
        EXPECT_NE(e.value("usable", false), true) << e["name"] << " can be reached under the fade";
}

// After the finish Escape no longer pauses; the back key answers the screen on show: first the
// bonus offer (declined, as NO THANKS), then the results (to the menu, as MENU).
TEST(MenuScenario, AfterTheFinishTheBackKeyDeclinesTheBonusThenLeavesForTheMenu) {
    MenuScript game;
    // The key is released between the two presses, so that each counts as its own step. The dumps
    // come before the first press, after it and after the second; the store is dumped only for the
    // first two.
    const auto r = game.run(
        "tap @CurrentPanel(2)\ntap @StartGame\nuntil scene level1 20\nwait 4\nautopilot on\n"
        "until GameUI.gameFinished true 240\nwait 3\ndump ui\ndump store\n"
        "key down escape\nframes 2\nkey up escape\nframes 3\ndump ui\ndump store\n"
        "key down escape\nframes 2\nkey up escape\nuntil scene menu 20\nframes 2\ndump ui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto uis = MenuScript::dumps(r, "ui");
    const auto stores = MenuScript::dumps(r, "store");
    ASSERT_EQ(uis.size(), 3u);
    EXPECT_EQ(MenuScript::element(uis[0], "Bonus Pass", "button")["usable"], true) << "the offer is up";
    EXPECT_EQ(MenuScript::element(uis[1], "Bonus Pass", "button")["visible"], false);
    // The results were behind the offer and can be used as soon as it is declined.
    EXPECT_EQ(MenuScript::element(uis[1], "Results Menu", "button")["usable"], true);
    // Both balances come from after the finish, so the race's own reward is already in them and
    // any difference could only be the bonus.
    EXPECT_EQ(MenuScript::values(stores.at(1))["GameScore"], MenuScript::values(stores.at(0))["GameScore"])
        << "declined: no bonus paid";
    EXPECT_EQ(MenuScript::element(uis[2], "Play", "button")["usable"], true);
}

}  // namespace
