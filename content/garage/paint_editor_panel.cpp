/*
 * Builds a tabbed editing panel and ties each of its controls to a member function of one
 * RuntimeEdit object. For each tab the panel builder makes a page layer and runs that page's build
 * function, which adds rows through a Page helper that moves a cursor downwards. The sliders,
 * toggles and drop-downs are stored in the edit object's fields, while their callbacks hold a
 * plain pointer to it, so it must outlive the controls. Pages are hidden as they are built, and
 * the base page is switched on once all of them exist.
 */
#include "content/garage/paint_editor_panel.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "content/garage/menu_kit.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/paint-editor/runtime_edit.h"
#include "game/pickups/run_button.h"

namespace content {

using namespace menu_style;
using glm::vec2;
using glm::vec4;
using sw::SceneObject;
using sw::ui::Text;

namespace {

// Shared by the card and the colour rows, whose eight swatches must fit inside it.
constexpr float kPanelWidth = 700.0f;
constexpr float kRow = 78.0f;  ///< reference pixels from one control row to the next
// The tab buttons reach from -24 down to -104, so the first row starts 46 pixels below them.
constexpr float kPageTop = -150.0f;

// The swatches of every colour row.
constexpr std::array<vec4, 8> kSwatches{{{0.85f, 0.08f, 0.08f, 1.0f},
                                         {1.0f, 0.5f, 0.05f, 1.0f},
                                         {1.0f, 0.86f, 0.1f, 1.0f},
                                         {0.15f, 0.7f, 0.25f, 1.0f},
                                         {0.1f, 0.45f, 0.95f, 1.0f},
                                         {0.55f, 0.2f, 0.85f, 1.0f},
                                         {0.95f, 0.95f, 0.95f, 1.0f},
                                         {0.06f, 0.06f, 0.07f, 1.0f}}};

using Handler = void (game::RuntimeEdit::*)();
using ObjectHandler = void (game::RuntimeEdit::*)(SceneObject*);

// Lays out one page from the top down.
class Page {
  public:
    // Each page needs its own instance, because the cursor starts at the top only on construction.
    Page(MenuKit& kit, SceneObject* root, game::RuntimeEdit& edit) : kit_(kit), root_(root), edit_(edit) {}

    // Adds a captioned slider that starts at `min`, then moves the cursor down one row. The caller
    // stores the returned pointer in the edit object.
    sw::ui::Slider* slider(const std::string& name, const std::string& label, float min, float max,
                           const char* handler, Handler call) {
        caption(name, label);
        sw::ui::Slider* s =
            kit_.slider(name, root_, kTopLeft, {300.0f, y_ - 20.0f}, {360.0f, 26.0f}, min, max, min);
        // The callback captures this pointer and not `this`, because the Page is a local of the
        // panel builder's loop and is gone before a player touches anything.
        game::RuntimeEdit* edit = &edit_;
        // The new value is dropped here, since the handlers take no argument.
        s->bind(handler, [edit, call](float) { (edit->*call)(); });
        y_ -= kRow;
        return s;
    }

    // Adds a switch that starts off and carries its own label, so it needs no separate caption.
    sw::ui::Toggle* toggle(const std::string& name, const std::string& label, const char* handler,
                           ObjectHandler call) {
        sw::ui::Toggle* t = kit_.toggle(name, root_, kTopLeft, {30.0f, y_ + 10.0f}, label, false);
        game::RuntimeEdit* edit = &edit_;
        // The handler receives the toggle's scene object in place of the new on/off state.
        t->bind(handler, [edit, call, t](bool) { (edit->*call)(&t->object()); });
        // A toggle takes 114 pixels where other rows take 78, so two of them move the cursor from
        // -150 to -378.
        y_ -= kRow + 36.0f;
        return t;
    }

    // Builds the drop-down by hand on a plain node: background image, option list and a text layer
    // for the current choice. The handler receives the control's object, not the chosen index.
    sw::ui::Dropdown* dropdown(const std::string& name, const std::string& label,
                               std::vector<std::string> options, const char* handler, ObjectHandler call) {
        SceneObject* o = kit_.node(name, root_, kTopLeft, {300.0f, y_ + 4.0f}, {360.0f, 64.0f});
        // The caption rides on the drop-down, so the read-back hides both together.
        kit_.text(name + " Label", o, kLeft, {-270.0f, 0.0f}, {260.0f, 50.0f}, label, 30)->setColor(kDim);
        o->add<sw::ui::Image>(kButton, "rounded");
        sw::ui::DropdownSettings settings;
        settings.fontSize = 30;
        auto* d = o->add<sw::ui::Dropdown>(std::move(options), settings);
        Text* shown = kit_.layer(name + " Caption", o)->add<Text>("", 30);
        d->setCaption(shown);
        game::RuntimeEdit* edit = &edit_;
        d->bind(handler, [edit, call, d](int) { (edit->*call)(&d->object()); });
        y_ -= kRow;
        return d;
    }

    /// A caption and eight swatches, each handing itself to the colour setter. Returns the row.
    SceneObject* colours(const std::string& name, const std::string& label, const char* handler,
                         ObjectHandler call) {
        // One parent holds the label, edges and swatches, so a caller can show or hide the whole
        // row through the returned object.
        SceneObject* row = kit_.node(name, root_, kTopLeft, {0.0f, y_}, {kPanelWidth, kRow});
        kit_.text(name + " Label", row, kLeft, {30.0f, 0.0f}, {250.0f, 50.0f}, label, 30)->setColor(kDim);
        game::RuntimeEdit* edit = &edit_;
        for (std::size_t k = 0; k < kSwatches.size(); ++k) {
            const std::string swatchName = name + " " + std::to_string(k + 1);
            // Swatches are 52 apart and 44 wide: the last one starts at 270 + 7 * 52 = 634 and
            // ends at 678, inside the 700 wide panel. A ninth would not fit.
            const float x = 270.0f + static_cast<float>(k) * 52.0f;
            // A light edge, so the black swatch shows on the dark panel.
            kit_.image(swatchName + " Edge", row, kLeft, {x - 3.0f, 0.0f}, {50.0f, 50.0f},
                       glm::vec4(1.0f, 1.0f, 1.0f, 0.3f), "circle");
            sw::ui::Button* b = kit_.button(swatchName, row, kLeft, {x, 0.0f}, {44.0f, 44.0f}, "",
                                            kSwatches[k], 30, "circle");
            SceneObject* swatch = &b->object();
            // Swatches share one handler name and are told apart by their number, "1" to "8",
            // which follows the order of kSwatches.
            b->bind(handler, std::to_string(k + 1), [edit, call, swatch] { (edit->*call)(swatch); });
        }
        y_ -= kRow;
        return row;
    }

  private:
    void caption(const std::string& name, const std::string& label) {
        kit_.text(name + " Label", root_, kTopLeft, {30.0f, y_}, {260.0f, 50.0f}, label, 30)->setColor(kDim);
    }

    MenuKit& kit_;
    SceneObject* root_;
    game::RuntimeEdit& edit_;
    // Top of the next row; it grows more negative down the page, and each control method lowers it
    // after placing its row.
    float y_ = kPageTop;
};

// The order of the calls is the order on screen. The colour rows' return values are dropped here,
// as this page keeps no handle to them.
void buildBasePage(Page& p, game::RuntimeEdit& e) {
    using E = game::RuntimeEdit;
    e._Metallic = p.slider("Metallic", "METALLIC", 0.0f, 1.0f, "set_Metallic", &E::set_Metallic);
    e._Glossiness = p.slider("Glossiness", "GLOSS", 0.0f, 1.0f, "set_Glossiness", &E::set_Glossiness);
    e._FresnelScale =
        p.slider("Fresnel Scale", "FRESNEL", 0.0f, 1.0f, "set_FresnelScale", &E::set_FresnelScale);
    // The range starts at 0.5, so the slider cannot set an exponent of zero.
    e._FresnelPaintExponent = p.slider("Fresnel Exponent", "FRESNEL EXP", 0.5f, 8.0f,
                                       "set_FresnelPaintExponent", &E::set_FresnelPaintExponent);
    p.colours("Base Colour", "BASE", "set_Color", &E::set_Color);
    p.colours("Secondary Colour", "SECONDARY", "set_SecondaryPaint", &E::set_SecondaryPaint);
    p.colours("Emission Colour", "GLOW", "set_EmissionColor", &E::set_EmissionColor);
}

void buildFlakesPage(Page& p, game::RuntimeEdit& e) {
    using E = game::RuntimeEdit;
    e._FlakesEnabled = p.toggle("Flakes Enabled", "FLAKES", "set_FlakesEnabled", &E::set_FlakesEnabled);
    e._FlakesColorOverride = p.toggle("Flakes Colour Override", "OWN COLOUR", "set_FlakesColorOverride",
                                      &E::set_FlakesColorOverride);
    e._FlakesQuantity =
        p.slider("Flakes Quantity", "QUANTITY", 0.0f, 1.0f, "set_FlakesQuantity", &E::set_FlakesQuantity);
    e._FlakesMetallic =
        p.slider("Flakes Metallic", "METALLIC", 0.0f, 1.0f, "set_FlakesMetallic", &E::set_FlakesMetallic);
    e._FlakesSmoothness = p.slider("Flakes Smoothness", "SMOOTHNESS", 0.0f, 1.0f, "set_FlakesSmoothness",
                                   &E::set_FlakesSmoothness);
    // The lower end stays above zero, so the slider cannot bring the size down to nothing.
    e._FlakesSize = p.slider("Flakes Size", "SIZE", 0.05f, 1.0f, "set_FlakesSize", &E::set_FlakesSize);
    e._FlakesDistance =
        p.slider("Flakes Distance", "DISTANCE", 1.0f, 20.0f, "set_FlakesDistance", &E::set_FlakesDistance);
}

void buildDecalsPage(Page& p, game::RuntimeEdit& e) {
    using E = game::RuntimeEdit;
    e._DecalsEnabled = p.toggle("Decals Enabled", "DECALS", "set_DecalsEnabled", &E::set_DecalsEnabled);
    // The order of the options fixes their indices, so swapping them changes what a selected index
    // means.
    e._DecalsColorOver = p.dropdown("Decals Layering", "LAYERING", {"Over Flakes", "Under Flakes"},
                                    "set_DecalsColorOver", &E::set_DecalsColorOver);
    p.colours("Decal 1 Colour", "DECAL 1", "set_1DecalColor", &E::set_1DecalColor);
    p.colours("Decal 2 Colour", "DECAL 2", "set_2DecalColor", &E::set_2DecalColor);
    p.colours("Decal 3 Colour", "DECAL 3", "set_3DecalColor", &E::set_3DecalColor);
    p.colours("Decal 4 Colour", "DECAL 4", "set_4DecalColor", &E::set_4DecalColor);
    p.colours("Decal 5 Colour", "DECAL 5", "set_5DecalColor", &E::set_5DecalColor);
}

// The tallest page: two toggles, a drop-down, six sliders and a colour row take the cursor from
// -150 to -1002. The card is 1040 high, so one more 78 pixel row would run past its bottom edge.
void buildReflectionPage(Page& p, game::RuntimeEdit& e) {
    using E = game::RuntimeEdit;
    e._ClearCoatEnabled =
        p.toggle("Clear Coat Enabled", "CLEAR COAT", "set_ClearCoatEnabled", &E::set_ClearCoatEnabled);
    e._ReflectionColorOverride = p.toggle("Reflection Colour Override", "OWN COLOUR",
                                          "set_ReflectionColorOverride", &E::set_ReflectionColorOverride);
    e._ReflectionColorOver = p.dropdown("Reflection Layering", "LAYERING", {"Over Flakes", "Under Flakes"},
                                        "set_ReflectionColorOver", &E::set_ReflectionColorOver);
    e._ReflectionIntensity = p.slider("Reflection Intensity", "INTENSITY", 0.0f, 1.0f,
                                      "set_ReflectionIntensity", &E::set_ReflectionIntensity);
    e._ReflectionStrength = p.slider("Reflection Strength", "STRENGTH", 0.0f, 1.0f, "set_ReflectionStrength",
                                     &E::set_ReflectionStrength);
    e._ReflectionPower =
        p.slider("Reflection Power", "POWER", 0.5f, 16.0f, "set_ReflectionPower", &E::set_ReflectionPower);
    e._ReflectionBlur =
        p.slider("Reflection Blur", "BLUR", 0.0f, 1.0f, "set_ReflectionBlur", &E::set_ReflectionBlur);
    e._ClearCoatSmoothness = p.slider("Clear Coat Smoothness", "COAT GLOSS", 0.0f, 1.0f,
                                      "set_ClearCoatSmoothness", &E::set_ClearCoatSmoothness);
    e._ClearCoatNormalScale = p.slider("Clear Coat Normal Scale", "COAT RIPPLE", 0.0f, 1.0f,
                                       "set_ClearCoatNormalScale", &E::set_ClearCoatNormalScale);
    // The one colour row whose object is kept, which lets the edit object reach the row as a
    // whole.
    e._ReflectionColor =
        p.colours("Reflection Colour", "REFLECTION", "set_ReflectionColor", &E::set_ReflectionColor);
}

}  // namespace

void buildPaintEditorPanel(MenuKit& kit, SceneObject* canvas, game::RuntimeEdit& edit) {
    SceneObject* panel =
        &kit.card("Paint Editor", canvas, kTopLeft, {20.0f, -20.0f}, {kPanelWidth, 1040.0f})->object();
    // Canvas is given the card and not the real canvas, so the toggle button, a child of the real
    // canvas, stays outside it.
    edit.Canvas = panel;

    // One row per tab: its button, the handler it calls, the edit object's field that receives the
    // page, and the function that fills the page.
    struct Tab {
        const char* name;
        const char* label;
        const char* handler;
        Handler call;
        SceneObject** page;
        void (*build)(Page&, game::RuntimeEdit&);
    };
    using E = game::RuntimeEdit;
    const Tab tabs[] = {{"Base", "BASE", "BaseMenu", &E::BaseMenu, &edit._Base, buildBasePage},
                        {"Flakes", "FLAKES", "FlakesMenu", &E::FlakesMenu, &edit._Flakes, buildFlakesPage},
                        {"Decals", "DECALS", "DecalsMenu", &E::DecalsMenu, &edit._Decals, buildDecalsPage},
                        {"Reflection", "REFLECT", "ReflectionMenu", &E::ReflectionMenu, &edit._Reflection,
                         buildReflectionPage}};
    // Four buttons 155 wide at steps of 165 start at 20, 185, 350 and 515 and end at 670, within
    // the panel.
    float x = 20.0f;
    for (const Tab& tab : tabs) {
        game::RuntimeEdit* e = &edit;
        // Copied out so that the callback owns its value; the table is a local and ends with this
        // function.
        Handler call = tab.call;
        kit.button(std::string(tab.name) + " Tab", panel, kTopLeft, {x, -24.0f}, {155.0f, 80.0f}, tab.label,
                   kButton, 30)
            ->bind(tab.handler, [e, call] { (e->*call)(); });
        x += 165.0f;
        SceneObject* page = kit.layer(std::string(tab.name) + " Page", panel);
        Page layout(kit, page, edit);
        tab.build(layout, edit);
        *tab.page = page;
        // Pages lie on top of each other in the same panel, so each one is hidden once built.
        page->setActive(false);
    }
    // Must follow the loop, which both fills this field and hides the page.
    edit._Base->setActive(true);

    // Outside the panel, so that it can bring the panel back.
    game::RuntimeEdit* e = &edit;
    sw::ui::Button* toggle = kit.button("Editor Toggle", canvas, kTopRight, {-40.0f, -40.0f},
                                        {300.0f, 100.0f}, "EDITOR", kAccentDark, 40);
    toggle->bind("set_Settings", [e] { e->set_Settings(); });
    toggle->object().add<game::RunButton>()->keyPress = sw::Key::Tab;
}

}  // namespace content
