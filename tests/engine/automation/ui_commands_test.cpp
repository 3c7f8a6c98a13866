/*
 * Runs automation scripts against real controls and checks that they act as a finger would:
 * through touches spread over frames, and only on what can be seen and reached. Each test lays out
 * controls, runs a script, then compares the status, the callbacks heard and the number of frames
 * used. Frame counts matter because game code reads its controls once a frame; a small sampling
 * behaviour records what it would see. Refused commands must leave the frame counter where it was.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/script.h"
#include "engine/automation/script_runner.h"
#include "engine/automation/ui_commands.h"
#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_fixture.h"

namespace {

using sw::automation::ScriptRunner;
using sw::ui::Button;

class UiCommands : public ::testing::Test {
  protected:
    // The text must pass the parser even when a test expects kMalformed: the parser knows nothing
    // of control commands, so their arguments are judged by the runner. Output gathers in `out`
    // across runs of the same test.
    int run(const std::string& script) {
        std::istringstream in(script);
        std::optional<sw::automation::ScriptError> error;
        const auto lines = sw::automation::parseScript(in, error);
        EXPECT_FALSE(error);
        ScriptRunner runner(f.world.engine(), out);
        sw::ui::addUiCommands(runner);
        return runner.run(lines);
    }
    std::uint64_t frame() { return f.world.engine().time().frameCount(); }

    uitest::UiFixture f;
    std::ostringstream out;
};

// Samples a value in every frame's per-frame call-out, as game code would read it.
class Sampler : public sw::Behaviour {
  public:
    explicit Sampler(std::function<float()> read) : read_(std::move(read)) {}
    const char* typeName() const override { return "Sampler"; }
    std::vector<float> seen;

  private:
    // Adds one entry a frame, so the length of `seen` is also the number of frames run since it
    // was created.
    void update() override { seen.push_back(read_()); }
    std::function<float()> read_;
};

TEST_F(UiCommands, TapPressesTheControlBoundToTheHandlerAndArgumentThroughTwoFrames) {
    std::vector<int> chosen;
    for (int i = 0; i < 3; ++i) {
        // The buttons are 200 wide and 300 apart, so a tap on one cannot land on its neighbour.
        auto* b =
            f.make("Level " + std::to_string(i + 1), {0.5f, 0.5f}, {-300.0f + 300.0f * i, 0}, {200, 100})
                ->add<Button>();
        // Names count from 1 and arguments from 0: "Level 2" carries argument 1, so tapping
        // @currentLevel(1) must report 1.
        b->bind("currentLevel", std::to_string(i), [&chosen, i] { chosen.push_back(i); });
    }
    const auto before = frame();
    EXPECT_EQ(run("tap @currentLevel(1)\n"), ScriptRunner::kOk);
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(frame() - before, 2u) << "down in one frame, up in the next";
    // A name with a space in it is quoted; "Level 3" carries argument 2.
    EXPECT_EQ(run("tap \"Level 3\"\n"), ScriptRunner::kOk);
    EXPECT_EQ(chosen, (std::vector<int>{1, 2}));
}

TEST_F(UiCommands, TargetsThatAFingerCannotReachEndTheScriptWithStatus3) {
    // Both buttons share a handler and differ only by argument, so the bare handler name is
    // ambiguous.
    for (int i = 0; i < 2; ++i) {
        f.make("Level " + std::to_string(i), {0, 0}, {100.0f + 300.0f * i, 100}, {200, 100})
            ->add<Button>()
            ->setHandler("currentLevel", std::to_string(i));
    }
    sw::SceneObject* pausePanel = f.centred("Paused", {400, 400});
    f.centred("Pause", {100, 100}, pausePanel)->add<Button>()->setHandler("PauseGame");
    // The button itself stays active; it is hidden through its parent.
    pausePanel->setActive(false);
    f.make("Start", {0, 1}, {100, -100}, {100, 100})->add<Button>()->setHandler("StartGame");
    f.scene->findAny("Start")->get<Button>()->setInteractable(false);
    f.make("Resume", {1, 1}, {-100, -100}, {100, 100})->add<Button>()->setHandler("ResumeGame");
    // Shares Resume's corner and offset but is three times as wide and high, and is made later, so
    // it lies on top and takes the touch.
    f.make("Blocker", {1, 1}, {-100, -100}, {300, 300})->add<sw::ui::Image>()->setRaycastTarget(true);
    // An element hangs by the corner it is anchored to. On the 1920 by 1080 screen this one spans
    // 2120 to 2220 across and 1280 to 1380 up, wholly outside.
    f.make("Far", {1, 1}, {300, 300}, {100, 100})->add<Button>()->setHandler("Offscreen");
    f.make("Buy", {0.5f, 0}, {0, 100}, {100, 100})->add<Button>()->setHandler("BuyVehicle");
    f.make("Layering", {1, 0}, {-100, 100}, {200, 50})
        ->add<sw::ui::Dropdown>(std::vector<std::string>{"Over", "Under"});

    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"tap @EraseSave", "no control is bound to \"@EraseSave\""},
        {"tap Nothing", "no control is named \"Nothing\""},
        {"tap @currentLevel",
         "\"@currentLevel\" matches 2 visible controls (\"Level 0\", \"Level 1\"); name one"},
        {"tap @PauseGame", "\"@PauseGame\" is hidden"},
        {"tap @StartGame", "\"@StartGame\" is not interactable"},
        {"tap @ResumeGame", "\"Resume\" is covered by \"Blocker\""},
        {"hold @Offscreen 1", "\"Far\" is off screen"},
        {"toggle @BuyVehicle on", "\"@BuyVehicle\" is a button, not a toggle"},
        {"dropdown Layering 2", "\"Layering\" has 2 options, not 3"},
    };
    // The status is the same for each case, so only the message tells the reasons apart. The log
    // is captured afresh each time, so that an earlier message cannot satisfy a later case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        sw::log::Capture log;
        const auto before = frame();
        EXPECT_EQ(run(std::string(c.line) + "\n"), ScriptRunner::kTargetMissing);
        EXPECT_NE(std::string(log.text()).find(c.message), std::string::npos) << log.text();
        EXPECT_EQ(frame(), before) << "nothing was touched";
    }
}

TEST_F(UiCommands, MalformedControlLinesAreRejectedBeforeAnythingRuns) {
    const char* lines[] = {"tap",
                           "tap @",
                           "tap @currentLevel(1",
                           "hold @Gas",
                           "hold @Gas -1",
                           "toggle @X maybe",
                           "slider @X fast",
                           "dropdown @X -1",
                           "dropdown @X 1.5",
                           "dump ui now"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        sw::log::Capture log;
        // The first line is valid and would advance a frame. The counter still at 0 after the loop
        // shows that the whole script is checked before its first line runs.
        EXPECT_EQ(run(std::string("frames 1\n") + line + "\n"), ScriptRunner::kMalformed);
        EXPECT_NE(std::string(log.text()).find("script line 2"), std::string::npos) << log.text();
    }
    EXPECT_EQ(frame(), 0u);
}

TEST_F(UiCommands, ToggleTapsOnlyWhenTheStateDiffers) {
    // Starts on. "off" taps it, the second "off" finds nothing to change and "on" taps again: two
    // taps of two frames each make the four frames below. The middle line reaches the same toggle
    // by its handler.
    auto* audio = f.centred("Audio", {100, 100})->add<sw::ui::Toggle>(true);
    std::vector<bool> heard;
    audio->bind("DisableAudioButton", [&](bool on) { heard.push_back(on); });
    const auto before = frame();
    EXPECT_EQ(run("toggle Audio off\ntoggle @DisableAudioButton off\ntoggle Audio on\n"), ScriptRunner::kOk);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(frame() - before, 4u);
}

TEST_F(UiCommands, SliderDragsThroughTouchAndSettlesOnTheValueAsked) {
    auto* s = f.centred("Sensitivity", {600, 40})->add<sw::ui::Slider>(0.1f, 2.0f, 1.0f);
    std::vector<float> heard;
    s->bind("EditSensitivity", [&](float v) { heard.push_back(v); });
    auto* game = f.scene->create("Game")->add<Sampler>([s] { return s->value(); });

    EXPECT_EQ(run("slider @EditSensitivity 0.35\n"), ScriptRunner::kOk);
    // Compared exactly, although the drag is only required to come within 1e-4: the slider must
    // end on the number asked for, not on the nearest place a finger reached.
    EXPECT_EQ(s->value(), 0.35f);
    // An assertion rather than an expectation, since back() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 0.35f);
    // Frame by frame: the finger takes the handle (nothing moves), drags it, lifts.
    ASSERT_EQ(game->seen.size(), 3u);
    EXPECT_EQ(game->seen[0], 1.0f);
    EXPECT_NEAR(game->seen[1], 0.35f, 1e-4f);

    auto* quality = f.make("Quality", {0.5f, 0}, {0, 200}, {400, 40})->add<sw::ui::Slider>(1.0f, 5.0f, 4.0f);
    quality->setWholeNumbers(true);
    std::vector<float> qualities;
    quality->addValueChangedListener([&](float v) { qualities.push_back(v); });
    EXPECT_EQ(run("slider Quality 2\nslider Quality 9\n"), ScriptRunner::kOk);
    // Starting from 4, the slider goes to 2; then 9 lies beyond the maximum and ends at 5. Each
    // drag reports one change, with no steps between.
    EXPECT_EQ(qualities, (std::vector<float>{2.0f, 5.0f}));
}

TEST_F(UiCommands, DropdownOpensTheListAndTapsTheRow) {
    auto* d =
        f.centred("Layering", {300, 50})->add<sw::ui::Dropdown>(std::vector<std::string>{"Over", "Under"});
    std::vector<int> heard;
    d->bind("set_DecalsColorOver", [&](int i) { heard.push_back(i); });
    const auto before = frame();
    // The option is given by its index from 0, so 1 is "Under".
    EXPECT_EQ(run("dropdown @set_DecalsColorOver 1\n"), ScriptRunner::kOk);
    EXPECT_EQ(d->selected(), 1);
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(heard, (std::vector<int>{1}));
    // Two taps of two frames each: one opens the list, the other picks the row.
    EXPECT_EQ(frame() - before, 4u);
}

TEST_F(UiCommands, HoldKeepsThePedalDownForItsSeconds) {
    auto* gas = f.make("Gas", {1, 0}, {-100, 100}, {150, 150})->add<Button>();
    // Reads the button as a pedal, 1 while held and 0 otherwise, once a frame.
    auto* game = f.scene->create("Game")->add<Sampler>([gas] { return gas->held() ? 1.0f : 0.0f; });
    EXPECT_EQ(run("hold Gas 0.5\nframes 1\n"), ScriptRunner::kOk);
    // At 60 frames a second, 0.5 s is 30 held frames; with the two that follow, 32 samples are
    // expected in all.
    std::vector<float> expected(30, 1.0f);
    expected.insert(expected.end(), 2, 0.0f);  // the release frame, then one more
    EXPECT_EQ(game->seen, expected);
}

TEST_F(UiCommands, DumpUiListsEveryElementWithTheKeysOfItsKind) {
    // Hangs from the top left corner, 20 in and 20 down: its bottom edge is 1080 - 20 - 60 = 1000,
    // the second number of its rectangle.
    f.make("Current Time", {0, 1}, {20, -20}, {400, 60})->add<sw::ui::Text>("Time: 00:01.00", 40);
    f.make("Buy", {0.5f, 0}, {0, 80}, {200, 80})->add<Button>()->setHandler("BuyVehicle");
    auto* ring = f.centred("Drift Ring", {200, 200})->add<sw::ui::Image>();
    ring->setFillMethod(sw::ui::Image::FillMethod::Radial360);
    ring->setFillAmount(0.4f);
    // The argument is printed with the handler, as "currentLevel(2)", the form a tap command
    // accepts after the @ sign.
    f.make("Level 3", {0, 0}, {100, 300}, {100, 100})->add<Button>()->setHandler("currentLevel", "2");
    f.make("Audio", {0, 0}, {100, 100}, {80, 80})
        ->add<sw::ui::Toggle>(true)
        ->setHandler("DisableAudioButton");
    auto* s = f.make("Sensitivity", {0, 0}, {400, 100}, {300, 40})->add<sw::ui::Slider>(0.1f, 2.0f, 1.0f);
    s->setHandler("EditSensitivity");
    sw::SceneObject* editor = f.centred("Editor", {100, 100});
    f.centred("Layering", {100, 40}, editor)
        ->add<sw::ui::Dropdown>(std::vector<std::string>{"Over Decals", "Under Decals"})
        ->setInteractable(false);
    // Hides the drop-down through its parent. It must still be listed, with its options and
    // selection, but marked as not visible.
    editor->setActive(false);

    EXPECT_EQ(run("dump ui\n"), ScriptRunner::kOk);
    // Laid-out elements add their screen rectangle (pixels from the bottom-left) and cover; the
    // hidden drop-down has neither.
    EXPECT_EQ(
        out.str(),
        R"j({"ui":[{"name":"Current Time","kind":"text","visible":true,"text":"Time: 00:01.00","fontSize":40,)j"
        R"j("color":[1.0,1.0,1.0,1.0],"rect":[20.0,1000.0,400.0,60.0],"covered":false},)j"
        R"j({"name":"Buy","kind":"button","visible":true,"interactable":true,"handler":"BuyVehicle",)j"
        R"j("rect":[860.0,80.0,200.0,80.0],"covered":false,"usable":true},)j"
        R"j({"name":"Drift Ring","kind":"image","visible":true,"color":[1.0,1.0,1.0,1.0],"fill":0.4,)j"
        R"j("rotation":0.0,"rect":[860.0,440.0,200.0,200.0],"covered":false},)j"
        R"j({"name":"Level 3","kind":"button","visible":true,"interactable":true,"handler":"currentLevel(2)",)j"
        R"j("rect":[100.0,300.0,100.0,100.0],"covered":false,"usable":true},)j"
        R"j({"name":"Audio","kind":"toggle","visible":true,"interactable":true,"on":true,)j"
        R"j("handler":"DisableAudioButton","rect":[100.0,100.0,80.0,80.0],"covered":false,"usable":true},)j"
        R"j({"name":"Sensitivity","kind":"slider","visible":true,"interactable":true,"value":1.0,)j"
        R"j("handler":"EditSensitivity","rect":[400.0,100.0,300.0,40.0],"covered":false,"usable":true},)j"
        R"j({"name":"Layering","kind":"dropdown","visible":false,"interactable":false,)j"
        R"j("options":["Over Decals","Under Decals"],"selected":0}]})j"
        "\n");
}

}  // namespace
