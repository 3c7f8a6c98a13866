/*
 * Builds the garage's menu screen: the showroom controls, the customise view, the paint and wheel
 * shops and the power-ups shop, all as layers under one panel. Each builder makes its widgets
 * through MenuKit, stores pointers to them in the menu, manager or shop object that drives them,
 * and binds the buttons to methods of those objects. The lambdas capture these objects by
 * reference, so they must outlive the buttons. Chosen options are not pushed to the screen: a
 * ChoiceMarks component holds a list of marks and a callback that looks up the current index in a
 * material or the store. Except for the showroom controls, the views start hidden.
 */
#include <array>
#include <string>

#include <glm/vector_relational.hpp>

#include "content/garage/choice_marks.h"
#include "content/garage/garage_paints.h"
#include "content/garage/menu_kit.h"
#include "content/garage/menu_panels.h"
#include "content/garage/paint_swatch.h"
#include "content/garage/rim_icon.h"
#include "content/garage/rim_icon_tint.h"
#include "content/garage/showroom.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/garage/buttons.h"
#include "game/garage/renk_secme.h"
#include "game/garage/teker_secme.h"
#include "game/menu/game_manager_menu.h"
#include "game/menu/main_menu.h"
#include "game/state/pref_keys.h"

namespace content {

using namespace menu_style;
using glm::vec2;
using glm::vec4;
using sw::SceneObject;
using sw::ui::Text;

namespace {

constexpr vec4 kLockShade{0.0f, 0.0f, 0.0f, 0.62f};

// Smoke colours on offer; alpha is the smoke's own (0.2) whatever the swatch shows. The first is
// the light grey every car's smoke has until the player picks another.
constexpr std::array<vec4, 8> kSmokeSwatches{{{0.8f, 0.8f, 0.8f, 1.0f},
                                              {0.9f, 0.1f, 0.1f, 1.0f},
                                              {1.0f, 0.5f, 0.05f, 1.0f},
                                              {1.0f, 0.9f, 0.1f, 1.0f},
                                              {0.2f, 0.85f, 0.25f, 1.0f},
                                              {0.1f, 0.8f, 0.9f, 1.0f},
                                              {0.15f, 0.3f, 1.0f, 1.0f},
                                              {0.6f, 0.2f, 0.9f, 1.0f}}};

constexpr float kMarkPad = 7.0f;                     ///< reference pixels of the rim round a chosen option
constexpr vec4 kSwatchEdge{1.0f, 1.0f, 1.0f, 0.3f};  ///< a light edge, so a dark paint shows on the tray

/// The smoke swatch of that colour, or −1.
int swatchOf(glm::vec3 colour) {
    // The result doubles as an index into the palette's marks, so the order of kSmokeSwatches
    // matters to both.
    for (std::size_t k = 0; k < kSmokeSwatches.size(); ++k) {
        // Alpha is left out of the comparison. The tolerance of 0.004 per channel is just over
        // 1/255 (about 0.0039), so a colour rounded to eight bits still matches its swatch.
        if (glm::all(glm::lessThan(glm::abs(glm::vec3(kSmokeSwatches[k]) - colour), glm::vec3(0.004f))))
            return static_cast<int>(k);
    }
    return -1;
}

/// A paint's lock: a dark band along the swatch's foot with a padlock and the price, so the paint's
/// own colour still shows above it, however dark the paint.
SceneObject* paintLock(MenuKit& kit, SceneObject* swatch, const std::string& name, vec2 size,
                       const std::string& price) {
    // For a 130 by 130 swatch the band is 52 high and the padlock about 32 across. Padlock and
    // price are children of the band, so hiding the returned object removes the whole lock.
    const vec2 band{size.x, size.y * 0.4f};
    SceneObject* lock =
        &kit.image(name, swatch, kBottom, {}, band, vec4(0.0f, 0.0f, 0.0f, 0.72f), "rounded")->object();
    kit.image(name + " Icon", lock, kLeft, {12.0f, 0.0f}, {band.y * 0.62f, band.y * 0.62f}, kWhite, "lock");
    kit.text(name + " Price", lock, kRight, {-10.0f, 0.0f}, {size.x - 44.0f, band.y}, price, 26,
             Text::Alignment::Right)
        ->setColor(kAccent);
    return lock;
}

/// The tick badge in a corner of an item (top right or bottom right) that marks the one worn or
/// fitted. Hidden at first.
SceneObject* wornBadge(MenuKit& kit, SceneObject* item, const std::string& name, vec2 corner = kTopRight) {
    // The badge is pulled 6 pixels inwards: down from a top corner, up from a bottom one. The x
    // inset is fixed at -6, so only right-hand corners work.
    const vec2 inset{-6.0f, corner.y > 0.5f ? -6.0f : 6.0f};
    SceneObject* badge = &kit.image(name, item, corner, inset, {44.0f, 44.0f}, kAccent, "circle")->object();
    kit.image(name + " Tick", badge, kCentre, {}, {30.0f, 30.0f}, vec4(0.1f, 0.07f, 0.0f, 1.0f), "check");
    badge->setActive(false);
    return badge;
}

/// A wheel set's lock: a dark veil with a small padlock in the top corner and the price, so the
/// set's rim still shows through the veil.
SceneObject* lockOver(MenuKit& kit, SceneObject* item, const std::string& name, vec2 size,
                      const std::string& price) {
    SceneObject* lock = &kit.image(name, item, kCentre, {}, size, kLockShade, "rounded")->object();
    // For the wheel shop's 150 wide items the padlock is 30 across. It hangs 44 below the top,
    // about where the item's label box ends (6 + 40 = 46).
    const float padlock = size.x * 0.2f;
    kit.image(name + " Icon", lock, kTopRight, {-8.0f, -44.0f}, {padlock, padlock}, kWhite, "lock");
    kit.text(name + " Price", lock, kBottom, {0.0f, 4.0f}, {size.x, 36.0f}, price, 26,
             Text::Alignment::Center)
        ->setColor(kAccent);
    return lock;
}

void buildVehicleCard(MenuKit& kit, SceneObject* controls, game::MainMenu& menu) {
    auto& gui = menu.menuGUI;
    SceneObject* card =
        &kit.card("Vehicle Card", controls, kLeft, {40.0f, 40.0f}, {560.0f, 470.0f})->object();
    // Name and price are created empty; the menu gets the pointers through menuGUI, and the text
    // has to come from there.
    gui.VehicleName = kit.text("Vehicle Name", card, kTopLeft, {36.0f, -30.0f}, {500.0f, 90.0f}, "", 72);
    gui.VehiclePrice = kit.text("Vehicle Price", card, kTopLeft, {36.0f, -120.0f}, {500.0f, 60.0f}, "", 44);
    gui.VehiclePrice->setColor(kAccent);
    // Measured figures (content/vehicles/vehicle_figures.h): top speed, 0 to 100 km/h, tyre grip.
    const char* labels[] = {"TOP SPEED", "0-100", "GRIP"};
    // The bars pair with the labels by position, not by field name: VehicleBraking is the 0-100
    // bar and VehicleNitro the grip bar. Reordering one list without the other would put figures
    // under the wrong label.
    sw::ui::Slider** bars[] = {&gui.VehicleSpeed, &gui.VehicleBraking, &gui.VehicleNitro};
    for (int i = 0; i < 3; ++i) {
        // Rows start at -215, -295 and -375. The 28 high bar sits 12 lower than its 50 high label
        // box, which centres the two on each other to within a pixel.
        const float y = -215.0f - static_cast<float>(i) * 80.0f;
        kit.text(std::string("Vehicle ") + labels[i] + " Label", card, kTopLeft, {36.0f, y}, {200.0f, 50.0f},
                 labels[i], 32)
            ->setColor(kDim);
        *bars[i] = kit.bar(std::string("Vehicle ") + labels[i], card, kTopLeft, {230.0f, y - 12.0f},
                           {290.0f, 28.0f}, kAccent);
    }
}

void buildShowroomControls(MenuKit& kit, SceneObject* panel, const Showroom& showroom, game::MainMenu& menu,
                           game::GameManagerMenu& manager) {
    SceneObject* controls = kit.layer("Showroom Controls", panel);
    // Each of the five builders files its layer in garageViews, which is how the menu reaches the
    // views to switch between them.
    menu.garageViews.showroom = controls;
    auto& gui = menu.menuGUI;

    kit.backButton("Showroom Back", controls, kTopLeft, {40.0f, -40.0f}, {240.0f, 100.0f}, "BACK")
        ->bind("CurrentPanel", "0", [&menu] { menu.CurrentPanel(static_cast<int>(game::Panels::MainMenu)); });
    buildVehicleCard(kit, controls, menu);

    // The arrows sit either side of the buy or customise button, under the car.
    const vec4 arrow{1.0f, 1.0f, 1.0f, 0.9f};
    kit.button("Previous Vehicle", controls, kBottom, {-360.0f, 50.0f}, {150.0f, 120.0f}, "", arrow, 42,
               "arrow-left")
        ->bind("PreviousVehicle", [&menu] { menu.PreviousVehicle(); });
    kit.button("Next Vehicle", controls, kBottom, {360.0f, 50.0f}, {150.0f, 120.0f}, "", arrow, 42,
               "arrow-right")
        ->bind("NextVehicle", [&menu] { menu.NextVehicle(); });

    // This node and the one for a car on sale take the same place and size. Both are left active
    // here, so the choice of which one shows rests with the menu.
    gui.customizeVehicle = kit.node("Owned Vehicle", controls, kBottom, {0.0f, 50.0f}, {500.0f, 120.0f});
    kit.button("Customize", gui.customizeVehicle, kCentre, {}, {500.0f, 120.0f}, "CUSTOMIZE")
        ->bind("CustomizeVehicle", [&menu] { menu.CustomizeVehicle(); });
    gui.buyNewVehicle = kit.node("Vehicle For Sale", controls, kBottom, {0.0f, 50.0f}, {500.0f, 120.0f});
    sw::ui::Button* buy =
        kit.button("Buy", gui.buyNewVehicle, kCentre, {}, {500.0f, 120.0f}, "BUY", kAccentDark, 56);
    buy->bind("BuyVehicle", [&menu] { menu.BuyVehicle(); });
    // The manager holds the button's own object while menuGUI holds the node round it, so the
    // button is visible only when both are active.
    manager.arabaBuybutton = &buy->object();

    kit.button("Power-Ups", controls, kBottomLeft, {40.0f, 50.0f}, {380.0f, 120.0f}, "POWER-UPS")
        ->bind("OpenPowerUps", [&menu] { menu.OpenPowerUps(); });
    manager.freedrivee = kit.button("Showroom Free Drive", controls, kBottomRight, {-40.0f, 50.0f},
                                    {380.0f, 120.0f}, "FREE DRIVE");
    manager.freedrivee->bind("freedrive", [&manager] { manager.freedrive(); });
    manager.levelsec = kit.button("Select Level", controls, kBottomRight, {-40.0f, 200.0f}, {380.0f, 120.0f},
                                  "RACE", kAccentDark, 56);
    manager.levelsec->bind("CurrentPanel", "2",
                           [&menu] { menu.CurrentPanel(static_cast<int>(game::Panels::SelectLevel)); });

    // The turntable's finishes: each button paints the disc with its own material; the caption
    // says what they are for and a rim marks the finish the disc wears.
    const char* finishes[] = {"Dark", "Steel", "Red"};
    const vec2 finishSize{80.0f, 80.0f};
    // On a dark strip of its own, so that the caption reads over the hall's light panels.
    kit.image("Finish Strip", controls, kTopRight, {-30.0f, -160.0f}, {540.0f, 100.0f}, kCard, "rounded");
    kit.text("Finish Caption", controls, kTopRight, {-345.0f, -170.0f}, {210.0f, 80.0f}, "TURNTABLE", 30,
             Text::Alignment::Right)
        ->setColor(kDim);
    auto* chosenFinish = controls->add<ChoiceMarks>();
    for (std::size_t i = 0; i < showroom.themes.size(); ++i) {
        sw::render::Material* finish = showroom.themes[i];
        const std::string name = std::string("Finish ") + finishes[i];
        // Counting back from the right edge puts the finishes at x = -240, -140 and -40, so Dark
        // is leftmost and Red rightmost. The 2 is tied to there being three themes: i is unsigned,
        // so a fourth would wrap round to a huge offset, and it would also run past the finishes
        // array.
        const vec2 at{-40.0f - static_cast<float>(2 - i) * 100.0f, -170.0f};
        // Mark i must belong to theme i, because the callback below answers with the theme's
        // index.
        chosenFinish->marks.push_back(
            kit.mark(name + " Chosen", controls, kTopRight, at, finishSize, kMarkPad, "circle"));
        // The button takes its colour from the finish itself, so a change to the material's colour
        // values needs no second edit here.
        sw::ui::Button* b = kit.button(name, controls, kTopRight, at, finishSize, "",
                                       finish->getColor("_Color"), 42, "circle");
        // No lambda is bound here. The Buttons component added to the same object carries the
        // material and the object to paint.
        b->setHandler("Onclick", finishes[i]);
        auto* painter = b->object().add<game::Buttons>();
        painter->Mat = finish;
        painter->PaintObject = {showroom.turntable};
    }
    // Without a turntable or its renderer this is null, and the callback then reports that no
    // finish is chosen.
    const auto* disc =
        showroom.turntable != nullptr ? showroom.turntable->get<sw::render::MeshRenderer>() : nullptr;
    // The themes are copied into the lambda, so it does not depend on the Showroom passed in
    // staying alive. Materials are compared by pointer: another material of the same colour counts
    // as no match.
    chosenFinish->chosen = [disc, themes = showroom.themes] {
        for (std::size_t i = 0; disc != nullptr && i < themes.size(); ++i) {
            if (disc->sharedMaterial() == themes[i])
                return static_cast<int>(i);
        }
        // No mark has the index -1, so this stands for nothing chosen, as it does in the smoke
        // palette.
        return -1;
    };
}

void buildCustomizeView(MenuKit& kit, SceneObject* panel, game::MainMenu& menu,
                        game::GameManagerMenu& manager) {
    SceneObject* view = kit.layer("Customize View", panel);
    menu.garageViews.customize = view;
    kit.text("Customize Title", view, kTop, {0.0f, -50.0f}, {1000.0f, 110.0f}, "CUSTOMIZE", 80,
             Text::Alignment::Center);

    const vec2 size{460.0f, 110.0f};
    // The row helper captures y by reference and moves it down 135 after each button, 110 for the
    // button and 25 for the gap. The order of the calls is therefore the order on screen: -200,
    // -335, -470 and so on.
    float y = -200.0f;
    auto row = [&](const std::string& name, const std::string& label) {
        sw::ui::Button* b = kit.button(name, view, kTopLeft, {40.0f, y}, size, label);
        y -= 135.0f;
        return b;
    };
    row("Paint Shop Tab", "PAINT")->bind("OpenPaintShop", [&menu] { menu.OpenPaintShop(); });
    row("Wheel Shop Tab", "WHEELS")->bind("OpenWheelShop", [&menu] { menu.OpenWheelShop(); });
    row("Random Color", "RANDOM COLOURS")->bind("RandomColor", [&menu] { menu.RandomColor(); });
    // The button is kept in a variable because its handler needs the palette, which is only made
    // further down.
    sw::ui::Button* smokeTab = row("Smoke Colour", "SMOKE COLOUR");
    row("Wheel Smoke", "SPIN WHEELS")->bind("tekerDumanac", [&manager] { manager.tekerDumanac(); });
    kit.backButton("Customize Done", view, kBottomLeft, {40.0f, 50.0f}, size, "DONE", kAccentDark)
        ->bind("OutCustomizeVehicle", [&menu] { menu.OutCustomizeVehicle(); });

    sw::ui::Image* palette = kit.card("SmokePalette", view, kBottom, {140.0f, 50.0f}, {1000.0f, 250.0f});
    SceneObject* paletteObject = &palette->object();
    kit.text("Smoke Palette Title", paletteObject, kTop, {0.0f, -14.0f}, {900.0f, 56.0f}, "TYRE SMOKE", 36,
             Text::Alignment::Center)
        ->setColor(kDim);
    auto* chosenSmoke = paletteObject->add<ChoiceMarks>();
    for (std::size_t k = 0; k < kSmokeSwatches.size(); ++k) {
        const std::string name = "Smoke Swatch " + std::to_string(k + 1);
        // The eighth swatch starts at 40 + 7 * 105 = 775 and ends at 865, just short of the close
        // button, which begins at 870 on this 1000 wide card. A ninth would run into it.
        const vec2 at{40.0f + static_cast<float>(k) * 105.0f, 40.0f};
        // The marks are added in the order of kSmokeSwatches, since swatchOf returns a position in
        // that array.
        chosenSmoke->marks.push_back(
            kit.mark(name + " Chosen", paletteObject, kBottomLeft, at, {90.0f, 90.0f}, kMarkPad, "circle"));
        sw::ui::Button* swatch = kit.button(name, paletteObject, kBottomLeft, at, {90.0f, 90.0f}, "",
                                            kSmokeSwatches[k], 42, "circle");
        // The handler is passed the swatch's Image rather than a colour. It is a component of the
        // button's own object, so the captured pointer lasts as long as the button does.
        sw::ui::Image* face = swatch->object().get<sw::ui::Image>();
        swatch->bind("ActiveCurrentColor", std::to_string(k + 1),
                     [&menu, face] { menu.ActiveCurrentColor(face); });
    }
    // The swatch whose colour the shown car's smoke has (a random colour matches none).
    chosenSmoke->chosen = [&menu] {
        const int shown = menu.shownVehicle();
        // The negative test has to come before the cast to an unsigned index below. The upper
        // bound also covers a vehicleSetting list that is still empty.
        if (shown < 0 || shown >= static_cast<int>(menu.vehicleSetting.size()))
            return -1;
        const sw::render::Material* smoke = menu.vehicleSetting[static_cast<std::size_t>(shown)].smokeMat;
        // The smoke's tint is read from the live material on each call, so the mark also follows
        // colour changes made elsewhere, such as by RANDOM COLOURS.
        return smoke != nullptr ? swatchOf(glm::vec3(smoke->getColor("_TintColor"))) : -1;
    };
    kit.backButton("Smoke Palette Close", paletteObject, kBottomRight, {-30.0f, 40.0f}, {100.0f, 90.0f}, "X")
        ->bind("Hide", "SmokePalette", [paletteObject] { paletteObject->setActive(false); });
    smokeTab->bind("ActiveSmokeColor", [&menu, palette] { menu.ActiveSmokeColor(palette); });
    // The palette is switched off separately from the view, so showing the view does not by itself
    // open the palette.
    paletteObject->setActive(false);
    view->setActive(false);
}

void buildPaintShop(MenuKit& kit, SceneObject* panel, const Showroom& showroom, game::MainMenu& menu,
                    game::RenkSecme& shop) {
    SceneObject* view = kit.layer("Paint Shop", panel);
    menu.garageViews.paintShop = view;
    kit.text("Paint Shop Title", view, kTop, {0.0f, -50.0f}, {1000.0f, 110.0f}, "PAINT SHOP", 80,
             Text::Alignment::Center);

    // The paints must be in place before the loop below, which draws each swatch from its
    // material.
    shop.Mat = garagePaints(kit.scene().engine().materials());
    SceneObject* displays[3] = {};
    // The shop has three paint targets, so cars after the third are left out. With fewer cars, the
    // remaining targets are null.
    for (std::size_t c = 0; c < showroom.cars.size() && c < 3; ++c)
        displays[c] = showroom.cars[c].model.body;
    shop.PaintObject = displays[0];
    shop.PaintObject1 = displays[1];
    shop.PaintObject2 = displays[2];

    SceneObject* tray = &kit.card("Paint Tray", view, kBottom, {0.0f, 40.0f}, {1420.0f, 330.0f})->object();
    const vec2 swatch{130.0f, 130.0f};
    // A rim marks the previewed paint (the one BUY and WEAR act on), a tick the paint worn.
    auto* previewed = tray->add<ChoiceMarks>();
    auto* worn = tray->add<ChoiceMarks>();
    for (int n = 1; n <= game::RenkSecme::kPaints; ++n) {
        const int column = (n - 1) % 7;
        const int line = (n - 1) / 7;
        const std::string name = "Paint " + std::to_string(n);
        const vec2 at{40.0f + static_cast<float>(column) * 150.0f,
                      -25.0f - static_cast<float>(line) * 150.0f};
        // Paints are numbered from one but stored from zero. Mat needs an entry for every number
        // up to kPaints, and none may be null, because the swatch picture is made by dereferencing
        // it.
        sw::render::Material* paint = shop.Mat[static_cast<std::size_t>(n - 1)];
        previewed->marks.push_back(kit.mark(name + " Chosen", tray, kTopLeft, at, swatch, kMarkPad));
        // Shifted 2 left and 2 up and made 4 larger, the edge shows 2 pixels on every side of the
        // swatch.
        kit.image(name + " Edge", tray, kTopLeft, at + vec2(-2.0f, 2.0f), swatch + vec2(4.0f), kSwatchEdge,
                  "rounded");
        // The swatch is drawn from the paint (both colours of a two-tone or a pearl); the picture's
        // colours are multiplied by the image's, so that stays white.
        sw::ui::Button* b = kit.button(name, tray, kTopLeft, at, swatch, "", kWhite);
        b->object().get<sw::ui::Image>()->setPicture(paintSwatch(*paint));
        // n is captured by value, so each button keeps its own paint number after the loop has
        // moved on.
        b->bind("renk" + std::to_string(n), [&shop, n] { shop.renk(n); });
        // Free paints get no lock, so the lock list starts at the first paid one: paint
        // kFreePaints + 1 goes into slot 0.
        if (n > game::RenkSecme::kFreePaints) {
            shop.renkkilit[static_cast<std::size_t>(n - game::RenkSecme::kFreePaints - 1)] =
                paintLock(kit, &b->object(), name + " Lock", swatch, std::to_string(game::RenkSecme::kPrice));
        }
        // Every paint gets a badge, locked or not, so that positions in this list stay in step
        // with the paints.
        worn->marks.push_back(wornBadge(kit, &b->object(), name + " Worn"));
    }
    sw::Store& store = kit.scene().engine().store();
    // The store is read at each call instead of being copied, so the marks follow the shop's saved
    // state. The number is used as it is, as a position in the list of marks, where 0 is the first
    // paint.
    previewed->chosen = [&store] { return store.readInt(game::keys::secilenRenk); };
    worn->chosen = [&store] { return store.readInt(game::keys::giyilenRenk); };
    // BUY and WEAR share one place and size, and the shop holds both objects so that it can show
    // the one that applies.
    shop.renkBuyButton = &kit.button("Paint Buy", tray, kRight, {-40.0f, 70.0f}, {170.0f, 110.0f},
                                     "BUY\n" + std::to_string(game::RenkSecme::kPrice), kAccentDark, 34)
                              ->object();
    shop.renkBuyButton->get<sw::ui::Button>()->bind("renkBuy", [&shop] { shop.renkBuy(); });
    shop.renkSelectButton =
        &kit.button("Paint Wear", tray, kRight, {-40.0f, 70.0f}, {170.0f, 110.0f}, "WEAR", kAccentDark, 40)
             ->object();
    shop.renkSelectButton->get<sw::ui::Button>()->bind("selectButton", [&shop] { shop.selectButton(); });
    kit.backButton("Paint Back", tray, kRight, {-40.0f, -70.0f}, {170.0f, 110.0f}, "BACK")
        ->bind("backRenk", [&shop, &menu] {
            // The shop gets its own call before the menu closes the view; the wheel shop's BACK
            // keeps the same order.
            shop.backRenk();
            menu.CloseShop();
        });
    // Until the shop's first frame picks one: what a new player, on a free paint, sees.
    shop.renkBuyButton->setActive(false);
    shop.parayokaq = kit.notice("parayokaq", view, "NOT ENOUGH COINS\nFOR THIS PAINT", kEarnCoins);
    view->setActive(false);
}

void buildWheelShop(MenuKit& kit, SceneObject* panel, const Showroom& showroom, game::MainMenu& menu,
                    game::TekerSecme& shop) {
    SceneObject* view = kit.layer("Wheel Shop", panel);
    menu.garageViews.wheelShop = view;
    kit.text("Wheel Shop Title", view, kTop, {0.0f, -50.0f}, {1000.0f, 110.0f}, "WHEEL SHOP", 80,
             Text::Alignment::Center);

    // The loop stops at whichever is smaller, the number of cars or the shop's slots, so neither
    // array is overrun and slots without a car are left untouched.
    for (std::size_t c = 0; c < showroom.cars.size() && c < shop.ateker.size(); ++c) {
        shop.ateker[c] = showroom.cars[c].model.wheelSets;
    }

    SceneObject* tray = &kit.card("Wheel Tray", view, kBottom, {0.0f, 40.0f}, {1300.0f, 250.0f})->object();
    // Added before the loop so that each icon can be filed in it under its set number as it is
    // made.
    auto* tint = tray->add<RimIconTint>();
    tint->menu = &menu;
    const vec2 item{150.0f, 170.0f};
    // As in the paint shop: a rim marks the previewed set, a tick the fitted one.
    auto* previewed = tray->add<ChoiceMarks>();
    auto* fitted = tray->add<ChoiceMarks>();
    for (int k = 0; k < game::TekerSecme::kSets; ++k) {
        const std::string name = "Wheel Set " + std::to_string(k + 1);
        // Items are 150 wide and start 165 apart, which leaves gaps of 15. Only the visible names
        // count from one: k = 0 reads "SET 1" but calls teker(0).
        const vec2 at{40.0f + static_cast<float>(k) * 165.0f, 0.0f};
        previewed->marks.push_back(kit.mark(name + " Chosen", tray, kLeft, at, item, kMarkPad));
        sw::ui::Button* b = kit.button(name, tray, kLeft, at, item, "");
        sw::ui::Image* icon =
            kit.image(name + " Icon", &b->object(), kCentre, {0.0f, -14.0f}, {100.0f, 100.0f}, kWhite);
        icon->setPicture(rimIcon(k));
        tint->icons[static_cast<std::size_t>(k)] = icon;
        kit.text(name + " Label", &b->object(), kTop, {0.0f, -6.0f}, {item.x, 40.0f},
                 "SET " + std::to_string(k + 1), 28, Text::Alignment::Center);
        b->bind("teker" + std::to_string(k), [&shop, k] { shop.teker(k); });
        // The first set is free and has no lock, so locks are filed one place lower: k = 1, shown
        // as SET 2, uses slot 0.
        if (k > 0) {
            shop.tekerkili[static_cast<std::size_t>(k - 1)] =
                lockOver(kit, &b->object(), name + " Lock", item, std::to_string(game::TekerSecme::kPrice));
        }
        // Below the label, where an owned set shows no price.
        fitted->marks.push_back(wornBadge(kit, &b->object(), name + " Fitted", kBottomRight));
    }
    sw::Store& store = kit.scene().engine().store();
    // Both saved numbers are used directly as positions in the marks, which were added in the
    // order of k, so they have to count from zero as teker does.
    previewed->chosen = [&store] { return store.readInt(game::keys::secilenTeker); };
    fitted->chosen = [&store] { return store.readInt(game::keys::takilanTeker); };
    // The buy and fit nodes lie on the same spot, and the shop switches between them. Unlike the
    // paint shop, it holds the nodes round the buttons rather than the buttons themselves.
    shop.tekerBuyPanel = kit.node("Wheel Buy Panel", tray, kRight, {-40.0f, 60.0f}, {170.0f, 100.0f});
    kit.button("Wheel Buy", shop.tekerBuyPanel, kCentre, {}, {170.0f, 100.0f},
               "BUY\n" + std::to_string(game::TekerSecme::kPrice), kAccentDark, 32)
        ->bind("tekerBuy", [&shop] { shop.tekerBuy(); });
    shop.tekerSelectPanel = kit.node("Wheel Fit Panel", tray, kRight, {-40.0f, 60.0f}, {170.0f, 100.0f});
    kit.button("Wheel Fit", shop.tekerSelectPanel, kCentre, {}, {170.0f, 100.0f}, "FIT", kAccentDark)
        ->bind("tekerSelect", [&shop] { shop.tekerSelect(); });
    kit.backButton("Wheel Back", tray, kRight, {-40.0f, -60.0f}, {170.0f, 100.0f}, "BACK")
        ->bind("backTeker", [&shop, &menu] {
            shop.backTeker();
            menu.CloseShop();
        });
    // Only FIT is left showing until the shop makes its choice, since the two nodes would
    // otherwise overlap.
    shop.tekerBuyPanel->setActive(false);
    shop.parayokaqq = kit.notice("parayokaqq", view, "NOT ENOUGH COINS\nFOR THESE WHEELS", kEarnCoins);
    view->setActive(false);
}

void buildPowerUps(MenuKit& kit, SceneObject* panel, game::MainMenu& menu, game::GameManagerMenu& manager) {
    SceneObject* view = kit.layer("Power-Ups Shop", panel);
    menu.garageViews.powerUps = view;
    kit.backdrop("Power-Ups Shade", view, kShade);
    SceneObject* box =
        &kit.card("Power-Ups Card", view, kCentre, {}, {1200.0f, 700.0f}, {0.07f, 0.08f, 0.11f, 0.97f})
             ->object();
    kit.text("Power-Ups Title", box, kTop, {0.0f, -30.0f}, {900.0f, 100.0f}, "POWER-UPS", 72,
             Text::Alignment::Center);

    // The last two parameters are references to pointers, so the helper writes the new button and
    // price text straight into the manager's fields. The button's own caption stays empty because
    // the price is a separate text on top of it, which can be changed on its own.
    auto offer = [&](const std::string& name, float x, const std::string& title, const std::string& about,
                     const std::string& price, sw::ui::Button*& button, Text*& label) {
        SceneObject* item = &kit.image(name + " Offer", box, kCentre, {x, -20.0f}, {480.0f, 440.0f},
                                       vec4(1.0f, 1.0f, 1.0f, 0.06f), "rounded")
                                 ->object();
        kit.text(name + " Title", item, kTop, {0.0f, -30.0f}, {440.0f, 80.0f}, title, 56,
                 Text::Alignment::Center)
            ->setColor(kAccent);
        kit.text(name + " About", item, kTop, {0.0f, -120.0f}, {420.0f, 150.0f}, about, 30,
                 Text::Alignment::Center)
            ->setColor(kDim);
        button = kit.button(name + " Buy", item, kBottom, {0.0f, 40.0f}, {360.0f, 110.0f}, "", kAccentDark);
        label = kit.text(name + " Price", &button->object(), kCentre, {}, {340.0f, 100.0f}, price, 48,
                         Text::Alignment::Center);
    };
    // With centres at -270 and 270 and a width of 480, the offers leave 60 between them and 90 to
    // each side of the card.
    offer("Nitro", -270.0f, "NITRO", "A burst of speed\nfrom a button\nin every race",
          std::to_string(game::GameManagerMenu::kNitroPrice), manager.nitrobuton, manager.nitroyazi);
    // The handler can only be bound after offer has run, because that call is what sets
    // nitrobuton. The same holds for slowbuton below.
    manager.nitrobuton->bind("nitroAl", [&manager] { manager.nitroAl(); });
    offer("Slow Motion", 270.0f, "SLOW MOTION", "Slow the race down\nto thread\nthe corners", "FREE",
          manager.slowbuton, manager.slowtext);
    manager.slowbuton->bind("slowac", [&manager] { manager.slowac(); });

    kit.backButton("Power-Ups Close", box, kTopRight, {-30.0f, -30.0f}, {100.0f, 100.0f}, "X")
        ->bind("ClosePowerUps", [&menu] { menu.ClosePowerUps(); });
    // Parented to the view and not to the card, the notice is hidden along with the whole shop.
    manager.parayok = kit.notice("parayok", view, "NOT ENOUGH COINS\nFOR NITRO", kEarnCoins);
    view->setActive(false);
}

}  // namespace

// The showroom is only read during the build, and what is needed later is copied out of it as
// pointers. The scene objects and materials behind those pointers must still stay alive as long as
// the panel is in use.
void buildShowroomPanel(MenuKit& kit, SceneObject* canvas, const Showroom& showroom, game::MainMenu& menu,
                        game::GameManagerMenu& manager, game::RenkSecme& paints, game::TekerSecme& wheels) {
    SceneObject* panel = kit.layer("Showroom Panel", canvas);
    // All the views are children of this panel, so hiding it hides whichever of them is open
    // without changing their own active state.
    menu.menuPanels.SelectVehicle = panel;
    buildShowroomControls(kit, panel, showroom, menu, manager);
    buildCustomizeView(kit, panel, menu, manager);
    buildPaintShop(kit, panel, showroom, menu, paints);
    buildWheelShop(kit, panel, showroom, menu, wheels);
    buildPowerUps(kit, panel, menu, manager);
}

}  // namespace content
