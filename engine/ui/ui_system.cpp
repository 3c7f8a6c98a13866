/*
 * Places the elements of a scene's canvases on the screen, sends touches and the mouse to them and
 * lists what to draw. forEachPlaced() gives the paint order, back to front, and hitTest() reads it
 * backwards so that the topmost element is hit first. Each pointer the system follows has a Press,
 * created by begin() or for a touch already down, fed by drag() and finished by end() or cancel().
 * At most one drop-down is open, and its list takes each new press in its scene. Controls and
 * system point at each other without ownership; letGo() and forget() cut those links.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_control.h"

namespace sw::ui {
namespace {

// A canvas below another is not a root: the walk from the outer one reaches its elements already,
// and starting there again would visit them twice.
bool isRootCanvas(const Canvas& c) {
    const SceneObject* parent = c.object().parent();
    return parent == nullptr || parent->getInParent<Canvas>() == nullptr;
}

void visitObject(SceneObject& object, const Placement& parent, bool isCanvasRoot,
                 const std::function<void(UiElement&, const Placement&)>& visit) {
    // Stopping here cuts off the whole subtree, so the children of an inactive object are not
    // visited even if they are active themselves.
    if (!object.activeSelf() || object.destroyRequested())
        return;
    // The canvas root already has its placement from rootPlacement(), so a layout record on that
    // object is ignored. Elsewhere an object without a record hands its parent's placement on
    // unchanged.
    const RectTransform* rt = isCanvasRoot ? nullptr : object.get<RectTransform>();
    const Placement here = rt ? rt->place(parent) : parent;
    for (const auto& b : object.behaviours()) {
        if (auto* e = dynamic_cast<UiElement*>(b.get()); e != nullptr && e->enabled())
            visit(*e, here);
    }
    for (SceneObject* child : object.children())
        visitObject(*child, here, false, visit);
}

/// The control that a touch on `graphic` goes to: one on its object or on an ancestor's, below the canvas.
UiControl* controlAbove(const UiElement& graphic) {
    for (const SceneObject* o = &graphic.object(); o != nullptr; o = o->parent()) {
        for (const auto& b : o->behaviours()) {
            auto* c = dynamic_cast<UiControl*>(b.get());
            // A control that cannot be used is passed over, so an interactable one further up can
            // still take the touch.
            if (c != nullptr && c->visible() && c->interactable())
                return c;
        }
        // Checked after the object's own behaviours, so a control on the same object as the canvas
        // is still found.
        if (o->get<Canvas>() != nullptr)
            break;
    }
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(std::function<glm::ivec2()> screenSize) : screenSize_(std::move(screenSize)) {}

UiSystem::~UiSystem() {
    // A control may outlive the system; with its back pointer cleared, its destructor does not
    // call into a system that is gone.
    for (Press& p : presses_) {
        if (p.control != nullptr)
            p.control->system_ = nullptr;
    }
    if (open_ != nullptr)
        open_->system_ = nullptr;
}

glm::vec2 UiSystem::screenSize() const {
    return glm::vec2(screenSize_());
}

void UiSystem::forEachPlaced(Scene& scene,
                             const std::function<void(UiElement&, const Placement&)>& visit) const {
    std::vector<Canvas*> roots;
    for (Canvas* c : scene.behavioursOf<Canvas>()) {
        if (c->enabled() && isRootCanvas(*c) && c->object().activeInHierarchy() &&
            !c->object().destroyRequested()) {
            roots.push_back(c);
        }
    }
    // The sort is stable so that canvases with equal sort orders keep the scene's order instead of
    // swapping places unpredictably.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->settings().sortOrder < b->settings().sortOrder;
    });
    const glm::vec2 screen = screenSize();
    for (Canvas* c : roots)
        visitObject(c->object(), c->rootPlacement(screen), true, visit);
}

// Gives one element the placement that the full walk would, without visiting the scene: it climbs
// to the outermost canvas, then applies the layout records on the way back down. Active states are
// not checked here, so callers that care test visible() as well.
std::optional<Placement> UiSystem::placementOf(const UiElement& element) const {
    std::vector<const SceneObject*> chain;
    std::size_t canvasAt = 0;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &element.object(); o != nullptr; o = o->parent()) {
        chain.push_back(o);
        if (const Canvas* c = o->get<Canvas>()) {
            canvas = c;
            canvasAt = chain.size() - 1;
        }
    }
    if (canvas == nullptr || !canvas->enabled())
        return std::nullopt;
    Placement p = canvas->rootPlacement(screenSize());
    // For element, panel, canvas the chain has the canvas at index 2, so the loop applies index 1
    // and then 0. The canvas's own record is skipped, as in visitObject().
    for (std::size_t i = canvasAt; i-- > 0;) {
        if (const RectTransform* rt = chain[i]->get<RectTransform>())
            p = rt->place(p);
    }
    return p;
}

UiSystem::Hit UiSystem::hitTest(Scene& scene, glm::vec2 screen) const {
    // An open list takes the hit wherever the point is; outside the rows the row is −1, which
    // begin() turns into a press that closes the list.
    if (open_ != nullptr && &open_->scene() == &scene)
        return {open_, nullptr, open_, rowAt(screen)};
    std::vector<std::pair<UiElement*, Placement>> placed;
    forEachPlaced(scene, [&](UiElement& e, const Placement& p) { placed.emplace_back(&e, p); });
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        UiElement* e = it->first;
        if (!it->second.contains(screen))
            continue;
        if (auto* c = dynamic_cast<UiControl*>(e)) {
            if (c->interactable())
                return {e, c};
            continue;  // a control the player cannot use lets the touch through
        }
        const auto* g = dynamic_cast<const Graphic*>(e);
        // A graphic that takes touches stops the search even with no usable control above it. The
        // hit then has an element but no control, and the touch is kept from whatever lies
        // beneath.
        if (g != nullptr && g->raycastTarget())
            return {e, controlAbove(*e)};
    }
    return {};
}

// Input.

UiSystem::Press* UiSystem::find(int pointer) {
    for (Press& p : presses_) {
        if (p.pointer == pointer)
            return &p;
    }
    return nullptr;
}

void UiSystem::processInput(Scene& scene, Input& input) {
    // Done before any pointer is handled, so that a control hidden or disabled since the last call
    // gets onCancel() rather than a drag or release.
    dropStalePresses();
    if (open_ != nullptr &&
        (!open_->visible() || !open_->interactable() || open_->options().empty() || !placementOf(*open_)))
        closeDropdown();

    for (const Touch& t : input.touches()) {
        Press* p = find(t.id);
        if (p == nullptr) {
            if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
                // Down before the UI looked (no scene was active): it stays the game's.
                presses_.push_back({t.id});
                continue;
            }
            // New this frame: it went down where it has moved away from since (it may even have
            // lifted already, within the same frame).
            p = &presses_[begin(scene, t.id, t.position - t.delta)];
        }
        // Everything but a Free press belongs to the UI, Blocked ones included, so the game does
        // not react to a touch that landed on a panel.
        if (p->kind != Press::Kind::Free)
            input.consumeTouch(t.id);
        // The last movement is delivered before the release, so a slider ends where the finger
        // lifted.
        if (t.delta != glm::vec2(0.0f))
            drag(*p, t.position);
        if (t.phase == TouchPhase::Ended)
            end(*p, t.position);
    }
    // Presses of touches that ended (or vanished) are done.
    std::erase_if(presses_, [&](Press& p) {
        // The mouse has no touch to look up; its press is removed below once the button is up.
        if (p.pointer == kMousePointer)
            return false;
        const Touch* t = input.touch(p.pointer);
        if (t != nullptr && t->phase != TouchPhase::Ended)
            return false;
        // A touch that vanished without an Ended phase has no release point, so the control is
        // told of a cancel and not of a click.
        if (t == nullptr)
            cancel(p);
        return true;
    });

    Press* mouse = find(kMousePointer);
    // The press is kept even when it hit nothing, as Free, so a mouse that went down on the game
    // and then moves over a control does not press it.
    if (mouse == nullptr && input.mouseButtonPressed(0)) {
        mouse = &presses_[begin(scene, kMousePointer, input.pointer())];
    }
    if (mouse != nullptr) {
        if (mouse->kind != Press::Kind::Free)
            input.consumePointer();
        if (input.pointerDelta() != glm::vec2(0.0f))
            drag(*mouse, input.pointer());
        if (!input.mouseButton(0)) {
            end(*mouse, input.pointer());
            std::erase_if(presses_, [](const Press& p) { return p.pointer == kMousePointer; });
        }
    }
}

// Records a new press and tells the control under it, if there is one. The result is an index into
// presses_, since adding an entry can move the others in memory; a Press pointer from before this
// call must not be used after it.
std::size_t UiSystem::begin(Scene& scene, int pointer, glm::vec2 at) {
    const Hit hit = hitTest(scene, at);
    Press press{pointer};
    if (hit.list != nullptr) {
        press.kind = hit.row >= 0 ? Press::Kind::ListRow : Press::Kind::ListOutside;
        press.row = hit.row;
    } else if (hit.control != nullptr) {
        press.kind = Press::Kind::Control;
        press.control = hit.control;
    } else if (hit.element != nullptr) {
        press.kind = Press::Kind::Blocked;
    }
    // The press is stored, counted and linked before onPress() runs, so pressed() already holds
    // inside the callback and the control's destructor can find the press through forget().
    presses_.push_back(press);
    if (press.control != nullptr) {
        UiControl& c = *press.control;
        ++c.presses_;
        c.system_ = this;
        if (auto pl = placementOf(c)) {
            if (auto local = pl->toLocal(at))
                c.onPress(*pl, *local);
        }
    }
    return presses_.size() - 1;
}

void UiSystem::drag(Press& press, glm::vec2 at) {
    if (press.kind != Press::Kind::Control)
        return;
    // Worked out anew on each move, because the control or its parents may have moved since the
    // press.
    const auto pl = placementOf(*press.control);
    if (!pl)
        return;
    if (auto local = pl->toLocal(at))
        press.control->onDrag(*pl, *local);
}

void UiSystem::end(Press& press, glm::vec2 at) {
    switch (press.kind) {
        case Press::Kind::Control: {
            UiControl* c = press.control;
            const auto pl = placementOf(*c);
            // Only the control's own rectangle counts here; there is no new hit test, so an
            // element lying over it does not turn the release into a miss.
            const bool inside = pl && pl->contains(at);
            // The press lets go of the control before onRelease(), so code run by the callback no
            // longer sees this finger on it.
            press.kind = Press::Kind::Blocked;
            press.control = nullptr;
            --c->presses_;
            c->onRelease(inside);
            // Tested after onRelease(), which may have hidden the drop-down.
            if (auto* d = dynamic_cast<Dropdown*>(c); d != nullptr && inside && d->visible())
                open(*d);
            letGo(*c);
            break;
        }
        case Press::Kind::ListRow:
            // An option is chosen only if the finger lifts over the row it went down on; sliding
            // to another row closes the list without a choice.
            if (open_ != nullptr && rowAt(at) == press.row) {
                Dropdown* d = open_;
                // closeDropdown() clears open_, hence the copy in d. Closing first means that
                // whatever setSelected() sets off finds the list closed.
                closeDropdown();
                d->setSelected(press.row);
            } else {
                closeDropdown();
            }
            break;
        case Press::Kind::ListOutside:
            closeDropdown();
            break;
        case Press::Kind::Free:
        case Press::Kind::Blocked:
            break;
    }
}

void UiSystem::cancel(Press& press) {
    // A cancelled press turns into Blocked, so cancelling it again does nothing and the count
    // drops only once.
    if (press.kind != Press::Kind::Control)
        return;
    UiControl& c = *press.control;
    press.kind = Press::Kind::Blocked;  // the finger still belongs to the UI until it lifts
    press.control = nullptr;
    --c.presses_;
    c.onCancel();
    letGo(c);
}

// With two fingers on one control, the link stays until the second press is gone too.
void UiSystem::letGo(UiControl& control) {
    // The control points back at the system only while the system holds it, so that neither
    // is left pointing at the other once it is gone.
    if (control.presses_ == 0 && open_ != &control)
        control.system_ = nullptr;
}

void UiSystem::dropStalePresses() {
    for (Press& p : presses_) {
        if (p.kind != Press::Kind::Control)
            continue;
        const UiControl& c = *p.control;
        if (!c.visible() || !c.interactable() || !placementOf(c))
            cancel(p);
    }
}

// Runs from the control's destructor, when its derived parts are already gone, so it only compares
// addresses and calls nothing on the control. The presses stay as Blocked and keep their fingers
// with the UI until they lift.
void UiSystem::forget(const UiControl& control) {
    for (Press& p : presses_) {
        if (p.control == &control) {
            p.kind = Press::Kind::Blocked;
            p.control = nullptr;
        }
    }
    if (open_ == &control)
        open_ = nullptr;
}

// The option list.

void UiSystem::open(Dropdown& dropdown) {
    if (dropdown.options().empty())
        return;
    // The previous list is closed first so that its drop-down loses its open flag and its link to
    // the system.
    closeDropdown();
    open_ = &dropdown;
    dropdown.open_ = true;
    dropdown.system_ = this;
}

void UiSystem::closeDropdown() {
    Dropdown* d = open_;
    // Cleared before letGo(), which keeps the link for as long as open_ still names the control.
    open_ = nullptr;
    if (d == nullptr)
        return;
    d->open_ = false;
    letGo(*d);
}

float UiSystem::rowHeight(const Dropdown& dropdown, const Placement& placement) const {
    const float h = dropdown.settings().rowHeight;
    // Without a positive row height in the settings, each row is as tall as the control itself.
    return h > 0.0f ? h : placement.rect().size().y;
}

// Tests the bottom-left corner of a list hung below the control: with the control's bottom at 100
// pixels, four rows of 30 at scale 1 would end at −20, so the list opens upwards.
bool UiSystem::listOpensUpwards(const Dropdown& dropdown, const Placement& placement) const {
    const Rect& r = placement.rect();
    const float length = rowHeight(dropdown, placement) * static_cast<float>(dropdown.options().size());
    // Below the control unless that runs off the bottom of the screen.
    return placement.toScreenPoint({r.min.x, r.min.y - length}).y < 0.0f;
}

std::optional<Placement> UiSystem::listRow(const Dropdown& dropdown, int row) const {
    if (open_ != &dropdown || row < 0 || row >= static_cast<int>(dropdown.options().size()))
        return std::nullopt;
    const auto pl = placementOf(dropdown);
    if (!pl)
        return std::nullopt;
    const Rect& r = pl->rect();
    const float h = rowHeight(dropdown, *pl);
    const auto n = static_cast<float>(dropdown.options().size());
    const auto i = static_cast<float>(row);
    // The first option is the top row either way.
    const float top = listOpensUpwards(dropdown, *pl) ? r.max.y + n * h - i * h : r.min.y - i * h;
    // For a control from y = 0 to 40 with three rows of 40, an upward list has row 0 at 120 … 160
    // and row 2 at 40 … 80, resting on the control; a downward one has row 0 at −40 … 0. The
    // control's map is reused, so the rows turn and scale with it.
    return Placement(Rect{{r.min.x, top - h}, {r.max.x, top}}, pl->toScreen());
}

int UiSystem::rowAt(glm::vec2 screen) const {
    if (open_ == nullptr)
        return -1;
    // Rows share their edges and edges count as inside, so a point on a border goes to the lower
    // index.
    for (int i = 0; i < static_cast<int>(open_->options().size()); ++i) {
        if (auto row = listRow(*open_, i); row && row->contains(screen))
            return i;
    }
    return -1;
}

// Drawing.

namespace {

/// A control that cannot be used is drawn greyed out, with everything on it: a locked button must
/// not look like one that can be pressed. One held down by a finger is drawn a little darker, so a
/// tap shows where it landed.
glm::vec4 drawnColor(const UiElement& e, glm::vec4 color) {
    // The nearest control that is greyed out or pressed decides, and tints do not add up. A
    // control in neither state is passed over, so a label on it can still take the tint of one
    // further up.
    for (const SceneObject* o = &e.object(); o != nullptr; o = o->parent()) {
        const auto* control = o->get<UiControl>();
        if (control != nullptr && !control->interactable() && control->greysOut()) {
            constexpr glm::vec4 kDisabledTint{0.6f, 0.6f, 0.6f, 0.55f};
            return color * kDisabledTint;
        }
        if (control != nullptr && control->pressed()) {
            constexpr glm::vec4 kPressedTint{0.75f, 0.75f, 0.75f, 1.0f};
            return color * kPressedTint;
        }
    }
    return color;
}

}  // namespace

// Builds the items in paint order, later ones on top. They hold raw pointers to elements and
// pictures, so the list must not be used after those are gone.
std::vector<UiSystem::DrawItem> UiSystem::drawList(Scene& scene) const {
    std::vector<DrawItem> items;
    forEachPlaced(scene, [&](UiElement& e, const Placement& p) {
        if (const auto* text = dynamic_cast<const Text*>(&e)) {
            DrawItem item{DrawItem::Kind::Text, text, p, drawnColor(e, text->color())};
            item.text = text->text();
            // Font size is in the element's units, so a size of 40 at 1.5 pixels per unit is drawn
            // at 60.
            item.fontPixels = static_cast<float>(text->fontSize()) * p.pixelScale();
            item.alignment = text->alignment();
            items.push_back(std::move(item));
        } else if (const auto* image = dynamic_cast<const Image*>(&e)) {
            DrawItem item{DrawItem::Kind::Quad, image, p, drawnColor(e, image->color())};
            item.icon = image->icon();
            item.shape = image->fillShape();
            item.picture = image->picture().get();
            items.push_back(std::move(item));
        }
    });

    // The open list goes in after everything else and so covers it, which matches hitTest() asking
    // the list first.
    if (open_ == nullptr || &open_->scene() != &scene)
        return items;
    const Dropdown& d = *open_;
    const int n = static_cast<int>(d.options().size());
    const auto first = listRow(d, 0);
    const auto last = listRow(d, n - 1);
    if (!first || !last)
        return items;
    const DropdownSettings& s = d.settings();
    const Rect& a = first->rect();
    const Rect& b = last->rect();
    // The component-wise minimum and maximum span all rows without relying on which of the two
    // ends is the upper one.
    const Placement list(Rect{glm::min(a.min, b.min), glm::max(a.max, b.max)}, first->toScreen());
    const std::vector<glm::vec2> whole{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    items.push_back({DrawItem::Kind::Quad, &d, list, s.listColor, {}, whole});
    // The list's own font size wins, then the caption's, then 32.
    const int fontSize = s.fontSize > 0 ? s.fontSize : d.caption() ? d.caption()->fontSize() : 32;
    for (int i = 0; i < n; ++i) {
        // listRow() fails only for a closed list, a bad index or a missing placement; the checks
        // on the first and last row rule these out for the rows between.
        const Placement row = *listRow(d, i);
        // The highlight is added before the row's text so that the text is drawn over it.
        if (i == d.selected())
            items.push_back({DrawItem::Kind::Quad, &d, row, s.selectedRowColor, {}, whole});
        DrawItem text{DrawItem::Kind::Text, &d, row, s.textColor};
        text.text = d.options()[static_cast<std::size_t>(i)];
        text.fontPixels = static_cast<float>(fontSize) * row.pixelScale();
        text.alignment = Text::Alignment::Center;
        items.push_back(std::move(text));
    }
    return items;
}

}  // namespace sw::ui
