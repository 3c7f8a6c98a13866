/*
 * Builds the menu's scene objects in layers of helpers. The lowest create an object with its
 * rectangle, the next put an image, a text or a button on it, and the larger pieces, such as a
 * notice or a slider, are put together from those. Siblings are made in drawing order, background
 * first, so moving a call changes what covers what. The kit holds only the scene reference and
 * hands back plain pointers; the lambdas bound here capture the object they hide, not the kit.
 */
#include "content/garage/menu_kit.h"

#include "engine/core/scene.h"
#include "engine/ui/back_key.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace content {

using namespace menu_style;
using glm::vec2;
using glm::vec4;
using sw::SceneObject;
using sw::ui::Text;

SceneObject* MenuKit::node(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset,
                           vec2 size) {
    SceneObject* o = scene_.create(name, parent);
    o->add<sw::ui::RectTransform>()->pin(anchor, offset, size);
    return o;
}

// Stretched rather than pinned, so it needs no size: shades, fills and captions made on a layer
// follow their parent's rectangle.
SceneObject* MenuKit::layer(const std::string& name, SceneObject* parent) {
    SceneObject* o = scene_.create(name, parent);
    o->add<sw::ui::RectTransform>()->stretch();
    return o;
}

sw::ui::Image* MenuKit::image(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset,
                              vec2 size, const vec4& color, const std::string& icon) {
    return node(name, parent, anchor, offset, size)->add<sw::ui::Image>(color, icon);
}

Text* MenuKit::text(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset, vec2 size,
                    const std::string& content, int fontSize, Text::Alignment align) {
    Text* t = node(name, parent, anchor, offset, size)->add<Text>(content, fontSize);
    t->setAlignment(align);
    return t;
}

sw::ui::Image* MenuKit::card(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset,
                             vec2 size, const vec4& color) {
    sw::ui::Image* i = image(name, parent, anchor, offset, size, color, "rounded");
    // Catching presses is switched on by hand here and in backdrop(); image() alone leaves it as
    // Image sets it.
    i->setRaycastTarget(true);
    return i;
}

sw::ui::Image* MenuKit::backdrop(const std::string& name, SceneObject* parent, const vec4& color) {
    sw::ui::Image* i = layer(name, parent)->add<sw::ui::Image>(color);
    i->setRaycastTarget(true);
    return i;
}

sw::ui::Button* MenuKit::button(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset,
                                vec2 size, const std::string& label, const vec4& color, int fontSize,
                                const std::string& icon) {
    SceneObject* o = node(name, parent, anchor, offset, size);
    o->add<sw::ui::Image>(color, icon);
    auto* b = o->add<sw::ui::Button>();
    // The caption's layer is as large as the button, so centring the text centres it on the
    // button. With no label, no Text object is made.
    if (!label.empty()) {
        Text* caption = layer(name + " Label", o)->add<Text>(label, fontSize);
        caption->setAlignment(Text::Alignment::Center);
    }
    return b;
}

sw::ui::Button* MenuKit::backButton(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset,
                                    vec2 size, const std::string& label, const vec4& color, int fontSize) {
    sw::ui::Button* b = button(name, parent, anchor, offset, size, label, color, fontSize);
    // BackKey sits on the button's own object, so the caller's one bind() serves both a press and
    // the back key.
    b->object().add<sw::ui::BackKey>();
    return b;
}

sw::ui::Toggle* MenuKit::toggle(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset,
                                const std::string& label, bool on) {
    SceneObject* o = node(name, parent, anchor, offset, {400.0f, 100.0f});
    o->add<sw::ui::Image>(kButton, "rounded");
    auto* t = o->add<sw::ui::Toggle>(on);
    // Of the switch's 400 width the box covers 18 to 88 and the caption 100 to 380, which leaves
    // 12 between them.
    SceneObject* box = node(name + " Box", o, {0.0f, 0.5f}, {18.0f, 0.0f}, {70.0f, 70.0f});
    box->add<sw::ui::Image>(vec4(0.3f, 0.32f, 0.36f, 1.0f), "rounded");
    t->setCheckmark(image(name + " Check", box, kCentre, {}, {56.0f, 56.0f}, kAccent, "check"));
    text(name + " Caption", o, {1.0f, 0.5f}, {-20.0f, 0.0f}, {280.0f, 80.0f}, label, 38,
         Text::Alignment::Right);
    return t;
}

sw::ui::Slider* MenuKit::bar(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset,
                             vec2 size, const vec4& color) {
    SceneObject* o = node(name, parent, anchor, offset, size);
    o->add<sw::ui::Image>(vec4(1.0f, 1.0f, 1.0f, 0.12f), "rounded");
    auto* s = o->add<sw::ui::Slider>(0.0f, 1.0f, 0.0f);
    s->setInteractable(false);
    s->setGreysOut(false);  // it only shows a value: full colour, not a locked control's grey
    // The fill is as large as the track; its fill method, starting from the left, decides how much
    // of it shows.
    sw::ui::Image* fill = layer(name + " Fill", o)->add<sw::ui::Image>(color, "rounded");
    fill->setFillMethod(sw::ui::Image::FillMethod::Horizontal);
    fill->setFillOrigin(sw::ui::Image::FillOrigin::Left);
    s->setFill(fill);
    return s;
}

SceneObject* MenuKit::notice(const std::string& name, SceneObject* parent, const std::string& message,
                             const std::string& hint) {
    SceneObject* root = layer(name, parent);
    backdrop(name + " Shade", root, kShade);
    // The OK button reaches 150 up from the card's bottom. Without a hint its top is 230 below the
    // card's top, clear of the message, which ends at 220; with a hint it is 320, clear of the
    // hint's end at 305.
    const float height = hint.empty() ? 380.0f : 470.0f;
    SceneObject* box =
        &card(name + " Card", root, kCentre, {}, {900.0f, height}, vec4(0.08f, 0.09f, 0.12f, 0.97f))
             ->object();
    text(name + " Message", box, kTop, {0.0f, -50.0f}, {840.0f, 170.0f}, message, 52,
         Text::Alignment::Center);
    if (!hint.empty()) {
        text(name + " Hint", box, kTop, {0.0f, -215.0f}, {840.0f, 90.0f}, hint, 32, Text::Alignment::Center)
            ->setColor(kDim);
    }
    backButton(name + " OK", box, kBottom, {0.0f, 40.0f}, {300.0f, 110.0f}, "OK", kAccentDark)
        ->bind("Hide", name, [root] { root->setActive(false); });
    root->setActive(false);
    return root;
}

SceneObject* MenuKit::mark(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset, vec2 size,
                           float pad, const std::string& icon) {
    // Grown about the option's own centre whichever point of the parent it is held at.
    const vec2 grown = size + vec2(2.0f * pad);
    // The rectangle is held at the anchor's own point, so growing it would push the centre away;
    // this moves it back. A 100 by 50 option held top left at (40, -40) with a pad of 7 gets a
    // mark of 114 by 64 at (33, -33), and both centres lie at (90, -65). Held at the centre, the
    // shift is zero.
    const vec2 shift = (anchor * 2.0f - vec2(1.0f)) * pad;
    SceneObject* o = &image(name, parent, anchor, offset + shift, grown, kAccent, icon)->object();
    o->setActive(false);
    return o;
}

MenuKit::Question MenuKit::question(const std::string& name, SceneObject* parent, const std::string& message,
                                    const std::string& act, const vec4& actColor) {
    Question q;
    q.root = layer(name, parent);
    backdrop(name + " Shade", q.root, kShade);
    SceneObject* box =
        &card(name + " Card", q.root, kCentre, {}, {1000.0f, 460.0f}, vec4(0.08f, 0.09f, 0.12f, 0.98f))
             ->object();
    text(name + " Message", box, kTop, {0.0f, -50.0f}, {920.0f, 230.0f}, message, 46,
         Text::Alignment::Center);
    // A copy of the pointer for the lambda to keep, since q is local to this call.
    SceneObject* root = q.root;
    backButton(name + " Cancel", box, kBottomLeft, {70.0f, 45.0f}, {380.0f, 110.0f}, "CANCEL")
        ->bind("Hide", name, [root] { root->setActive(false); });
    // A plain button, so the back key can only cancel and not confirm. Nothing here makes it close
    // the question; that is up to what the caller binds.
    q.act = button(name + " " + act, box, kBottomRight, {-70.0f, 45.0f}, {380.0f, 110.0f}, act, actColor);
    root->setActive(false);
    return q;
}

sw::ui::Slider* MenuKit::slider(const std::string& name, SceneObject* parent, vec2 anchor, vec2 offset,
                                vec2 size, float min, float max, float value) {
    SceneObject* o = node(name, parent, anchor, offset, size);
    o->add<sw::ui::Image>(vec4(1.0f, 1.0f, 1.0f, 0.15f), "rounded");
    auto* s = o->add<sw::ui::Slider>(min, max, value);
    sw::ui::Image* fill = layer(name + " Fill", o)->add<sw::ui::Image>(kAccent, "rounded");
    fill->setFillMethod(sw::ui::Image::FillMethod::Horizontal);
    fill->setFillOrigin(sw::ui::Image::FillOrigin::Left);
    s->setFill(fill);
    // Made after the fill so that it is drawn over it. It is 1.6 times as wide and high as the
    // track is high: a track of 50 gets a handle of 80.
    SceneObject* handle = scene_.create(name + " Handle", o);
    auto* rect = handle->add<sw::ui::RectTransform>();
    rect->setAnchors({0.0f, 0.5f}, {0.0f, 0.5f});  // the slider moves it along x
    rect->setSizeDelta({size.y * 1.6f, size.y * 1.6f});
    handle->add<sw::ui::Image>(kWhite, "circle");
    s->setHandle(rect);
    return s;
}

}  // namespace content
