// The commands every build of the game answers. Commands whose subsystem is not in this build
// answer "not available yet" (exit 3) until a layer above registers them.
#include <cmath>
#include <limits>

#include "engine/automation/dumps.h"
#include "engine/automation/script_runner.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"

namespace sw::automation {
namespace {

std::string where(const ScriptLine& line) {
    return "script line " + std::to_string(line.number) + ": ";
}

// Like the other checks here, returns an empty string when the word is acceptable and the problem
// text otherwise. Zero seconds is allowed, negative values are not.
std::string checkSeconds(const std::string& word) {
    auto v = parseNumber(word);
    if (!v || *v < 0.0)
        return "\"" + word + "\" is not a number of seconds";
    return {};
}

// Checks the words from `from` to the end of the line but not how many there are, so callers test
// the word count first.
std::string checkPixels(const ScriptLine& l, std::size_t from) {
    for (std::size_t i = from; i < l.words.size(); ++i) {
        if (!parseNumber(l.words[i]))
            return "\"" + l.words[i] + "\" is not a number";
    }
    return {};
}

// Reads the words at `at` and `at + 1` as x and y. Both are dereferenced unchecked, so
// checkPixels() must have accepted the line before.
glm::vec2 pixels(const ScriptLine& l, std::size_t at) {
    return {static_cast<float>(*parseNumber(l.words[at])), static_cast<float>(*parseNumber(l.words[at + 1]))};
}

}  // namespace

// Tells whether it makes sense to go on waiting for a field of this class, which is more than
// whether the class is present. If it is missing, one frame is run and the scene is looked at
// again. The answer is also true when a scene load completed during that frame, since the object
// may still appear, and when the run is no longer going, so that an ending run is not reported as
// a missing class.
bool ScriptRunner::classHere(const std::string& className) {
    auto present = [&] { return engine_.scene() != nullptr && hasClass(*engine_.scene(), className); };
    if (present())
        return true;
    // A tap or a scene switch asked for just before takes effect in the next frame.
    const auto loads = engine_.scenes().loadsCompleted();
    runFrames(1);
    return present() || engine_.scenes().loadsCompleted() != loads || !going();
}

// Each command is a name, a check that returns an empty string or the problem, and a handler that
// returns an exit code. The handlers parse the words again and dereference the results without
// testing them, so a handler may only run on a line its check accepted; loosening a check means
// changing its handler too. The words of a command's name count as words of the line: the key of
// "prefs set" is therefore words[2].
void ScriptRunner::addBuiltins() {
    using L = const ScriptLine&;

    addCommand(
        "wait", [](L l) { return l.words.size() != 2 ? "usage: wait SECONDS" : checkSeconds(l.words[1]); },
        [this](L l) {
            runSeconds(*parseNumber(l.words[1]));
            return kOk;
        });

    addCommand(
        "frames",
        [](L l) -> std::string {
            if (l.words.size() != 2)
                return "usage: frames N";
            auto n = parseInteger(l.words[1]);
            return n && *n >= 0 ? "" : "\"" + l.words[1] + "\" is not a frame count";
        },
        [this](L l) {
            runFrames(*parseInteger(l.words[1]));
            return kOk;
        });

    addCommand(
        "until",
        [](L l) -> std::string {
            // Both forms have four words: "until scene 2 5" waits up to 5 s for the scene with
            // index 2. The word "scene" is the one target allowed without a dot.
            if (l.words.size() != 4)
                return "usage: until CLASS.FIELD VALUE SECONDS | until scene NAME|INDEX SECONDS";
            if (l.words[1] != "scene" && l.words[1].find('.') == std::string::npos) {
                return "\"" + l.words[1] + "\" is not CLASS.FIELD";
            }
            return checkSeconds(l.words[3]);
        },
        [this](L l) {
            const double seconds = *parseNumber(l.words[3]);
            if (l.words[1] == "scene") {
                const std::string& target = l.words[2];
                auto isTarget = [&] {
                    // A target that parses as an integer is compared with the index only, so a
                    // scene whose name is a plain number cannot be waited for by name.
                    if (auto index = parseInteger(target))
                        return engine_.scenes().activeIndex() == *index;
                    return engine_.scenes().activeName() == target;
                };
                if (runUntil(isTarget, seconds))
                    return kOk;
                log::error(where(l) + "scene " + target + " was not reached within " + l.words[3] + " s");
                return kTargetMissing;
            }
            const std::string& path = l.words[1];
            // The split is at the first dot, so "A.b.c" means field "b.c" of class "A".
            const std::string cls = path.substr(0, path.find('.'));
            const std::string field = path.substr(path.find('.') + 1);
            // A class that is not there fails at once instead of using up the whole waiting time.
            if (!classHere(cls)) {
                log::error(where(l) + "no " + cls + " in the scene \"" + engine_.scenes().activeName() +
                           "\"");
                return kTargetMissing;
            }
            // The scene is fetched again on each test because it can be replaced while frames run.
            // No scene, or no such field yet, counts as not matching, and the wait goes on.
            auto matches = [&] {
                Scene* s = engine_.scene();
                if (!s)
                    return false;
                auto v = fieldValue(*s, cls, field);
                return v && fieldMatches(*v, l.words[2]);
            };
            if (runUntil(matches, seconds))
                return kOk;
            log::error(where(l) + path + " did not become " + l.words[2] + " within " + l.words[3] + " s");
            return kTargetMissing;
        });

    addCommand(
        "quit", [](L l) { return expectWords(l, 1, 1, "quit"); },
        [this](L) {
            stopped_ = true;
            // The prefs handlers only write to the store and do not flush it, so quitting does it
            // here.
            engine_.store().flush();
            return kOk;
        });

    // Saved state, written as the game would.
    addCommand(
        "prefs set",
        [](L l) -> std::string {
            if (l.words.size() != 5)
                return "usage: prefs set KEY int|float|string VALUE";
            const std::string& kind = l.words[3];
            if (kind == "int") {
                auto v = parseInteger(l.words[4]);
                // The parsed integer is wider than the store's, so the range is checked here; the
                // handler's cast to 32 bits then keeps the value. 2147483648 is refused,
                // 2147483647 is accepted.
                if (!v || *v < INT32_MIN || *v > INT32_MAX)
                    return "\"" + l.words[4] + "\" is not a 32-bit integer";
            } else if (kind == "float") {
                const auto v = parseNumber(l.words[4]);
                if (!v)
                    return "\"" + l.words[4] + "\" is not a number";
                // It would be stored as infinity.
                if (std::fabs(*v) > std::numeric_limits<float>::max()) {
                    return "\"" + l.words[4] + "\" is out of the range of a 32-bit float";
                }
            } else if (kind != "string") {
                // A string needs no check of its value, as any single word will do.
                return "kind must be int, float or string, not \"" + kind + "\"";
            }
            return {};
        },
        [this](L l) {
            Store& store = engine_.store();
            const std::string& kind = l.words[3];
            if (kind == "int") {
                store.writeInt(l.words[2], static_cast<std::int32_t>(*parseInteger(l.words[4])));
            } else if (kind == "float") {
                store.writeFloat(l.words[2], static_cast<float>(*parseNumber(l.words[4])));
            } else {
                store.writeString(l.words[2], l.words[4]);
            }
            return kOk;
        });
    addCommand(
        "prefs delete", [](L l) { return expectWords(l, 3, 3, "prefs delete KEY"); },
        [this](L l) {
            engine_.store().remove(l.words[2]);
            return kOk;
        });
    addCommand(
        "prefs delete-all", [](L l) { return expectWords(l, 2, 2, "prefs delete-all"); },
        [this](L) {
            engine_.store().deleteAll();
            return kOk;
        });

    // Dumps.
    addCommand(
        "dump store", [](L l) { return expectWords(l, 2, 2, "dump store"); },
        [this](L) {
            emit(dumpStore(engine_.store()));
            return kOk;
        });
    addCommand(
        "dump scene", [](L l) { return expectWords(l, 2, 2, "dump scene"); },
        [this](L) {
            emit(dumpScene(engine_.scenes()));
            return kOk;
        });
    addCommand(
        "dump object", [](L l) { return expectWords(l, 3, 3, "dump object NAME"); },
        [this](L l) {
            // Looks at the scene as it stands, without first running a frame as classHere() does.
            // A missing scene is answered in the same way as a missing object.
            SceneObject* o = engine_.scene() ? engine_.scene()->findAny(l.words[2]) : nullptr;
            if (!o) {
                log::error(where(l) + "no object named \"" + l.words[2] + "\"");
                return kTargetMissing;
            }
            emit(dumpObject(*o));
            return kOk;
        });
    addCommand(
        "dump fields", [](L l) { return expectWords(l, 3, 3, "dump fields CLASS"); },
        [this](L l) {
            // Uses hasClass() directly, so unlike "until" it does not give a scene switch one more
            // frame to take effect.
            if (!engine_.scene() || !hasClass(*engine_.scene(), l.words[2])) {
                log::error(where(l) + "no " + l.words[2] + " in the scene \"" +
                           engine_.scenes().activeName() + "\"");
                return kTargetMissing;
            }
            emit(dumpFields(*engine_.scene(), l.words[2]));
            return kOk;
        });

    // Raw input, applied at the start of the next frame.
    addCommand(
        "key",
        [](L l) -> std::string {
            if (l.words.size() != 3 || (l.words[1] != "down" && l.words[1] != "up"))
                return "usage: key down|up KEY";
            // An unknown key name is refused here, which is what lets the handler dereference
            // keyFromName().
            return keyFromName(l.words[2]) ? "" : "unknown key \"" + l.words[2] + "\"";
        },
        [this](L l) {
            const Key key = *keyFromName(l.words[2]);
            const bool down = l.words[1] == "down";
            // The queued function runs after this handler has returned, so it captures copies; a
            // reference to these locals would dangle. The same holds for the other input commands
            // below.
            engine_.queueInput([=](Input& in) { in.setKey(key, down); });
            return kOk;
        });
    addCommand(
        "pointer",
        [](L l) {
            auto u = expectWords(l, 3, 3, "pointer X Y");
            // The usage problem goes first: only with the word count settled is it certain that
            // both coordinates are there to be read.
            return u.empty() ? checkPixels(l, 1) : u;
        },
        [this](L l) {
            const glm::vec2 p = pixels(l, 1);
            engine_.queueInput([=](Input& in) { in.setPointer(p); });
            return kOk;
        });
    addCommand(
        "button",
        [](L l) -> std::string {
            if (l.words.size() != 3 || (l.words[1] != "down" && l.words[1] != "up"))
                return "usage: button down|up N";
            auto n = parseInteger(l.words[2]);
            return n && *n >= 1 && *n <= 3 ? "" : "button must be 1 (left), 2 (middle) or 3 (right)";
        },
        [this](L l) {
            // Numbered as the mouse's own buttons are (1 left, 2 middle, 3 right), so that
            // `button down 1` is the click that presses controls.
            const long long n = *parseInteger(l.words[2]);
            // Input's order differs from the script's: 1 becomes 0 (left), 2 stays 2 (middle) and
            // 3 becomes 1 (right).
            const int button = n == 1 ? 0 : n == 2 ? 2 : 1;
            const bool down = l.words[1] == "down";
            engine_.queueInput([=](Input& in) { in.setMouseButton(button, down); });
            return kOk;
        });
    addCommand(
        "scroll",
        [](L l) {
            auto u = expectWords(l, 2, 2, "scroll DY");
            return u.empty() ? checkPixels(l, 1) : u;
        },
        [this](L l) {
            const float dy = static_cast<float>(*parseNumber(l.words[1]));
            engine_.queueInput([=](Input& in) { in.addScroll(dy); });
            return kOk;
        });
    addCommand(
        "touch",
        [](L l) -> std::string {
            // All three phases take a position, so "touch up" needs X and Y as well.
            if (l.words.size() != 5 || (l.words[1] != "down" && l.words[1] != "move" && l.words[1] != "up")) {
                return "usage: touch down|move|up ID X Y";
            }
            if (!parseInteger(l.words[2]))
                return "\"" + l.words[2] + "\" is not a touch id";
            return checkPixels(l, 3);
        },
        [this](L l) {
            const int id = static_cast<int>(*parseInteger(l.words[2]));
            const glm::vec2 p = pixels(l, 3);
            // A string of its own, because the queued function compares it after the handler has
            // returned.
            const std::string phase = l.words[1];
            engine_.queueInput([=](Input& in) {
                if (phase == "down") {
                    in.touchDown(id, p);
                } else if (phase == "move") {
                    in.touchMove(id, p);
                } else {
                    in.touchUp(id, p);
                }
            });
            return kOk;
        });
    addCommand(
        "tilt",
        [](L l) {
            auto u = expectWords(l, 2, 2, "tilt X");
            return u.empty() ? checkPixels(l, 1) : u;
        },
        [this](L l) {
            const float x = static_cast<float>(*parseNumber(l.words[1]));
            engine_.queueInput([=](Input& in) {
                // Reads the acceleration when the queued function runs rather than now, so that
                // only x changes and y and z keep whatever earlier queued input left in them.
                glm::vec3 a = in.acceleration();
                a.x = x;
                in.setAcceleration(a);
            });
            return kOk;
        });

    // Commands of subsystems that register themselves when they are part of the build.
    addNotYetAvailable("tap", 2, "tap TARGET");
    // The number is the word count of a full line, the command's own words included: "hold TARGET
    // SECONDS" is 3 and "dump ui" is 2. Keep it in step with the usage text.
    addNotYetAvailable("hold", 3, "hold TARGET SECONDS");
    addNotYetAvailable("toggle", 3, "toggle TARGET on|off");
    addNotYetAvailable("slider", 3, "slider TARGET VALUE");
    addNotYetAvailable("dropdown", 3, "dropdown TARGET INDEX");
    addNotYetAvailable("autopilot", 2, "autopilot on|off");
    addNotYetAvailable("screenshot", 2, "screenshot FILE");
    addNotYetAvailable("dump ui", 2, "dump ui");
    addNotYetAvailable("dump race", 2, "dump race");
    addNotYetAvailable("dump material", 3, "dump material NAME");
}

}  // namespace sw::automation
