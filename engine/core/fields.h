#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/json_number.h"

namespace sw {

// Collects a behaviour's public fields by name for the automation interface. Nested records are
// flattened with dots ("panels.gamePlay.currentTime"), arrays with their index ("cars.1.price"),
// and a reference to anything named (a scene object, a material, a UI element) shows that name.
class Fields {
public:
    void add(std::string_view name, bool v) { put(name, v); }
    void add(std::string_view name, std::int32_t v) { put(name, v); }
    void add(std::string_view name, std::uint32_t v) { put(name, v); }
    void add(std::string_view name, float v) { put(name, jsonNumber(v)); }
    void add(std::string_view name, double v) { put(name, v); }
    void add(std::string_view name, const std::string& v) { put(name, v); }
    void add(std::string_view name, const char* v) { put(name, std::string(v)); }
    void add(std::string_view name, const glm::vec2& v) { put(name, nlohmann::ordered_json::array({jsonNumber(v.x), jsonNumber(v.y)})); }
    void add(std::string_view name, const glm::vec3& v) { put(name, nlohmann::ordered_json::array({jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z)})); }
    void add(std::string_view name, const glm::vec4& v) {
        put(name, nlohmann::ordered_json::array({jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z), jsonNumber(v.w)}));
    }
    void add(std::string_view name, const glm::quat& q) {
        put(name, nlohmann::ordered_json::array({jsonNumber(q.x), jsonNumber(q.y), jsonNumber(q.z), jsonNumber(q.w)}));
    }

    /// An enumeration shows its name when one is given, else its number.
    template <class E>
        requires std::is_enum_v<E>
    void add(std::string_view name, E v, const char* enumName = nullptr) {
        if (enumName) {
            put(name, std::string(enumName));
        } else {
            put(name, static_cast<std::int64_t>(v));
        }
    }

    /// A reference: {"ref": name} or null.
    template <class T>
        requires requires(const T& t) { t.name(); }
    void add(std::string_view name, const T* ref) {
        if (ref == nullptr) {
            put(name, nullptr);
        } else {
            put(name, nlohmann::ordered_json{{"ref", std::string(ref->name())}});
        }
    }

    template <class T>
    void add(std::string_view name, const std::vector<T>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if constexpr (std::is_class_v<T> && requires(const T& t, Fields& f) { t.describe(f); }) {
                nest(std::string(name) + "." + std::to_string(i), list[i]);
            } else {
                add(std::string(name) + "." + std::to_string(i), list[i]);
            }
        }
    }

    /// A nested plain record with its own describe(Fields&).
    template <class R>
    void nest(std::string_view name, const R& record) {
        const std::size_t outer = prefix_.size();
        prefix_.append(name).append(".");
        record.describe(*this);
        prefix_.resize(outer);
    }

    [[nodiscard]] const nlohmann::ordered_json& values() const { return values_; }

private:
    void put(std::string_view name, nlohmann::ordered_json v) { values_[prefix_ + std::string(name)] = std::move(v); }

    std::string prefix_;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};

}  // namespace sw
