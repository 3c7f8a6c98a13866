// The settings panel's handlers: each applies its setting at once and stores it; the start-up reads
// them back; erase-all leaves only the defaults.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/state/color_prefs.h"
#include "game/state/pref_keys.h"
#include "menu_world.h"

namespace {

using menutest::MenuWorld;
using Snapshot = std::vector<std::pair<std::string, sw::StoreValue>>;
namespace keys = game::keys;

// The switch-off in the middle is the point of this sequence: a handler that cleared the key, or
// wrote the other mode, whenever a toggle went off would fail here. Only a change to on may write
// the mode.
TEST(SettingsPanel, TheModeStoredIsTheOneLastSwitchedOn) {
    MenuWorld w;
    auto& gui = w.menu().menuGUI;
    gui.AccelMode->setIsOn(true);
    EXPECT_EQ(w.store().readString(keys::ControlMode), "Accel");
    EXPECT_FALSE(gui.ButtonMode->isOn()) << "the two modes switch each other off";
    gui.AccelMode->setIsOn(false);
    EXPECT_EQ(w.store().readString(keys::ControlMode), "Accel") << "switching off never clears the mode";
    gui.ButtonMode->setIsOn(true);
    EXPECT_EQ(w.store().readString(keys::ControlMode), "Buttons");
    EXPECT_FALSE(gui.AccelMode->isOn());
}

// The flags hold "off" rather than "on": a toggle set to false stores 1, one set to true stores 0.
// Each flag is driven off and then on again, so both values are seen being written, and the effect
// is checked before any frame has run.
TEST(SettingsPanel, TheOnOffTogglesStoreInvertedFlagsAndTakeEffectAtOnce) {
    MenuWorld w;
    auto& gui = w.menu().menuGUI;
    sw::Engine& engine = w.world.engine();

    gui.vibrateToggle->setIsOn(false);
    EXPECT_EQ(w.store().readInt(keys::VibrationActive), 1);
    gui.vibrateToggle->setIsOn(true);
    EXPECT_EQ(w.store().readInt(keys::VibrationActive), 0);

    // Audio and music act at different places. The audio toggle moves the listener's volume
    // between 0 and 1, while the music toggle below only mutes the menu's own source.
    gui.audio->setIsOn(false);
    EXPECT_FLOAT_EQ(engine.audio().listenerVolume(), 0.0f);
    EXPECT_EQ(w.store().readInt(keys::AudioActive), 1);
    gui.audio->setIsOn(true);
    EXPECT_FLOAT_EQ(engine.audio().listenerVolume(), 1.0f);
    EXPECT_EQ(w.store().readInt(keys::AudioActive), 0);

    gui.music->setIsOn(false);
    EXPECT_TRUE(w.menu().menuMusic->mute);
    EXPECT_EQ(w.store().readInt(keys::MusicActive), 1);
    gui.music->setIsOn(true);
    EXPECT_FALSE(w.menu().menuMusic->mute);
    EXPECT_EQ(w.store().readInt(keys::MusicActive), 0);
}

// The missing key counts as assist on, so a test for the key is needed to tell "never touched"
// from a stored 0. The value is inverted like the other flags: 1 after switching off, 0 after
// switching on again.
TEST(SettingsPanel, DriftAssistIsOnUntilSwitchedAndOnlyASwitchStoresIt) {
    MenuWorld w;
    auto* assist = w.object("Drift Assist").get<sw::ui::Toggle>();
    ASSERT_NE(assist, nullptr);
    EXPECT_TRUE(assist->isOn());
    EXPECT_FALSE(w.store().has(keys::DriftAssistOff)) << "a fresh store does not hold it";
    assist->setIsOn(false);
    EXPECT_EQ(w.store().readInt(keys::DriftAssistOff), 1);
    w.world.engine().scenes().load(0);
    w.world.frames(2);
    // The reload builds a new scene, so the toggle has to be looked up again; the pointer from
    // before belongs to the scene that was replaced.
    assist = w.object("Drift Assist").get<sw::ui::Toggle>();
    EXPECT_FALSE(assist->isOn()) << "the menu shows the saved choice";
    assist->setIsOn(true);
    EXPECT_EQ(w.store().readInt(keys::DriftAssistOff), 0);
}

// The store keeps the number passed in, and the engine gets one less: 4 is stored as 4 and selects
// level index 3. Anything that reads the key back has to subtract the one again.
TEST(SettingsPanel, QualityNumbersAreLevelIndicesPlusOne) {
    MenuWorld w;
    for (int quality : {1, 4, 2}) {
        SCOPED_TRACE(quality);
        w.menu().QualitySetting(quality);
        EXPECT_EQ(w.world.engine().graphics().quality().levelIndex(), quality - 1);
        EXPECT_EQ(w.store().readInt(keys::QualitySettings), quality);
    }
}

// A zero is written as it is, but the next start treats it as no setting and puts 1 in both the
// slider and the store. So 0.35 would survive a restart and 0 does not.
TEST(SettingsPanel, SensitivityIsStoredAsTheSliderShowsItAndZeroComesBackAsOne) {
    MenuWorld w;
    w.menu().menuGUI.sensitivity->setValue(0.35f);
    EXPECT_FLOAT_EQ(w.store().readFloat(keys::Sensitivity), 0.35f);
    w.menu().menuGUI.sensitivity->setValue(0.0f);
    // Checked apart from the value, because a read that gives 0 might not show whether the key was
    // written at all.
    EXPECT_TRUE(w.store().has(keys::Sensitivity));
    EXPECT_EQ(w.store().readFloat(keys::Sensitivity), 0.0f);

    w.world.engine().scenes().load(0);
    w.world.frames(1);
    EXPECT_FLOAT_EQ(w.menu().menuGUI.sensitivity->value(), 1.0f);
    EXPECT_FLOAT_EQ(w.store().readFloat(keys::Sensitivity), 1.0f);
}

TEST(SettingsPanel, ASilencedMenuStartsSilentNextTime) {
    MenuWorld w;
    w.menu().menuGUI.audio->setIsOn(false);
    // The same engine serves both scenes, so the volume could still be 0 from the toggle. Without
    // this line the last check might pass even if the start-up never applied the stored flag.
    w.world.engine().audio().setListenerVolume(1.0f);  // as a fresh run would have it
    w.world.engine().scenes().load(0);
    w.world.frames(1);
    EXPECT_FALSE(w.menu().menuGUI.audio->isOn());
    EXPECT_FLOAT_EQ(w.world.engine().audio().listenerVolume(), 0.0f);
}

// The store is filled with keys of many kinds, so that the exact snapshot below fails if even one
// of them survives the erase.
TEST(SettingsPanel, EraseLeavesOnlyTheDefaultsAndGreysTheRims) {
    MenuWorld w([](sw::Store& s) {
        s.writeInt(keys::GameScore, 50000);
        for (int i = 0; i < 3; ++i)
            s.writeInt(keys::boughtVehicle(i), 1);
        s.writeInt(keys::CurrentVehicle, 2);
        s.writeInt(keys::AudioActive, 1);
        s.writeInt(keys::CurrentLevelUnlocked, 2);
        s.writeFloat(keys::bestTime(1), 61.0f);
        s.writeInt(keys::levelStar(1), 3);
        s.writeInt(keys::nitro, 1);
        s.writeInt(keys::DriftAssistOff, 1);
        s.writeInt(keys::renkAlindi(5), 1);
        s.writeInt(keys::tekerAlindi(2), 1);
        s.writeInt(keys::paraAlindi(3), 1);
        game::storeColor(s, keys::vehicleWheelsColor(1), {0.1f, 0.2f, 0.3f, 1.0f});
    });
    w.world.frames(2);
    // The pointers are copied out now and used again after the menu has been rebuilt twice, so
    // this test relies on the rim materials outliving the menu scene.
    std::vector<sw::render::Material*> rims = w.menu().allRestMaterials;
    ASSERT_EQ(rims.size(), 3u);
    w.menu().EraseSave();
    for (const sw::render::Material* m : rims)
        EXPECT_EQ(m->getColor("_Color"), glm::vec4(0.7f, 0.7f, 0.7f, 1.0f));
    w.world.frames(1);  // the menu is rebuilt at the end of this frame and starts in the next
    w.world.frames(1);

    // The comparison is exact in both directions: a leftover key fails it, and so does a missing
    // default. The entries must stand in key order, with capitals before "donsunmu". AudioActive
    // and DriftAssistOff must be absent, since absence is what turns both on in the checks below.
    EXPECT_EQ(w.store().snapshot(), (Snapshot{{"BoughtVehicle0", 1},
                                              {"ControlMode", std::string("Buttons")},
                                              {"CurrentLevelNumber", 0},
                                              {"CurrentVehicle", 0},
                                              {"GameScore", 0},
                                              {"QualitySettings", 4},
                                              {"Sensitivity", 1.0f},
                                              {"donsunmu", 0}}));
    // Fetched again because the erase rebuilt the scene. Vehicle 1 was bought, vehicle 2 was
    // current and CurrentLevelUnlocked was 2 before the erase, so these checks show that the new
    // menu read the cleared store.
    game::MainMenu& m = w.menu();
    EXPECT_EQ(m.shownVehicle(), 0);
    EXPECT_FALSE(m.vehicleSetting[1].Bought);
    EXPECT_TRUE(m.levelSetting[1].locked);
    EXPECT_TRUE(m.menuGUI.audio->isOn());
    EXPECT_TRUE(w.object("Drift Assist").get<sw::ui::Toggle>()->isOn());
    EXPECT_FLOAT_EQ(w.world.engine().audio().listenerVolume(), 1.0f);

    // The rebuilt menu writes its white under "_DiffuseColor", but the rims show the colour written
    // last of the two, and that stays erase-all's grey.
    const glm::vec4 grey(0.7f, 0.7f, 0.7f, 1.0f);
    for (const sw::render::Material* rim : rims) {
        // White is expected on rim 1 too, although a colour was stored for it before the erase.
        EXPECT_EQ(rim->getColor("_DiffuseColor"), glm::vec4(1.0f));
        EXPECT_EQ(rim->latestColor("_Color", "_DiffuseColor"), "_Color");
        EXPECT_EQ(rim->getColor("_Color"), grey);
    }
    // A rim colour stored after that is the one the next menu shows.
    game::storeColor(w.store(), keys::vehicleWheelsColor(1), {0.1f, 0.2f, 0.3f, 1.0f});
    w.world.engine().scenes().load(0);
    w.world.frames(2);
    // The key was stored for index 1 alone, so only that rim changes over to "_DiffuseColor"; rim
    // 0 has no stored colour and its grey stays the latest.
    EXPECT_EQ(rims[1]->latestColor("_Color", "_DiffuseColor"), "_DiffuseColor");
    EXPECT_EQ(rims[1]->getColor("_DiffuseColor"), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(rims[0]->latestColor("_Color", "_DiffuseColor"), "_Color") << "still grey";
}

}  // namespace
