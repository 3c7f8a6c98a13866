/*
 * Turns the store, scene objects, the scene list and behaviour fields into ordered JSON, and
 * compares single field values with words from a script. The dump functions wrap their result in
 * one top-level key ("store", "object", "scene" or "fields"), so a reader can tell the lines
 * apart. Field values come from a behaviour's describe(), which fills a Fields collector made for
 * that one call. fieldValue() fetches a value in the same JSON form that fieldMatches() accepts.
 * No state is kept between calls.
 */
#include "engine/automation/dumps.h"

#include <cmath>
#include <variant>

#include "engine/automation/script.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/json_number.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/store/store.h"

namespace sw::automation {
namespace {

nlohmann::ordered_json vec(const glm::vec3& v) {
    return {jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z)};
}

// Counts a behaviour as gone from the moment destruction of its object is requested, even while
// the scene still lists it.
bool live(const Behaviour& b) {
    return !b.object().destroyRequested();
}

}  // namespace

nlohmann::ordered_json dumpStore(const Store& store) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::object();
    for (const auto& [key, value] : store.snapshot()) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            // A braced pair that starts with a string becomes an object member, so the integer 5
            // is written as {"int":5}. The type key keeps it apart from a float 5.
            entries[key] = {{"int", *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            // JSON has no NaN or infinity: those are named in a string instead of passing for a number.
            if (std::isnan(*f)) {
                entries[key] = {{"float", "nan"}};
            } else if (std::isinf(*f)) {
                entries[key] = {{"float", *f > 0 ? "inf" : "-inf"}};
            } else {
                entries[key] = {{"float", jsonNumber(*f)}};
            }
        } else {
            // Anything neither int nor float must be a string here. std::get throws for another
            // alternative, so a new value type needs its own branch above.
            entries[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    return {{"store", entries}};
}

nlohmann::ordered_json dumpObject(const SceneObject& object) {
    const Transform& t = object.transform();
    // Written below as x, y, z, w, while glm's quaternion constructor takes w first. Keep that
    // order, since tools parse the array by position.
    const glm::quat q = t.rotation();
    nlohmann::ordered_json behaviours = nlohmann::ordered_json::array();
    for (const auto& b : object.behaviours())
        behaviours.push_back(b->typeName());
    return {{"object",
             {{"name", object.name()},
              {"active", object.activeSelf()},
              {"activeInHierarchy", object.activeInHierarchy()},
              {"tag", object.tag()},
              {"layer", object.layer()},
              {"parent", object.parent() ? nlohmann::ordered_json(object.parent()->name())
                                         : nlohmann::ordered_json(nullptr)},
              {"position", vec(t.position())},
              {"rotation", {jsonNumber(q.x), jsonNumber(q.y), jsonNumber(q.z), jsonNumber(q.w)}},
              {"scale", vec(t.lossyScale())},
              {"behaviours", behaviours}}}};
}

nlohmann::ordered_json dumpScene(const SceneManager& scenes) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    // With no active scene "objects" stays an empty array. Only roots are listed, by name; their
    // children do not appear.
    if (const Scene* s = scenes.active()) {
        for (const SceneObject* o : s->roots())
            objects.push_back(o->name());
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    const auto& build = scenes.buildList();
    for (std::size_t i = 0; i < build.size(); ++i)
        list.push_back({{"index", i}, {"name", build[i].name}});
    return {{"scene",
             {{"name", scenes.activeName()},
              {"index", scenes.activeIndex()},
              {"objects", objects},
              {"buildList", list}}}};
}

// A class with no live behaviour gives an empty list, not an error. Several behaviours of the
// class give one entry each, in the scene's order.
nlohmann::ordered_json dumpFields(const Scene& scene, const std::string& className) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Behaviour* b : scene.behaviours()) {
        if (className != b->typeName() || !live(*b))
            continue;
        Fields fields;
        b->describe(fields);
        list.push_back({{"class", className}, {"object", b->object().name()}, {"values", fields.values()}});
    }
    return {{"fields", list}};
}

// A live behaviour that does not describe the field is passed over and the search goes on. An
// empty result therefore means either no live behaviour of the class or none with that field;
// hasClass() tells the two apart.
std::optional<nlohmann::ordered_json> fieldValue(const Scene& scene, const std::string& className,
                                                 const std::string& field) {
    for (const Behaviour* b : scene.behavioursNamed(className)) {
        if (!live(*b))
            continue;
        Fields fields(field);
        b->describe(fields);
        auto it = fields.values().find(field);
        if (it != fields.values().end())
            return *it;
    }
    return std::nullopt;
}

bool hasClass(const Scene& scene, const std::string& className) {
    for (const Behaviour* b : scene.behavioursNamed(className)) {
        if (live(*b))
            return true;
    }
    return false;
}

// The type of the value decides how the expected word is read: "1" matches the number 1 or the
// text "1", but not the boolean true. Arrays, and objects without "ref", match nothing.
bool fieldMatches(const nlohmann::ordered_json& value, const std::string& expected) {
    if (value.is_boolean())
        return (expected == "true" && value.get<bool>()) || (expected == "false" && !value.get<bool>());
    if (value.is_number()) {
        auto n = parseNumber(expected);
        if (!n)
            return false;
        const double v = value.get<double>();
        // The tolerance is relative above 1 and absolute below it. An expected 250 allows 0.00025,
        // so 250.0002 matches and 250.001 does not; an expected 0 still allows 0.000001.
        return std::fabs(v - *n) <= 1e-6 * std::max(1.0, std::fabs(*n));
    }
    if (value.is_string())
        return value.get<std::string>() == expected;
    if (value.is_object() && value.contains("ref"))
        return value["ref"].get<std::string>() == expected;
    if (value.is_null())
        return expected == "null";
    return false;
}

}  // namespace sw::automation
