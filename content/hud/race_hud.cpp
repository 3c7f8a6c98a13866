/*
 * Builds the race's whole screen in code and fills the race controller's panel fields with
 * pointers to what it made. The controller then works through those pointers, while the buttons
 * call back into it. One canvas carries every panel, and a small kit makes the objects so that
 * each builder is mainly a list of names, places and sizes. Panels that wait for an event are
 * built complete and then hidden. The music source is a separate object that shares nothing with
 * the canvas.
 */
#include "content/hud/race_hud.h"

#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/hud/label_fade.h"
#include "content/hud/ring_shade.h"
#include "content/hud/touch_controls.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/back_key.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/cameras/vehicle_camera.h"
#include "game/race/game_ui.h"

namespace content {
namespace {

using glm::vec2;
using glm::vec4;
using sw::SceneObject;
using sw::ui::Text;

// Corners and edges of a parent's rectangle, for pin().
constexpr vec2 kTopLeft{0.0f, 1.0f};
constexpr vec2 kTop{0.5f, 1.0f};
constexpr vec2 kTopRight{1.0f, 1.0f};
constexpr vec2 kCentre{0.5f, 0.5f};
constexpr vec2 kBottomLeft{0.0f, 0.0f};
constexpr vec2 kBottom{0.5f, 0.0f};
constexpr vec2 kBottomRight{1.0f, 0.0f};

constexpr vec4 kWhite{1.0f};
constexpr vec4 kPanel{0.05f, 0.06f, 0.08f, 0.82f};
constexpr vec4 kRingShade{0.02f, 0.03f, 0.05f, 0.5f};
constexpr vec4 kStatsShade{0.02f, 0.03f, 0.05f, 0.38f};  ///< light enough to leave the road in sight
constexpr vec4 kButton{0.16f, 0.18f, 0.22f, 0.9f};
constexpr vec4 kPedal{1.0f, 1.0f, 1.0f, 0.55f};
constexpr vec4 kUnlitStar{0.25f, 0.25f, 0.28f, 1.0f};
constexpr vec4 kAccent{1.0f, 0.78f, 0.1f, 1.0f};

constexpr float kFadeSeconds = 1.0f;  ///< the fade is black well before the loading screen shows

// Small helpers that make one UI object each: a name, a parent and a rectangle.
class Kit {
  public:
    explicit Kit(sw::Scene& scene) : scene_(scene) {}

    // Offsets count from the anchored corner or edge, with x to the right and y upwards. Things at
    // the top therefore take a negative y and things at the right a negative x to move inwards.
    SceneObject* node(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset, vec2 size) {
        SceneObject* o = scene_.create(name, parent);
        o->add<sw::ui::RectTransform>()->pin(anchor, offset, size);
        return o;
    }
    /// Fills the parent.
    SceneObject* layer(const std::string& name, SceneObject* parent) {
        // Stretched to the parent instead of pinned, so a layer has no size of its own and follows
        // the canvas on each screen shape.
        SceneObject* o = scene_.create(name, parent);
        o->add<sw::ui::RectTransform>()->stretch();
        return o;
    }
    sw::ui::Image* image(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset, vec2 size,
                         const vec4& color, const std::string& icon = {}) {
        return node(name, parent, anchor, offset, size)->add<sw::ui::Image>(color, icon);
    }
    Text* text(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset, vec2 size,
               const std::string& content, int fontSize, Text::Alignment align = Text::Alignment::Left) {
        Text* t = node(name, parent, anchor, offset, size)->add<Text>(content, fontSize);
        t->setAlignment(align);
        return t;
    }
    /// A panel background that keeps the finger from the game and from what lies below.
    sw::ui::Image* backdrop(const std::string& name, SceneObject* parent, const vec4& color) {
        sw::ui::Image* i = layer(name, parent)->add<sw::ui::Image>(color);
        // Set explicitly because plain images made by image() do not ask for it; a backdrop has to
        // catch touches that miss its buttons.
        i->setRaycastTarget(true);
        return i;
    }
    sw::ui::Button* button(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset, vec2 size,
                           const std::string& label, const std::string& icon = "rounded",
                           const vec4& color = kButton) {
        SceneObject* o = node(name, parent, anchor, offset, size);
        o->add<sw::ui::Image>(color, icon);
        auto* b = o->add<sw::ui::Button>();
        // Icon buttons pass an empty label and get no text child. A caption fills the button, so
        // it stays centred whatever the button's size.
        if (!label.empty()) {
            Text* caption = layer(name + " Label", o)->add<Text>(label, 44);
            caption->setAlignment(Text::Alignment::Center);
        }
        return b;
    }
    /// A switch with its box, its check mark and a caption, on for a start.
    sw::ui::Toggle* toggle(const std::string& name, SceneObject* parent, vec2 offset,
                           const std::string& label) {
        SceneObject* o = node(name, parent, kCentre, offset, {460.0f, 110.0f});
        o->add<sw::ui::Image>(kButton, "rounded");
        // The toggle starts on, and it is handed its check image below once the box that holds it
        // exists.
        auto* t = o->add<sw::ui::Toggle>(true);
        SceneObject* box = node(name + " Box", o, {0.0f, 0.5f}, {20.0f, 0.0f}, {80.0f, 80.0f});
        box->add<sw::ui::Image>(vec4(0.3f, 0.32f, 0.36f, 1.0f), "rounded");
        t->setCheckmark(image(name + " Check", box, kCentre, {}, {64.0f, 64.0f}, kAccent, "check"));
        // In the 460 wide switch the box covers 20 to 100 from the left, and the caption 120 to
        // 440, so a label has 320 units before it meets the box.
        text(name + " Caption", o, {1.0f, 0.5f}, {-20.0f, 0.0f}, {320.0f, 80.0f}, label, 44,
             Text::Alignment::Right);
        return t;
    }

  private:
    // Borrowed, and the kit itself is a local of buildRaceHud(). Button handlers outlive it, so
    // they capture the controller and not the kit.
    sw::Scene& scene_;
};

void buildStartPanel(Kit& kit, SceneObject* canvas, game::GameUI& ui) {
    auto& start = ui.panels.gameStart;
    start.root = kit.layer("Start Panel", canvas);
    // Blank until the first number; every number starts big and shrinks.
    start.startTimeUI = kit.text("Start Time", start.root, kCentre, {0.0f, 80.0f}, {1000.0f, 400.0f}, "", 200,
                                 Text::Alignment::Center);
    // The source sits on the number's own object and gets no clip here; buildMusic() puts the
    // countdown's clips in ui.sounds.
    start.startTimeUI->object().add<sw::audio::AudioSource>();
}

void buildTouchPanels(Kit& kit, SceneObject* canvas, SceneObject* driving, game::GameUI& ui) {
    auto& play = ui.panels.gamePlay;
    // Sits on the canvas and not on either button set, since both sets are hidden at first and a
    // hidden object gets no call-outs. It is given both sets' buttons, so it can serve whichever
    // is shown.
    auto* feed = canvas->add<TouchControls>();

    // Both sets start hidden; the controller shows the one the player chose.
    play.buttonsUI = kit.layer("Buttons UI", driving);
    play.buttonsUI->setActive(false);
    feed->left = kit.button("Steer Left", play.buttonsUI, kBottomLeft, {40.0f, 40.0f}, {220.0f, 220.0f}, "",
                            "arrow-left", kPedal);
    feed->right = kit.button("Steer Right", play.buttonsUI, kBottomLeft, {300.0f, 40.0f}, {220.0f, 220.0f},
                             "", "arrow-right", kPedal);
    feed->throttle = kit.button("Throttle", play.buttonsUI, kBottomRight, {-40.0f, 40.0f}, {200.0f, 280.0f},
                                "", "pedal", kPedal);
    feed->brake = kit.button("Brake", play.buttonsUI, kBottomRight, {-280.0f, 40.0f}, {200.0f, 220.0f}, "",
                             "pedal", kPedal);
    // The throttle's top edge is at 40 + 280 = 320, so starting at 360 leaves a gap of 40 between
    // the two.
    feed->handbrake =
        kit.button("Handbrake", play.buttonsUI, kBottomRight, {-40.0f, 360.0f}, {200.0f, 130.0f}, "HAND");

    play.accelUI = kit.layer("Accel UI", driving);
    play.accelUI->setActive(false);
    feed->tiltThrottle = kit.button("Tilt Throttle", play.accelUI, kBottomRight, {-40.0f, 40.0f},
                                    {200.0f, 280.0f}, "", "pedal", kPedal);
    // This set has no steering buttons, so the brake can take the left corner and each thumb has
    // one pedal.
    feed->tiltBrake = kit.button("Tilt Brake", play.accelUI, kBottomLeft, {40.0f, 40.0f}, {200.0f, 220.0f},
                                 "", "pedal", kPedal);
    feed->tiltHandbrake =
        kit.button("Tilt Handbrake", play.accelUI, kBottomRight, {-40.0f, 360.0f}, {200.0f, 130.0f}, "HAND");
}

// A tick and a number for every thousand rpm where the needle points at them: the needle stands
// at 175° counter-clockwise from upright at 0 rpm and turns a degree clockwise every 20 rpm.
void addTachometerScale(Kit& kit, SceneObject* dial) {
    for (int k = 0; k <= 5; ++k) {
        // A thousand rpm is 1000 / 20 = 50 degrees. That puts 0 at 175, 3 at 25 and 5 at -75. A
        // change to the needle's start or rate has to be repeated here, or the scale will read
        // wrong.
        const float degrees = 175.0f - 50.0f * static_cast<float>(k);
        const float r = glm::radians(degrees);
        // The upright direction (0, 1) turned counter-clockwise by r. At 90 degrees it is (-1, 0),
        // straight left; at 175 it points almost straight down.
        const vec2 out(-std::sin(r), std::cos(r));
        const std::string n = std::to_string(k);
        // Centred 122 from the middle and 22 long, a tick runs from 111 to 133, inside the dial's
        // radius of 140.
        SceneObject* tick = kit.node("Tachometer Tick " + n, dial, kCentre, out * 122.0f, {6.0f, 22.0f});
        // The same angle turns the tick's long side along the radius. The numbers are left
        // unturned so that they stay upright.
        tick->get<sw::ui::RectTransform>()->setRotation(degrees);
        tick->add<sw::ui::Image>(k == 5 ? vec4(1.0f, 0.3f, 0.2f, 1.0f) : vec4(0.9f, 0.9f, 0.92f, 1.0f));
        kit.text("Tachometer Number " + n, dial, kCentre, out * 92.0f, {44.0f, 36.0f}, n, 28,
                 Text::Alignment::Center);
    }
}

void buildGauges(Kit& kit, SceneObject* driving, game::GameUI& ui) {
    auto& car = ui.carUI;
    // Right of centre, between the car and the pedals, so that it never hides the car.
    constexpr float kGaugeX = 290.0f;
    sw::ui::Image* dial =
        kit.image("Tachometer", driving, kBottom, {kGaugeX, 70.0f}, {280.0f, 280.0f},
                  vec4(0.1f, 0.1f, 0.12f, 0.85f), "circle");  // the road shows only faintly under the scale
    // Pivot at its foot, so it turns about the dial's centre.
    SceneObject* needle = kit.node("Tachometer Needle", &dial->object(), kCentre, {}, {12.0f, 135.0f});
    // The pivot is the point that stays on the dial's centre when the needle turns. At 135 long
    // the needle passes the ticks' outer ends at 133 and stays within the dial.
    needle->get<sw::ui::RectTransform>()->setPivot({0.5f, 0.0f});
    car.tachometerNeedle = needle->add<sw::ui::Image>(vec4(1.0f, 0.25f, 0.15f, 1.0f));
    // Made after the needle and therefore drawn over it, so a number stays readable when the
    // needle lies across it.
    addTachometerScale(kit, &dial->object());
    sw::ui::Image* badge = kit.image("Gear Badge", &dial->object(), kTopRight, {30.0f, 20.0f}, {84.0f, 84.0f},
                                     vec4(0.05f, 0.05f, 0.06f, 0.9f), "circle");
    car.GearText =
        kit.text("Gear", &badge->object(), kCentre, {}, {84.0f, 84.0f}, "N", 56, Text::Alignment::Center);
    // The scale runs clockwise from the bottom to just above the right-hand side, which leaves the
    // lower right of the dial free for the speed and its unit.
    car.speedText = kit.text("Speed", &dial->object(), kCentre, {50.0f, -58.0f}, {100.0f, 56.0f}, "0", 48,
                             Text::Alignment::Center);
    kit.text("Speed Unit", &dial->object(), kCentre, {50.0f, -92.0f}, {80.0f, 30.0f}, "km/h", 22,
             Text::Alignment::Center)
        ->setColor(vec4(0.75f, 0.75f, 0.78f, 1.0f));
    // The bar is stretched along x from its left end: the nitro reserve.
    kit.image("Shift Bar Back", driving, kBottom, {kGaugeX, 30.0f}, {280.0f, 24.0f},
              vec4(1.0f, 1.0f, 1.0f, 0.2f));
    // Half the width is taken off because the pivot moves to the left corner: 290 - 140 = 150, the
    // left edge of the centred back. With the default pivot the bar would shrink towards its
    // middle.
    SceneObject* bar = kit.node("Shift Bar", driving, kBottom, {kGaugeX - 140.0f, 30.0f}, {280.0f, 24.0f});
    bar->get<sw::ui::RectTransform>()->setPivot({0.0f, 0.0f});
    car.barShiftGUI = bar->add<sw::ui::Image>(vec4(0.2f, 0.7f, 1.0f, 1.0f));
}

void buildDrivingPanel(Kit& kit, SceneObject* canvas, game::GameUI& ui) {
    auto& play = ui.panels.gamePlay;
    // Set before the two builders below, which hang their objects on it. buildPowerUpControls()
    // also returns without doing anything while this is null, and it looks for the TouchControls
    // made here, so it has to run after this HUD.
    play.root = kit.layer("Driving Panel", canvas);
    buildTouchPanels(kit, canvas, play.root, ui);
    buildGauges(kit, play.root, ui);

    // A shade under the clock and the scores, so that the white lines read over a bright sky too.
    kit.image("Race Stats Shade", play.root, kTopLeft, {14.0f, -22.0f}, {440.0f, 272.0f}, kStatsShade,
              "rounded");
    // The four lines stand 65 apart. The last starts at 225 and ends at 285, inside the shade,
    // which reaches from 22 to 294; a fifth line would need a taller shade and a lower coin
    // notice.
    play.currentTime =
        kit.text("Current Time", play.root, kTopLeft, {30.0f, -30.0f}, {560.0f, 60.0f}, "Time: 00:00.00", 40);
    play.bestTime = kit.text("Best Time", play.root, kTopLeft, {30.0f, -95.0f}, {560.0f, 60.0f}, "", 40);
    play.penaltyText =
        kit.text("Penalty", play.root, kTopLeft, {30.0f, -160.0f}, {560.0f, 60.0f}, "Penalty: 00:00.00", 40);
    play.driftCoins =
        kit.text("Drift Coins", play.root, kTopLeft, {30.0f, -225.0f}, {560.0f, 60.0f}, "Drift Coins: 0", 40);

    // Made before the ring so that it lies beneath it, and a little smaller, 186 against 200, so
    // that it does not show past the ring's outer edge.
    sw::ui::Image* ringShade = kit.image("Drift Ring Shade", play.root, kTop, {0.0f, -140.0f},
                                         {186.0f, 186.0f}, kRingShade, "circle");
    ringShade->rect().setPivot({0.5f, 0.5f});  // centred where the ring is
    play.driftWheel =
        kit.image("Drift Ring", play.root, kTop, {0.0f, -140.0f}, {200.0f, 200.0f}, kAccent, "ring");
    auto* shade = play.driftWheel->object().add<RingShade>();
    shade->ring = play.driftWheel;
    shade->shade = ringShade;
    // Pivot at its centre, so that the spin of a scoring slide turns it in place.
    play.driftWheel->rect().setPivot({0.5f, 0.5f});
    // The fill is the part of the circle that is drawn, starting at the top: 0 shows no ring, 0.25
    // a quarter and 1 the whole.
    play.driftWheel->setFillMethod(sw::ui::Image::FillMethod::Radial360);
    play.driftWheel->setFillOrigin(sw::ui::Image::FillOrigin::Top);
    play.driftWheel->setFillAmount(0.0f);
    // The box is pinned by its top edge, so its middle is at 100 + 80 / 2 = 140 below the top, the
    // same height as the ring's centre.
    play.driftText = kit.text("Drift Score", play.root, kTop, {0.0f, -100.0f}, {200.0f, 80.0f}, "", 48,
                              Text::Alignment::Center);
    // The ring ends at 140 + 100 = 240, so the multiplier starts 10 below it.
    play.driftXText = kit.text("Drift Multiplier", play.root, kTop, {0.0f, -250.0f}, {200.0f, 80.0f}, "1X",
                               60, Text::Alignment::Center);
    play.driftXText->setColor(kAccent);
    play.driftXText->object().add<sw::ui::Animator>(sw::ui::Animator::pulse(1.5f, 0.35f));
    // Hidden once its text, colour and animator are in place; whoever shows it has to activate the
    // object, not just set the text.
    play.driftXText->object().setActive(false);

    play.brakeWarning = kit.image("Brake Warning", play.root, kTop, {260.0f, -70.0f}, {130.0f, 130.0f},
                                  vec4(1.0f, 1.0f, 1.0f, 0.2f), "circle");
    Text* brakeLabel = kit.text("Brake Warning Label", &play.brakeWarning->object(), kCentre, {},
                                {130.0f, 60.0f}, "BRAKE", 30, Text::Alignment::Center);
    // This has to come before LabelFade first runs, since that reads the label's alpha once and
    // keeps it. With alpha 1 here and 0.2 on the badge, the word starts at 0.2 as well.
    brakeLabel->setColor(vec4(0.9f, 0.1f, 0.1f, 1.0f));
    auto* fade = play.brakeWarning->object().add<LabelFade>();
    fade->badge = play.brakeWarning;
    fade->label = brakeLabel;

    // Clear of the multiplier's line under the drift ring, still above the car.
    play.wrongWay = kit.image("Wrong Way", play.root, kCentre, {0.0f, 120.0f}, {520.0f, 160.0f},
                              vec4(0.85f, 0.08f, 0.08f, 0.9f), "rounded");
    kit.text("Wrong Way Label", &play.wrongWay->object(), kCentre, {}, {500.0f, 140.0f}, "WRONG WAY", 72,
             Text::Alignment::Center);
    // The label is a child of the sign, so this one switch hides and shows both.
    play.wrongWay->object().setActive(false);

    // The handler holds the controller by reference, so the controller must live as long as these
    // buttons. The same goes for the pause and results panels.
    kit.button("Pause", play.root, kTopRight, {-30.0f, -30.0f}, {120.0f, 120.0f}, "II")
        ->bind("PauseGame", [&ui] { ui.PauseGame(); });
    // Pause covers 30 to 150 from the right edge, so 170 leaves a gap of 20.
    kit.button("Camera", play.root, kTopRight, {-170.0f, -30.0f}, {120.0f, 120.0f}, "CAM")
        ->bind("CameraSwitch", [] {
            // Asked for at each press, so the button does nothing while there is no camera and
            // holds no pointer to an old one.
            if (game::VehicleCamera* camera = game::VehicleCamera::manage)
                camera->CameraSwitch();
        });
}

void buildPausePanel(Kit& kit, SceneObject* canvas, game::GameUI& ui) {
    auto& pause = ui.panels.gamePuased;
    pause.root = kit.layer("Pause Panel", canvas);
    // Made first in the panel so that it lies under the buttons. It catches touches that miss
    // them, which would otherwise reach the driving controls.
    kit.backdrop("Pause Backdrop", pause.root, kPanel);
    kit.text("Pause Title", pause.root, kCentre, {0.0f, 340.0f}, {800.0f, 120.0f}, "PAUSED", 96,
             Text::Alignment::Center);
    pause.audioToggle = kit.toggle("Audio", pause.root, {-250.0f, 170.0f}, "SOUND");
    // A local copy that the handler can capture by value. DisableAudio() takes the switch itself,
    // so the new state passed to the handler is ignored; the music switch works the same way.
    sw::ui::Toggle* audio = pause.audioToggle;
    audio->bind("DisableAudio", [&ui, audio](bool) { ui.DisableAudio(*audio); });
    pause.musicToggle = kit.toggle("Music", pause.root, {250.0f, 170.0f}, "MUSIC");
    sw::ui::Toggle* music = pause.musicToggle;
    music->bind("DisableMusic", [&ui, music](bool) { ui.DisableMusic(*music); });
    kit.button("Resume", pause.root, kCentre, {0.0f, 0.0f}, {520.0f, 120.0f}, "RESUME")
        ->bind("ResumeGame", [&ui] { ui.ResumeGame(); });
    kit.button("Restart", pause.root, kCentre, {0.0f, -150.0f}, {520.0f, 120.0f}, "RESTART")
        ->bind("RestartGame", [&ui] { ui.RestartGame(); });
    kit.button("Menu", pause.root, kCentre, {0.0f, -300.0f}, {520.0f, 120.0f}, "MENU")
        ->bind("MainMenu", [&ui] { ui.MainMenu(); });
    // Hiding the root hides everything under it, so the children need no state of their own.
    pause.root->setActive(false);
}

void buildResultsPanel(Kit& kit, SceneObject* canvas, game::GameUI& ui,
                       const std::array<float, 3>& starTimes) {
    auto& finish = ui.panels.gameFinish;
    finish.root = kit.layer("Results Panel", canvas);
    kit.backdrop("Results Backdrop", finish.root, kPanel);
    kit.text("Results Title", finish.root, kCentre, {0.0f, 400.0f}, {800.0f, 120.0f}, "FINISH", 96,
             Text::Alignment::Center);

    auto& stars = finish.stars;
    // Copied in the order given, with no sorting or check, so the caller has to pass the limits
    // for stars 1, 2 and 3 in that order.
    stars.Star1Time = starTimes[0];
    stars.Star2Time = starTimes[1];
    stars.Star3Time = starTimes[2];
    stars.Star1 =
        kit.image("Star 1", finish.root, kCentre, {-190.0f, 250.0f}, {150.0f, 150.0f}, kUnlitStar, "star");
    // The middle star is larger and set 20 higher than its neighbours. All three start in the
    // unlit colour.
    stars.Star2 =
        kit.image("Star 2", finish.root, kCentre, {0.0f, 270.0f}, {170.0f, 170.0f}, kUnlitStar, "star");
    stars.Star3 =
        kit.image("Star 3", finish.root, kCentre, {190.0f, 250.0f}, {150.0f, 150.0f}, kUnlitStar, "star");

    // One size for all six result lines. They stand 70 apart and are 64 high, which leaves 6
    // between them; they stay blank until the result is written.
    const vec2 line{700.0f, 64.0f};
    finish.yourTime =
        kit.text("Your Time", finish.root, kCentre, {0.0f, 120.0f}, line, "", 48, Text::Alignment::Center);
    finish.penaltyTime = kit.text("Result Penalty", finish.root, kCentre, {0.0f, 50.0f}, line, "", 48,
                                  Text::Alignment::Center);
    finish.bestTime =
        kit.text("Result Best", finish.root, kCentre, {0.0f, -20.0f}, line, "", 48, Text::Alignment::Center);
    finish.racePrize =
        kit.text("Track Prize", finish.root, kCentre, {0.0f, -90.0f}, line, "", 48, Text::Alignment::Center);
    finish.driftPrize =
        kit.text("Drift Prize", finish.root, kCentre, {0.0f, -160.0f}, line, "", 48, Text::Alignment::Center);
    finish.totalPrize =
        kit.text("Total Prize", finish.root, kCentre, {0.0f, -230.0f}, line, "", 56, Text::Alignment::Center);
    finish.totalPrize->setColor(kAccent);

    kit.button("Results Restart", finish.root, kCentre, {-280.0f, -380.0f}, {480.0f, 120.0f}, "RESTART")
        ->bind("RestartGame", [&ui] { ui.RestartGame(); });
    sw::ui::Button* toMenu =
        kit.button("Results Menu", finish.root, kCentre, {280.0f, -380.0f}, {480.0f, 120.0f}, "MENU");
    toMenu->bind("MainMenu", [&ui] { ui.MainMenu(); });
    // After the finish Escape no longer pauses: the back key leaves for the menu, as MENU does.
    toMenu->object().add<sw::ui::BackKey>();
    // The back key's behaviour is on a button inside this panel, so it is hidden along with it
    // during the race.
    finish.root->setActive(false);
}

void buildCoinNotice(Kit& kit, SceneObject* canvas, game::GameUI& ui) {
    // Under the race figures, by the drift coins: at the top centre it covered the drift ring's
    // multiplier, and a coin bag picked up mid-drift (or a free-drive drift paid out) hid it.
    sw::ui::Image* notice =
        kit.image("Coin Notice", canvas, kTopLeft, {14.0f, -306.0f}, {420.0f, 110.0f}, kPanel, "rounded");
    // The notice starts 306 below the top, 12 under the end of the stats shade. It hangs on the
    // canvas, so hiding the driving panel does not hide it. The text is its child and goes with
    // it.
    ui.kazandinParaA = &notice->object();
    ui.kazandinPara = kit.text("Coin Notice Text", ui.kazandinParaA, kCentre, {}, {400.0f, 100.0f}, "", 64,
                               Text::Alignment::Center);
    ui.kazandinPara->setColor(kAccent);
    ui.kazandinParaA->setActive(false);
}

void buildLeaving(Kit& kit, SceneObject* canvas, game::GameUI& ui) {
    auto& start = ui.panels.gameStart;
    // Neither lies inside the start panel: a pause hides that panel, and a restart from the pause
    // panel must still show both.
    SceneObject* fade = kit.layer("Fade", canvas);
    // Starts fully transparent and stays active, so the fade can begin from a clear screen without
    // anyone having to show the object first.
    fade->add<sw::ui::Image>(vec4(0.0f, 0.0f, 0.0f, 0.0f));
    start.FadeBackGround = fade->add<sw::ui::Animator>(sw::ui::Animator::fade("FadeOut", kFadeSeconds));

    start.loading = kit.layer("Loading", canvas);
    // Opaque, unlike the other panels' backdrops, so nothing of the race shows through while
    // loading.
    kit.backdrop("Loading Backdrop", start.loading, vec4(0.03f, 0.03f, 0.04f, 1.0f));
    kit.text("Loading Title", start.loading, kCentre, {0.0f, 80.0f}, {800.0f, 120.0f}, "LOADING", 80,
             Text::Alignment::Center);
    kit.image("Loading Bar Back", start.loading, kCentre, {0.0f, -60.0f}, {900.0f, 40.0f},
              vec4(1.0f, 1.0f, 1.0f, 0.15f));
    start.loadingBar =
        kit.image("Loading Bar", start.loading, kCentre, {0.0f, -60.0f}, {900.0f, 40.0f}, kAccent);
    // Filled from the left over the same rectangle as its back: 0 shows nothing and 0.5 shows 450
    // of the 900 units.
    start.loadingBar->setFillMethod(sw::ui::Image::FillMethod::Horizontal);
    start.loadingBar->setFillOrigin(sw::ui::Image::FillOrigin::Left);
    start.loadingBar->setFillAmount(0.0f);
    start.loading->setActive(false);
}

void buildMusic(sw::Scene& scene, game::GameUI& ui) {
    // An object of its own outside the canvas, so hiding a panel cannot silence the music.
    auto* music = scene.create("Race Music")->add<sw::audio::AudioSource>();
    music->setClip(scene.engine().audio().sounds().get("raceMusic"));
    music->loop = true;
    music->playOnAwake = true;
    music->volume = 0.6f;
    // The controller gets the playing source for the music but plain clips for the two countdown
    // sounds, which it needs a source to play.
    ui.sounds.music = music;
    ui.sounds.countDown = scene.engine().audio().sounds().get("countdown");
    ui.sounds.countStart = scene.engine().audio().sounds().get("start");
}

}  // namespace

void buildRaceHud(sw::Scene& scene, game::GameUI& ui, const std::array<float, 3>& starTimes) {
    Kit kit(scene);
    SceneObject* canvas = scene.create("Race HUD");
    // The whole layout on every phone shape, 4:3 to 21:9.
    sw::ui::CanvasSettings fit;
    fit.shrinkToFit = true;
    canvas->add<sw::ui::Canvas>(fit);
    // Creation order is draw order: the fade and the loading screen end up over everything.
    buildStartPanel(kit, canvas, ui);
    // Has to precede the pause and results panels, whose backdrops are meant to cover the driving
    // controls.
    buildDrivingPanel(kit, canvas, ui);
    buildCoinNotice(kit, canvas, ui);
    buildPausePanel(kit, canvas, ui);
    buildResultsPanel(kit, canvas, ui, starTimes);
    buildLeaving(kit, canvas, ui);
    // Draws nothing, so its place in the order is free.
    buildMusic(scene, ui);
}

void buildRaceHud(sw::Scene& scene, const std::array<float, 3>& starTimes) {
    const auto controllers = scene.behavioursOf<game::GameUI>();
    // Without a controller there is nowhere to put the pointers, so no part of the HUD is built
    // and the scene goes on without one.
    if (controllers.empty()) {
        sw::log::error("the race HUD needs the scene's race controller; none was built");
        return;
    }
    // If the scene holds several controllers, the first in the list gets the HUD and the others
    // are left as they are.
    buildRaceHud(scene, *controllers.front(), starTimes);
}

}  // namespace content
