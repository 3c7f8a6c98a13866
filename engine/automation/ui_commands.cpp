/*
 * Drives the UI from scripts as a finger would. A target word is parsed into a Target, Finder
 * narrows the scene's controls to a single one, a hit test confirms that a finger at the chosen
 * point would land on it, and touches are then queued between runs of frames. Each command is
 * registered with a word check and a handler; the handler parses the words again and relies on the
 * check having accepted them. Failures that depend on the scene are logged and returned as
 * kTargetMissing. The dump asks the same placement and hit-test questions but sends no input.
 */
#include "engine/automation/ui_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/automation/script.h"
#include "engine/automation/script_runner.h"
#include "engine/core/json_number.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace sw::ui {
namespace {

using automation::parseInteger;
using automation::parseNumber;
using automation::ScriptLine;
using automation::ScriptRunner;

/// The scripted finger, well above the ids that scripts give their raw touches.
constexpr int kScriptTouch = 9000;

std::string where(const ScriptLine& line) {
    return "script line " + std::to_string(line.number) + ": ";
}

// An unset argument differs from an empty one: `@Play` leaves it unset, while `@Play()` sets it to
// an empty string, and boundTo() is given that difference.
struct Target {
    std::string word;  ///< as written, for messages
    bool byHandler = false;
    std::string name;  ///< the handler or the object name
    std::optional<std::string> argument;
};

/// `@Handler`, `@Handler(arg)` or an object name; the problem when the word is none of them.
std::string parseTarget(const std::string& word, Target& out) {
    // Resets every field, so nothing from an earlier use of `out` survives, and keeps the word for
    // messages even when a problem is returned.
    out = Target{word};
    if (word.empty())
        return "an empty target";
    if (word[0] != '@') {
        out.name = word;
        return {};
    }
    out.byHandler = true;
    const std::string rest = word.substr(1);
    const auto open = rest.find('(');
    if (open == std::string::npos) {
        out.name = rest;
    } else {
        // rest holds at least the '(' here, so back() has a character to read.
        if (rest.back() != ')')
            return "\"" + word + "\" lacks its closing parenthesis";
        out.name = rest.substr(0, open);
        // For `@Buy(3)`, rest is "Buy(3)" with size 6 and open 3, so this takes one character from
        // position 4: "3". For `@Buy()` the length is 5 - 3 - 2 = 0. The first '(' splits the
        // word, so later parentheses stay in the argument.
        out.argument = rest.substr(open + 1, rest.size() - open - 2);
    }
    // Catches both `@` alone and `@(arg)`, whose name part is empty.
    if (out.name.empty())
        return "\"" + word + "\" names no handler";
    return {};
}

// Judges only the spelling of the target and needs no scene. It reads words[1], so callers check
// the number of words first.
std::string checkTarget(const ScriptLine& l) {
    Target t;
    return parseTarget(l.words[1], t);
}

// Holds no control between calls, so resolve() can be repeated after frames have run. The text in
// problem() belongs to the latest call, since both resolve() and reaches() clear it first.
class Finder {
  public:
    explicit Finder(ScriptRunner& runner) : runner_(runner) {}

    /// The one visible, interactable control the target means, of the kind asked for (any when
    /// `kind` is null); nullptr with the reason in problem() otherwise.
    UiControl* resolve(const Target& t, const char* kind) {
        problem_.clear();
        Scene* scene = runner_.engine().scene();
        if (scene == nullptr)
            return fail("there is no active scene");
        const UiSystem& ui = runner_.engine().ui();

        std::vector<UiControl*> named;
        for (UiControl* c : scene->behavioursOf<UiControl>()) {
            // A control that is about to be destroyed must neither be chosen nor make its
            // replacement of the same name ambiguous.
            if (c->object().destroyRequested())
                continue;
            if (t.byHandler ? c->boundTo(t.name, t.argument) : c->name() == t.word)
                named.push_back(c);
        }
        if (named.empty()) {
            return fail(t.byHandler ? "no control is bound to \"" + t.word + "\""
                                    : "no control is named \"" + t.word + "\"");
        }
        // The filters run in the order kind, shown, usable, and each reports its own reason when
        // nothing is left. Ambiguity is judged last, so of two controls with the same name, one of
        // them hidden, the visible one is still found.
        std::vector<UiControl*> ofKind;
        for (UiControl* c : named) {
            if (kind == nullptr || std::string(c->kind()) == kind)
                ofKind.push_back(c);
        }
        // This cannot be reached with a null `kind`, which lets every named control through, so
        // appending it to the message is valid.
        if (ofKind.empty())
            return fail("\"" + t.word + "\" is a " + named.front()->kind() + ", not a " + kind);
        std::vector<UiControl*> shown;
        for (UiControl* c : ofKind) {
            // Visibility alone is not enough: callers dereference placementOf() on the control
            // they get back, and this test is what lets them.
            if (c->visible() && ui.placementOf(*c))
                shown.push_back(c);
        }
        if (shown.empty())
            return fail("\"" + t.word + "\" is hidden");
        std::vector<UiControl*> usable;
        for (UiControl* c : shown) {
            if (c->interactable())
                usable.push_back(c);
        }
        if (usable.empty())
            return fail("\"" + t.word + "\" is not interactable");
        if (usable.size() > 1) {
            std::string names;
            for (const UiControl* c : usable)
                names += (names.empty() ? "\"" : ", \"") + c->name() + "\"";
            return fail("\"" + t.word + "\" matches " + std::to_string(usable.size()) +
                        " visible controls (" + names + "); name one");
        }
        return usable.front();
    }

    /// Whether a finger at this screen point reaches `control` (or, with a row, that row of its
    /// open list); the reason in problem() when it does not.
    bool reaches(const UiControl& control, glm::vec2 at, int row = -1) {
        problem_.clear();
        UiSystem& ui = runner_.engine().ui();
        const glm::vec2 screen = ui.screenSize();
        if (at.x < 0.0f || at.y < 0.0f || at.x > screen.x || at.y > screen.y) {
            problem_ = "\"" + control.name() + "\" is off screen";
            return false;
        }
        // Dereferences the active scene, so call this only after resolve() has succeeded, which
        // proves that there is one.
        const UiSystem::Hit hit = ui.hitTest(*runner_.engine().scene(), at);
        // With a row, the hit must be that very row of this control's own list; without one, the
        // control itself must take the press. Row 0 is a real row, which is why -1 stands for
        // none.
        if (row >= 0 ? hit.list == &control && hit.row == row : hit.control == &control)
            return true;
        const std::string cover = hit.list      ? "the open list of \"" + hit.list->name() + "\""
                                  : hit.element ? "\"" + hit.element->name() + "\""
                                                : "nothing";
        problem_ = "\"" + control.name() + "\" is covered by " + cover + " at the point a finger would touch";
        return false;
    }

    [[nodiscard]] const std::string& problem() const { return problem_; }

  private:
    UiControl* fail(std::string why) {
        problem_ = std::move(why);
        return nullptr;
    }

    ScriptRunner& runner_;
    std::string problem_;
};

// Logs the reason with the script's line number and gives the status for the handler to return.
int targetProblem(const ScriptLine& l, const std::string& problem) {
    log::error(where(l) + problem);
    return ScriptRunner::kTargetMissing;
}

// Only queues the touch: nothing reaches the UI until frames are run. The point is captured by
// value because the lambda runs after this call has returned.
void fingerDown(ScriptRunner& r, glm::vec2 at) {
    r.engine().queueInput([at](Input& in) { in.touchDown(kScriptTouch, at); });
}
void fingerMove(ScriptRunner& r, glm::vec2 at) {
    r.engine().queueInput([at](Input& in) { in.touchMove(kScriptTouch, at); });
}
void fingerUp(ScriptRunner& r, glm::vec2 at) {
    r.engine().queueInput([at](Input& in) { in.touchUp(kScriptTouch, at); });
}

// The press and the release fall in separate frames, and the last frame lets the release take
// effect before the script goes on. Those frames can change the scene, so resolve controls again
// afterwards instead of keeping a pointer.
void tapAt(ScriptRunner& r, glm::vec2 at) {
    fingerDown(r, at);
    r.runFrames(1);
    fingerUp(r, at);
    r.runFrames(1);
}

/// Resolves the target and checks that a finger at its centre reaches it.
UiControl* reachable(ScriptRunner& r, const ScriptLine& l, const char* kind, glm::vec2& centre, int& status) {
    Target t;
    // The result is ignored because the command's word check has already accepted this word.
    parseTarget(l.words[1], t);
    Finder finder(r);
    UiControl* c = finder.resolve(t, kind);
    if (c == nullptr) {
        status = targetProblem(l, finder.problem());
        return nullptr;
    }
    // The dereference relies on resolve() returning only controls that have a placement.
    centre = r.engine().ui().placementOf(*c)->centre();
    if (!finder.reaches(*c, centre)) {
        status = targetProblem(l, finder.problem());
        return nullptr;
    }
    status = ScriptRunner::kOk;
    return c;
}

}  // namespace

// Lists elements in the order the scene gives them, while cover is judged by the separate draw
// order in `placed`. An element without a placement gets only the fields of its dumpEntry().
nlohmann::ordered_json dumpUi(Scene& scene, const UiSystem& ui) {
    // Draw order decides who is on top, so each element's cover is judged against what is drawn
    // after it.
    std::vector<std::pair<const UiElement*, Placement>> placed;
    ui.forEachPlaced(scene, [&](UiElement& e, const Placement& p) { placed.emplace_back(&e, p); });
    // Gives -1 for an element that is not laid out. Each lookup scans the list, so the cost of a
    // dump grows with the square of the number of elements.
    auto drawIndex = [&](const UiElement* e) -> long {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (placed[i].first == e)
                return static_cast<long>(i);
        }
        return -1;
    };
    const glm::vec2 screen = ui.screenSize();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const UiElement* e : scene.behavioursOf<UiElement>()) {
        if (e->object().destroyRequested())
            continue;
        nlohmann::ordered_json entry = e->dumpEntry();
        const long at = drawIndex(e);
        if (at >= 0) {
            const Placement& p = placed[static_cast<std::size_t>(at)].second;
            const Rect box = p.bounds();
            entry["rect"] = {jsonNumber(box.min.x), jsonNumber(box.min.y), jsonNumber(box.size().x),
                             jsonNumber(box.size().y)};
            const glm::vec2 centre = p.centre();
            const UiSystem::Hit hit = ui.hitTest(scene, centre);
            const auto* control = dynamic_cast<const UiControl*>(e);
            bool covered = false;
            // An open list at the centre covers every element but its owner, which counts as
            // uncovered even when the list lies over it.
            if (hit.list != nullptr) {
                covered = hit.list != e;
            } else if (control != nullptr && control->interactable()) {
                // An interactable control must take the press itself, so a hit on no control at
                // all also counts as covered.
                covered = hit.control != control;
            } else if (hit.element != nullptr && hit.element != e) {
                // Something drawn later that takes presses, and not a part of this element.
                bool part = false;
                // Walks from the hit element's object up through its parents. A panel drawn at 3
                // with its own button hit at 5 is not covered, because the walk reaches the panel;
                // an unrelated element hit at 5 does cover it, since 5 > 3.
                for (const SceneObject* o = &hit.element->object(); o != nullptr && !part; o = o->parent())
                    part = o == &e->object();
                covered = !part && drawIndex(hit.element) > at;
            }
            entry["covered"] = covered;
            if (control != nullptr) {
                const bool onScreen =
                    centre.x >= 0.0f && centre.y >= 0.0f && centre.x <= screen.x && centre.y <= screen.y;
                // Uses the same inclusive screen edges as Finder::reaches().
                entry["usable"] = control->visible() && control->interactable() && !covered && onScreen;
            }
        }
        list.push_back(std::move(entry));
    }
    return {{"ui", list}};
}

void addUiCommands(ScriptRunner& runner) {
    using L = const ScriptLine&;
    // The handlers keep this pointer, so the runner must stay at the same address for as long as
    // they can be called.
    ScriptRunner* r = &runner;

    runner.addCommand(
        "tap",
        [](L l) {
            auto u = ScriptRunner::expectWords(l, 2, 2, "tap TARGET");
            return u.empty() ? checkTarget(l) : u;
        },
        [r](L l) {
            glm::vec2 centre;
            int status = 0;
            // A null `kind` accepts any control; on failure the reason is already logged and
            // `status` holds the code to return.
            if (reachable(*r, l, nullptr, centre, status) == nullptr)
                return status;
            tapAt(*r, centre);
            return static_cast<int>(ScriptRunner::kOk);
        });

    runner.addCommand(
        "hold",
        [](L l) -> std::string {
            if (l.words.size() != 3)
                return "usage: hold TARGET SECONDS";
            auto s = parseNumber(l.words[2]);
            // Zero seconds is accepted; only negative values and words that do not parse are
            // refused.
            if (!s || *s < 0.0)
                return "\"" + l.words[2] + "\" is not a number of seconds";
            return checkTarget(l);
        },
        [r](L l) {
            glm::vec2 centre;
            int status = 0;
            if (reachable(*r, l, nullptr, centre, status) == nullptr)
                return status;
            fingerDown(*r, centre);
            // The word check has proved that this parses. The finger is lifted where it went down,
            // even if the control has moved in the meantime.
            r->runSeconds(*parseNumber(l.words[2]));
            fingerUp(*r, centre);
            r->runFrames(1);
            return static_cast<int>(ScriptRunner::kOk);
        });

    runner.addCommand(
        "toggle",
        [](L l) -> std::string {
            if (l.words.size() != 3 || (l.words[2] != "on" && l.words[2] != "off"))
                return "usage: toggle TARGET on|off";
            return checkTarget(l);
        },
        [r](L l) {
            glm::vec2 centre;
            int status = 0;
            // The cast rests on the kind filter having let only toggles through; a null result
            // stays null.
            auto* toggle = static_cast<Toggle*>(reachable(*r, l, "toggle", centre, status));
            if (toggle == nullptr)
                return status;
            // When the state already matches, no touch is sent, yet the toggle still had to be
            // reachable.
            if (toggle->isOn() != (l.words[2] == "on"))
                tapAt(*r, centre);
            return static_cast<int>(ScriptRunner::kOk);
        });

    runner.addCommand(
        "slider",
        [](L l) -> std::string {
            if (l.words.size() != 3)
                return "usage: slider TARGET VALUE";
            if (!parseNumber(l.words[2]))
                return "\"" + l.words[2] + "\" is not a number";
            return checkTarget(l);
        },
        [r](L l) {
            // Does not go through reachable(), because the finger starts at the handle's place,
            // not at the centre.
            Target t;
            parseTarget(l.words[1], t);
            Finder finder(*r);
            auto* slider = static_cast<Slider*>(finder.resolve(t, "slider"));
            if (slider == nullptr)
                return targetProblem(l, finder.problem());
            const float wanted = static_cast<float>(*parseNumber(l.words[2]));
            const Placement pl = *r->engine().ui().placementOf(*slider);
            // Both points come from one copy of the placement, taken before any frame runs, so the
            // drag is measured against a single layout.
            const glm::vec2 from = pl.toScreenPoint(slider->pointFor(pl.rect(), slider->value()));
            const glm::vec2 to = pl.toScreenPoint(slider->pointFor(pl.rect(), wanted));
            if (!finder.reaches(*slider, from))
                return targetProblem(l, finder.problem());

            // Down, move and up each get a frame of their own, so that the UI meets them as
            // separate steps of a drag.
            fingerDown(*r, from);
            r->runFrames(1);
            fingerMove(*r, to);
            r->runFrames(1);
            fingerUp(*r, to);
            r->runFrames(1);
            // Found again: the frames may have hidden or replaced it.
            if (auto* again = static_cast<Slider*>(finder.resolve(t, "slider")))
                again->setValue(wanted);
            return static_cast<int>(ScriptRunner::kOk);
        });

    runner.addCommand(
        "dropdown",
        [](L l) -> std::string {
            if (l.words.size() != 3)
                return "usage: dropdown TARGET INDEX";
            auto i = parseInteger(l.words[2]);
            if (!i || *i < 0)
                return "\"" + l.words[2] + "\" is not an option index";
            return checkTarget(l);
        },
        [r](L l) {
            Target t;
            parseTarget(l.words[1], t);
            Finder finder(*r);
            auto* dropdown = static_cast<Dropdown*>(finder.resolve(t, "dropdown"));
            if (dropdown == nullptr)
                return targetProblem(l, finder.problem());
            const long long index = *parseInteger(l.words[2]);
            const auto count = static_cast<long long>(dropdown->options().size());
            // Indices start at 0 and the message counts from 1: index 3 of 3 options reads "has 3
            // options, not 4". The comparison is made in long long, before the index is narrowed
            // to int.
            if (index >= count) {
                return targetProblem(l, "\"" + t.word + "\" has " + std::to_string(count) + " options, not " +
                                            std::to_string(index + 1));
            }
            UiSystem& ui = r->engine().ui();
            // A list that is already open needs no first tap, and the check of the dropdown's
            // centre is skipped with it.
            if (!dropdown->isOpen()) {
                const glm::vec2 centre = ui.placementOf(*dropdown)->centre();
                if (!finder.reaches(*dropdown, centre))
                    return targetProblem(l, finder.problem());
                tapAt(*r, centre);
                // The tap ran frames, so the old pointer may no longer be valid; the control is
                // looked up again before its state is read.
                dropdown = static_cast<Dropdown*>(finder.resolve(t, "dropdown"));
                if (dropdown == nullptr || !dropdown->isOpen()) {
                    return targetProblem(l, "\"" + t.word + "\" did not open its list");
                }
            }
            const int row = static_cast<int>(index);
            // The dereference relies on the list being open and on the index having passed the
            // check against the option count.
            const glm::vec2 at = ui.listRow(*dropdown, row)->centre();
            // Passing the row makes the test ask for this row of the list, so a row that is off
            // screen or covered fails before a touch is queued.
            if (!finder.reaches(*dropdown, at, row))
                return targetProblem(l, finder.problem());
            tapAt(*r, at);
            return static_cast<int>(ScriptRunner::kOk);
        });

    runner.addCommand(
        "dump ui", [](L l) { return ScriptRunner::expectWords(l, 2, 2, "dump ui"); },
        [r](L l) {
            Scene* scene = r->engine().scene();
            // dumpUi() takes the scene by reference, so a missing one has to be refused here.
            if (scene == nullptr)
                return targetProblem(l, "there is no active scene");
            r->emit(dumpUi(*scene, r->engine().ui()));
            return static_cast<int>(ScriptRunner::kOk);
        });
}

}  // namespace sw::ui
