/*
 * Ties a panel of sliders, toggles, dropdowns and colour swatches to the paint material of one
 * mesh. Data runs both ways: upd copies the material's state into the controls once a second, and
 * the set_ handlers write a changed control into the material. Mat is the link between them,
 * fetched again by each upd, and the handlers leave the material alone while it is null. The
 * panel's pages are switched by hiding them all and showing one, and opening or closing the panel
 * also decides whether the orbit camera listens to input.
 */
#include "game/paint-editor/runtime_edit.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/null_safe.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/cameras/my_camera.h"

namespace game {
namespace {

using sw::ui::show;

// Switches the whole object the control sits on, so whatever hangs beneath it disappears too.
void showControl(sw::Behaviour* control, bool visible) {
    if (control != nullptr)
        control->object().setActive(visible);
}

// Set without notifying, so a refresh from the material does not set off the slider's change
// handler and write the same value back.
void readSlider(sw::ui::Slider* slider, const sw::render::Material& m, std::string_view param) {
    if (slider != nullptr)
        slider->setValueWithoutNotify(m.getFloat(param));
}

void readToggle(sw::ui::Toggle* toggle, bool on) {
    if (toggle != nullptr)
        toggle->setIsOnWithoutNotify(on);
}

// A missing object, or one without a toggle, counts as off.
bool toggleOn(const sw::SceneObject* g) {
    const auto* t = g != nullptr ? g->get<sw::ui::Toggle>() : nullptr;
    return t != nullptr && t->isOn();
}

// Falls back to 0, which the callers here take as the "Over" choice.
int dropdownIndex(const sw::SceneObject* g) {
    const auto* d = g != nullptr ? g->get<sw::ui::Dropdown>() : nullptr;
    return d != nullptr ? d->selected() : 0;
}

}  // namespace

void RuntimeEdit::start() {
    // The first refresh is due without delay, the rest follow at one-second steps. Changes made to
    // the material elsewhere therefore reach the panel within about a second.
    invokeRepeating([this] { upd(); }, 0.0f, 1.0f);
    followPanel();
}

// While the panel is visible the orbit camera ignores input, so dragging a slider does not swing
// the view as well. activeInHierarchy also takes in the parents: a panel under a hidden parent
// counts as closed.
void RuntimeEdit::followPanel() {
    sw::SceneObject* cameraObject = scene().mainCamera();
    auto* orbit = cameraObject != nullptr ? cameraObject->get<MyCamera>() : nullptr;
    if (orbit != nullptr && Canvas != nullptr)
        orbit->Rotation.GetInput = !Canvas->activeInHierarchy();
}

void RuntimeEdit::upd() {
    auto* renderer = Mesh != nullptr ? Mesh->get<sw::render::MeshRenderer>() : nullptr;
    // Fetched again on each run, so a new mesh or a swapped material is picked up. When there is
    // none, Mat becomes null and the controls keep what they last showed.
    Mat = renderer != nullptr ? renderer->material() : nullptr;
    if (Mat == nullptr)
        return;
    const sw::render::Material& m = *Mat;
    readSlider(_Metallic, m, "_Metallic");
    readSlider(_Glossiness, m, "_Glossiness");
    readSlider(_FresnelScale, m, "_FresnelScale");
    readSlider(_FresnelPaintExponent, m, "_FresnelPaintExponent");
    readSlider(_FlakesMetallic, m, "_FlakesMetallic");
    readSlider(_FlakesSmoothness, m, "_FlakesSmoothness");
    readSlider(_FlakesSize, m, "_FlakesSize");
    readSlider(_FlakesQuantity, m, "_FlakesQuantity");
    readSlider(_FlakesDistance, m, "_FlakesDistance");
    // Comparing a float exactly works because set_FlakesColorOverride writes just 1 or 0; a value
    // in between reads as off.
    readToggle(_FlakesColorOverride, m.getFloat("_FlakesColorOverride") == 1.0f);
    readSlider(_ReflectionIntensity, m, "_ReflectionIntensity");
    readSlider(_ReflectionStrength, m, "_ReflectionStrength");
    // The one slider whose name differs from its material parameter. set_ReflectionPower has to
    // use the same _ReflectionExponent.
    readSlider(_ReflectionPower, m, "_ReflectionExponent");
    readSlider(_ReflectionBlur, m, "_ReflectionBlur");
    readSlider(_ClearCoatSmoothness, m, "_ClearCoatSmoothness");
    readSlider(_ClearCoatNormalScale, m, "_ClearCoatNormalScale");
    readToggle(_ReflectionColorOverride, m.getFloat("_ReflectionColorOverride") == 1.0f);

    // The layers are shader keywords, not floats, so they are asked for by keyword.
    readToggle(_FlakesEnabled, m.isKeywordEnabled("FLAKES"));
    readToggle(_DecalsEnabled, m.isKeywordEnabled("DECALS"));
    readToggle(_ClearCoatEnabled, m.isKeywordEnabled("REF"));
    // Taken from the toggles just refreshed, not from the material. A panel without one of these
    // toggles treats that layer as off, even if its keyword is enabled.
    const bool flakes = _FlakesEnabled != nullptr && _FlakesEnabled->isOn();
    const bool decals = _DecalsEnabled != nullptr && _DecalsEnabled->isOn();

    // Decals can only lie over or under flakes, so this choice is hidden while flakes are off.
    showControl(_DecalsColorOver, flakes);
    // The index first, the options after: a rebuilt list keeps the index set here.
    if (_DecalsColorOver != nullptr)
        _DecalsColorOver->setSelectedWithoutNotify(m.isKeywordEnabled("DECALS_Under") ? 1 : 0);
    // Index 0 is over and 1 is under, matching the handlers, which take a nonzero index as under.
    if (_ReflectionColorOver != nullptr)
        _ReflectionColorOver->setSelectedWithoutNotify(m.isKeywordEnabled("REF_Under") ? 1 : 0);

    if (_ReflectionColorOver != nullptr) {
        // The labels name the layer the reflection is ordered against, and decals take precedence:
        // with both layers on, the list reads "Over Decals" and "Under Decals". The old options
        // are cleared first, or each refresh would add two more.
        if (decals || flakes) {
            showControl(_ReflectionColorOver, true);
            _ReflectionColorOver->clearOptions();
            if (decals)
                _ReflectionColorOver->addOptions({"Over Decals", "Under Decals"});
            else
                _ReflectionColorOver->addOptions({"Over Flakes", "Under Flakes"});
        } else {
            // Only the control is hidden; the REF_Under keyword stays as it was.
            showControl(_ReflectionColorOver, false);
        }
    }
    // Follows the toggle rather than the material, so a panel without the toggle keeps the
    // swatches hidden.
    show(_ReflectionColor, _ReflectionColorOverride != nullptr && _ReflectionColorOverride->isOn());
}

// Common body of the slider handlers. With no material yet, or a slider left unset, nothing is
// written.
void RuntimeEdit::setFloat(std::string_view param, const sw::ui::Slider* slider) {
    if (Mat != nullptr && slider != nullptr)
        Mat->setFloat(param, slider->value());
}

// Each slider handler must name the same parameter that upd reads for that slider. If the two
// differed, the slider would jump back to the old value at the next refresh.
void RuntimeEdit::set_Metallic() {
    setFloat("_Metallic", _Metallic);
}
void RuntimeEdit::set_Glossiness() {
    setFloat("_Glossiness", _Glossiness);
}
void RuntimeEdit::set_FresnelScale() {
    setFloat("_FresnelScale", _FresnelScale);
}
void RuntimeEdit::set_FresnelPaintExponent() {
    setFloat("_FresnelPaintExponent", _FresnelPaintExponent);
}
void RuntimeEdit::set_FlakesQuantity() {
    setFloat("_FlakesQuantity", _FlakesQuantity);
}
void RuntimeEdit::set_FlakesMetallic() {
    setFloat("_FlakesMetallic", _FlakesMetallic);
}
void RuntimeEdit::set_FlakesSmoothness() {
    setFloat("_FlakesSmoothness", _FlakesSmoothness);
}
void RuntimeEdit::set_FlakesSize() {
    setFloat("_FlakesSize", _FlakesSize);
}
void RuntimeEdit::set_FlakesDistance() {
    setFloat("_FlakesDistance", _FlakesDistance);
}
void RuntimeEdit::set_ReflectionIntensity() {
    setFloat("_ReflectionIntensity", _ReflectionIntensity);
}
void RuntimeEdit::set_ReflectionStrength() {
    setFloat("_ReflectionStrength", _ReflectionStrength);
}
void RuntimeEdit::set_ReflectionPower() {
    setFloat("_ReflectionExponent", _ReflectionPower);
}
void RuntimeEdit::set_ReflectionBlur() {
    setFloat("_ReflectionBlur", _ReflectionBlur);
}
void RuntimeEdit::set_ClearCoatSmoothness() {
    setFloat("_ClearCoatSmoothness", _ClearCoatSmoothness);
}
void RuntimeEdit::set_ClearCoatNormalScale() {
    setFloat("_ClearCoatNormalScale", _ClearCoatNormalScale);
}

// Common body of the handlers for layers and their order. upd later reads the same keywords back
// into the controls.
void RuntimeEdit::SetKeyword(std::string_view keyword, bool state) {
    if (Mat == nullptr)
        return;
    if (state)
        Mat->enableKeyword(keyword);
    else
        Mat->disableKeyword(keyword);
}

// g is the object carrying the toggle. The dropdowns that depend on this layer are not shown or
// hidden here but at the next upd, up to a second later.
void RuntimeEdit::set_FlakesEnabled(sw::SceneObject* g) {
    SetKeyword("FLAKES", toggleOn(g));
}
void RuntimeEdit::set_DecalsEnabled(sw::SceneObject* g) {
    SetKeyword("DECALS", toggleOn(g));
}
void RuntimeEdit::set_ClearCoatEnabled(sw::SceneObject* g) {
    SetKeyword("REF", toggleOn(g));
}

// A float rather than a keyword, written as exactly 1 or 0 because upd compares it with 1.
void RuntimeEdit::set_FlakesColorOverride(sw::SceneObject* g) {
    if (Mat != nullptr)
        Mat->setFloat("_FlakesColorOverride", toggleOn(g) ? 1.0f : 0.0f);
}

void RuntimeEdit::set_ReflectionColorOverride(sw::SceneObject* g) {
    const bool on = toggleOn(g);
    if (Mat != nullptr)
        Mat->setFloat("_ReflectionColorOverride", on ? 1.0f : 0.0f);
    // Done at once rather than left to the next upd, and even when there is no material.
    show(_ReflectionColor, on);
}

void RuntimeEdit::set_DecalsColorOver(sw::SceneObject* g) {
    SetKeyword("DECALS_Under", dropdownIndex(g) != 0);
}
void RuntimeEdit::set_ReflectionColorOver(sw::SceneObject* g) {
    SetKeyword("REF_Under", dropdownIndex(g) != 0);
}

// Copies the swatch's whole colour, alpha included. Colours go one way only: upd does not read
// them back, so a swatch does not follow the material.
void RuntimeEdit::setColor(std::string_view param, sw::SceneObject* swatch) {
    const auto* image = swatch != nullptr ? swatch->get<sw::ui::Image>() : nullptr;
    if (Mat != nullptr && image != nullptr)
        Mat->setColor(param, image->color());
}

void RuntimeEdit::set_Color(sw::SceneObject* g) {
    setColor("_Color", g);
}
void RuntimeEdit::set_SecondaryPaint(sw::SceneObject* g) {
    setColor("_SecondaryPaint", g);
}
void RuntimeEdit::set_EmissionColor(sw::SceneObject* g) {
    setColor("_EmissionColor", g);
}
void RuntimeEdit::set_ReflectionColor(sw::SceneObject* g) {
    setColor("_ReflectionColor", g);
}
void RuntimeEdit::set_1DecalColor(sw::SceneObject* g) {
    setColor("_1DecalColor", g);
}
void RuntimeEdit::set_2DecalColor(sw::SceneObject* g) {
    setColor("_2DecalColor", g);
}
void RuntimeEdit::set_3DecalColor(sw::SceneObject* g) {
    setColor("_3DecalColor", g);
}
void RuntimeEdit::set_4DecalColor(sw::SceneObject* g) {
    setColor("_4DecalColor", g);
}
void RuntimeEdit::set_5DecalColor(sw::SceneObject* g) {
    setColor("_5DecalColor", g);
}

// Hides all four pages, and in spite of its name shows none. The page openers call it first, so
// that one page at most is left showing; they ignore the result, which is true in every case.
bool RuntimeEdit::On() {
    show(_Base, false);
    show(_Flakes, false);
    show(_Decals, false);
    show(_Reflection, false);
    return true;
}

void RuntimeEdit::BaseMenu() {
    On();
    show(_Base, true);
}

void RuntimeEdit::FlakesMenu() {
    On();
    show(_Flakes, true);
}

void RuntimeEdit::DecalsMenu() {
    On();
    show(_Decals, true);
}

void RuntimeEdit::ReflectionMenu() {
    On();
    show(_Reflection, true);
}

void RuntimeEdit::set_Settings() {
    // Flips the panel's own flag, so it reads activeSelf. With activeInHierarchy, a panel under a
    // hidden parent would look closed each time and could not be switched off.
    if (Canvas != nullptr)
        Canvas->setActive(!Canvas->activeSelf());
    // Has to come after the flip, since it reads the panel's new state.
    followPanel();
}

// Members are listed under their own names, so the slider appears as _ReflectionPower and not as
// the parameter _ReflectionExponent. Mat is listed too, although each upd replaces its value.
void RuntimeEdit::describe(sw::Fields& f) const {
    f.add("Mesh", Mesh);
    f.add("Mat", Mat);
    f.add("_Metallic", _Metallic);
    f.add("_Glossiness", _Glossiness);
    f.add("_FresnelScale", _FresnelScale);
    f.add("_FresnelPaintExponent", _FresnelPaintExponent);
    f.add("_FlakesQuantity", _FlakesQuantity);
    f.add("_FlakesMetallic", _FlakesMetallic);
    f.add("_FlakesSmoothness", _FlakesSmoothness);
    f.add("_FlakesSize", _FlakesSize);
    f.add("_FlakesDistance", _FlakesDistance);
    f.add("_ReflectionIntensity", _ReflectionIntensity);
    f.add("_ReflectionStrength", _ReflectionStrength);
    f.add("_ReflectionPower", _ReflectionPower);
    f.add("_ReflectionBlur", _ReflectionBlur);
    f.add("_ClearCoatSmoothness", _ClearCoatSmoothness);
    f.add("_ClearCoatNormalScale", _ClearCoatNormalScale);
    f.add("_FlakesEnabled", _FlakesEnabled);
    f.add("_DecalsEnabled", _DecalsEnabled);
    f.add("_ClearCoatEnabled", _ClearCoatEnabled);
    f.add("_FlakesColorOverride", _FlakesColorOverride);
    f.add("_ReflectionColorOverride", _ReflectionColorOverride);
    f.add("_ReflectionColor", _ReflectionColor);
    f.add("_DecalsColorOver", _DecalsColorOver);
    f.add("_ReflectionColorOver", _ReflectionColorOver);
    f.add("_Base", _Base);
    f.add("_Flakes", _Flakes);
    f.add("_Decals", _Decals);
    f.add("_Reflection", _Reflection);
    f.add("Canvas", Canvas);
}

}  // namespace game
