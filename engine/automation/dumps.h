#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sw {
class Behaviour;
class Scene;
class SceneManager;
class SceneObject;
class Store;
}  // namespace sw

namespace sw::automation {

// The JSON shapes of the automation interface's dumps; tools parse them.
nlohmann::ordered_json dumpStore(const Store& store);
nlohmann::ordered_json dumpObject(const SceneObject& object);
nlohmann::ordered_json dumpScene(const SceneManager& scenes);
/// Every live behaviour of the class in the active scene with its public fields.
nlohmann::ordered_json dumpFields(const Scene& scene, const std::string& className);
/// The value of one public field of the first live behaviour of that class, if there is one.
std::optional<nlohmann::ordered_json> fieldValue(const Scene& scene, const std::string& className,
                                                 const std::string& field);
/// Whether a live behaviour of the class is in the scene.
bool hasClass(const Scene& scene, const std::string& className);
/// `until`'s comparison: true/false, numbers (to float precision), or text.
bool fieldMatches(const nlohmann::ordered_json& value, const std::string& expected);

}  // namespace sw::automation
