// The menu's start-up from the saved state: what a first run leaves in the store and shows, and
// how each stored value comes back into the controls, materials and showroom.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/render/material.h"
#include "engine/store/base64.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/state/color_prefs.h"
#include "game/state/pref_keys.h"
#include "menu_world.h"

namespace {

using menutest::MenuWorld;
using Snapshot = std::vector<std::pair<std::string, sw::StoreValue>>;
namespace keys = game::keys;

TEST(MenuStartUp, EveryFieldOfTheMenuBehavioursIsWired) {
    MenuWorld w;
    const sw::Behaviour* behaviours[] = {&w.menu(), &w.manager(), &w.paints(), &w.wheels()};
    for (const sw::Behaviour* b : behaviours) {
        sw::Fields fields;
        // Each behaviour describes its own fields by name, so a field added to a description is
        // covered here without touching the test.
        b->describe(fields);
        for (const auto& [name, value] : fields.values().items()) {
            // A null value means the scene gave the field nothing to refer to; the type and field
            // name in the message tell which one.
            EXPECT_FALSE(value.is_null()) << b->typeName() << "." << name << " is not wired";
        }
    }
    EXPECT_EQ(w.menu().vehicleSetting.size(), 3u);
    EXPECT_EQ(w.menu().levelSetting.size(), 3u);
}

TEST(MenuStartUp, AnEmptyStoreOpensTheMainPanelWithEveryDefault) {
    MenuWorld w;
    // The chosen vehicle and the reset of the wheel-spin preview reach the store only once a frame
    // has run, so the snapshot at the end needs this one.
    w.world.frames(1);
    game::MainMenu& m = w.menu();

    EXPECT_TRUE(w.shown(m.menuPanels.MainMenu));
    EXPECT_FALSE(w.shown(m.menuPanels.SelectVehicle));
    EXPECT_FALSE(w.shown(m.menuPanels.SelectLevel));
    EXPECT_FALSE(w.shown(m.menuPanels.Settings));
    EXPECT_FALSE(w.shown(m.menuPanels.EnoughMoney));

    EXPECT_TRUE(m.menuGUI.ButtonMode->isOn());
    EXPECT_FALSE(m.menuGUI.AccelMode->isOn());
    EXPECT_TRUE(m.menuGUI.audio->isOn());
    EXPECT_TRUE(m.menuGUI.music->isOn());
    EXPECT_TRUE(m.menuGUI.vibrateToggle->isOn());
    EXPECT_FLOAT_EQ(m.menuGUI.sensitivity->value(), 1.0f);
    // Stored quality counts from 1 and the level index from 0, so the default of 4 is index 3.
    EXPECT_EQ(w.world.engine().graphics().quality().levelIndex(), 3);
    EXPECT_FLOAT_EQ(w.world.engine().audio().listenerVolume(), 1.0f);
    EXPECT_FALSE(m.menuMusic->mute);

    EXPECT_EQ(m.shownVehicle(), 0);
    for (std::size_t i = 0; i < m.vehicleSetting.size(); ++i) {
        const auto& v = m.vehicleSetting[i];
        SCOPED_TRACE(v.name);
        EXPECT_EQ(v.vehicle->activeSelf(), i == 0);
        // Vehicle 0 is owned from the start even with nothing stored, which gives the showroom a
        // vehicle it can fall back to.
        EXPECT_EQ(v.Bought, i == 0);
        EXPECT_EQ(v.ringMat->getColor("_DiffuseColor"), glm::vec4(1.0f));
        EXPECT_EQ(v.smokeMat->getColor("_TintColor"), glm::vec4(0.8f, 0.8f, 0.8f, 0.2f));
    }
    EXPECT_FALSE(m.levelSetting[0].locked);
    EXPECT_TRUE(m.levelSetting[1].locked);
    EXPECT_TRUE(m.levelSetting[2].locked);

    // The defaults, the showroom's chosen vehicle and the power-up shop's reset, and nothing else.
    EXPECT_EQ(w.store().snapshot(), (Snapshot{{"BoughtVehicle0", 1},
                                              {"ControlMode", std::string("Buttons")},
                                              {"CurrentLevelNumber", 0},
                                              {"CurrentVehicle", 0},
                                              {"GameScore", 0},
                                              {"QualitySettings", 4},
                                              {"Sensitivity", 1.0f},
                                              {"donsunmu", 0}}));
}

TEST(MenuStartUp, StoredSettingsComeBackIntoTheControls) {
    MenuWorld w([](sw::Store& s) {
        s.writeInt(keys::QualitySettings, 1);
        s.writeFloat(keys::Sensitivity, 0.35f);
        s.writeString(keys::ControlMode, keys::controlMode::Accel);
        // These three flags are inverted: a stored 1 means switched off, and a missing key means
        // on. That is why the toggles below must be off and the listener volume 0.
        s.writeInt(keys::AudioActive, 1);
        s.writeInt(keys::MusicActive, 1);
        s.writeInt(keys::VibrationActive, 1);
    });
    game::MainMenu& m = w.menu();
    EXPECT_EQ(w.world.engine().graphics().quality().levelIndex(), 0);
    EXPECT_EQ(w.store().readInt(keys::QualitySettings), 1) << "a stored quality is not rewritten";
    EXPECT_FLOAT_EQ(m.menuGUI.sensitivity->value(), 0.35f);
    EXPECT_TRUE(m.menuGUI.AccelMode->isOn());
    EXPECT_FALSE(m.menuGUI.ButtonMode->isOn());
    EXPECT_FALSE(m.menuGUI.audio->isOn());
    EXPECT_FLOAT_EQ(w.world.engine().audio().listenerVolume(), 0.0f);
    EXPECT_FALSE(m.menuGUI.music->isOn());
    EXPECT_TRUE(m.menuMusic->mute);
    EXPECT_FALSE(m.menuGUI.vibrateToggle->isOn());
    EXPECT_EQ(w.store().readString(keys::ControlMode), "Accel");
}

TEST(MenuStartUp, AStoredQualityOutsideTheLevelsTakesTheNearestOne) {
    // The smallest 32-bit value is here because subtracting 1 from it, to get from stored quality
    // to index, would overflow; the range has to be limited first. The values give indices 0, 0
    // and 3.
    const std::pair<std::int32_t, int> cases[] = {{std::numeric_limits<std::int32_t>::min(), 0},
                                                  {-3, 0},
                                                  {std::numeric_limits<std::int32_t>::max(), 3}};
    for (const auto& c : cases) {
        const std::int32_t stored = c.first;
        MenuWorld w([stored](sw::Store& s) { s.writeInt(keys::QualitySettings, stored); });
        EXPECT_EQ(w.world.engine().graphics().quality().levelIndex(), c.second) << stored;
    }
}

TEST(MenuStartUp, AQualityGivenForTheRunHoldsOverTheSavedOneUntilThePlayerChooses) {
    MenuWorld w([](sw::Store& s) { s.writeInt(keys::QualitySettings, 4); }, 3,
                [](sw::Scene& s) { s.engine().graphics().quality().pin(0); });
    EXPECT_EQ(w.world.engine().graphics().quality().levelIndex(), 0) << "--quality 1 beats the saved 4";
    EXPECT_EQ(w.store().readInt(keys::QualitySettings), 4) << "the saved level stays saved";
    // The choice is also counted from 1, so 3 becomes index 2. Choosing releases the pin, whereas
    // merely loading the saved level does not.
    w.menu().QualitySetting(3);
    EXPECT_EQ(w.world.engine().graphics().quality().levelIndex(), 2) << "the player's own choice wins";
    EXPECT_FALSE(w.world.engine().graphics().quality().pinned());
}

TEST(MenuStartUp, AnUnknownControlModeSwitchesNeitherToggleAndStoresNothing) {
    MenuWorld w([](sw::Store& s) { s.writeString(keys::ControlMode, "Tilt"); });
    EXPECT_FALSE(w.menu().menuGUI.ButtonMode->isOn());
    EXPECT_FALSE(w.menu().menuGUI.AccelMode->isOn());
    // The unknown text must survive start-up: the "Buttons" default is only for a missing key, not
    // for a value the menu does not recognise.
    EXPECT_EQ(w.store().readString(keys::ControlMode), "Tilt");
}

TEST(MenuStartUp, TheUnlockedLevelAndEveryOneBeforeItAreOpen) {
    MenuWorld w([](sw::Store& s) { s.writeInt(keys::CurrentLevelUnlocked, 1); }, 5);
    const auto& levels = w.menu().levelSetting;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        // The stored number is the highest open position, counted from 0: with 1 stored, levels 0
        // and 1 are open and 2 to 4 locked.
        EXPECT_EQ(levels[i].locked, i > 1);
    }
}

TEST(MenuStartUp, StoredColoursAreAppliedAndUnusableOnesGiveTheDefaults) {
    MenuWorld w([](sw::Store& s) {
        game::storeColor(s, keys::vehicleWheelsColor(2), {0.2f, 0.4f, 0.6f, 1.0f});
        game::storeColor(s, keys::vehicleSmokeColor(2), {1.0f, 0.0f, 0.0f, 0.2f});
        // A record whose marker is not the float-array one.
        std::vector<std::uint8_t> bytes = *sw::base64::decode(game::encodeColor({1.0f, 0.0f, 0.0f, 0.2f}));
        // Only the first byte of an otherwise valid record changes, so the text still decodes and
        // has the right length. The default smoke colour can then be due to the marker alone.
        bytes[0] = 7;
        s.writeString(keys::vehicleSmokeColor(0), sw::base64::encode(bytes));
    });
    const auto& v = w.menu().vehicleSetting;
    // Nothing was stored for vehicle 1, while vehicle 2 has both colours, so this also shows that
    // one vehicle's record does not spill over to another.
    EXPECT_EQ(v[1].ringMat->getColor("_DiffuseColor"), glm::vec4(1.0f)) << "missing: white rims";
    EXPECT_EQ(v[2].ringMat->getColor("_DiffuseColor"), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(v[2].smokeMat->getColor("_TintColor"), glm::vec4(1.0f, 0.0f, 0.0f, 0.2f));
    EXPECT_EQ(v[0].smokeMat->getColor("_TintColor"), glm::vec4(0.8f, 0.8f, 0.8f, 0.2f)) << "wrong marker";
}

TEST(MenuStartUp, OnlyAnOwnedFlagOfExactlyOneOwnsAVehicleAndTheBalanceIsKept) {
    MenuWorld w([](sw::Store& s) {
        // Any non-zero value would pass a plain truth test; 2 shows that the flag is compared with
        // 1.
        s.writeInt(keys::boughtVehicle(1), 2);
        s.writeInt(keys::boughtVehicle(2), 1);
        s.writeInt(keys::GameScore, 500);
    });
    const auto& v = w.menu().vehicleSetting;
    // No flag is seeded for vehicle 0, and it is owned all the same.
    EXPECT_TRUE(v[0].Bought);
    EXPECT_FALSE(v[1].Bought);
    EXPECT_TRUE(v[2].Bought);
    EXPECT_EQ(w.store().readInt(keys::GameScore), 500);
}

TEST(MenuStartUp, TheChosenVehicleIsShownAndOneBeyondTheListFallsBackToVehicleZero) {
    struct Case {
        std::int32_t stored;
        int shown;
    };
    for (const Case c : {Case{2, 2}, Case{7, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.stored);
        MenuWorld w([&](sw::Store& s) {
            s.writeInt(keys::CurrentVehicle, c.stored);
            // Vehicle 2 has to be owned in the first case, because only an owned vehicle is
            // written back as the chosen one.
            s.writeInt(keys::boughtVehicle(2), 1);
        });
        EXPECT_EQ(w.menu().shownVehicle(), c.shown);
        for (std::size_t i = 0; i < w.menu().vehicleSetting.size(); ++i) {
            EXPECT_EQ(w.menu().vehicleSetting[i].vehicle->activeSelf(), static_cast<int>(i) == c.shown);
        }
        w.world.frames(1);
        // The fallback is also saved: a stored 7 or -1 is replaced by 0 after the first frame,
        // while a valid 2 stays.
        EXPECT_EQ(w.store().readInt(keys::CurrentVehicle), c.shown) << "the shown owned vehicle is stored";
    }
}

TEST(MenuStartUp, AStartUpUndoesAPauseAndASlowMotionLeftBehind) {
    MenuWorld w;
    w.world.engine().time().setTimeScale(0.55f);
    w.world.engine().audio().setPaused(true);
    // The menu has already started once inside MenuWorld, so scene 0 is loaded again to run its
    // start-up with the pause and slow motion in place; the frame after it lets the load happen.
    w.world.engine().scenes().load(0);
    w.world.frames(1);
    EXPECT_FLOAT_EQ(w.world.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(w.world.engine().audio().paused());
}

}  // namespace
