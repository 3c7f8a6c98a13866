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
    Fields() = default;
    /// Collects only the field at this full path (what `until` watches each frame), so the others
    /// are neither built nor stored.
    explicit Fields(std::string only) : only_(std::move(only)), filtered_(true) {}

    void add(std::string_view name, bool v) {
        if (wants(name))
            put(name, v);
    }
    void add(std::string_view name, std::int32_t v) {
        if (wants(name))
            put(name, v);
    }
    void add(std::string_view name, std::uint32_t v) {
        if (wants(name))
            put(name, v);
    }
    void add(std::string_view name, float v) {
        if (wants(name))
            put(name, jsonNumber(v));
    }
    void add(std::string_view name, double v) {
        if (wants(name))
            put(name, v);
    }
    void add(std::string_view name, const std::string& v) {
        if (wants(name))
            put(name, v);
    }
    void add(std::string_view name, const char* v) {
        if (wants(name))
            put(name, std::string(v));
    }
    void add(std::string_view name, const glm::vec2& v) {
        if (wants(name))
            put(name, nlohmann::ordered_json::array({jsonNumber(v.x), jsonNumber(v.y)}));
    }
    void add(std::string_view name, const glm::vec3& v) {
        if (wants(name))
            put(name, nlohmann::ordered_json::array({jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z)}));
    }
    void add(std::string_view name, const glm::vec4& v) {
        if (!wants(name))
            return;
        put(name, nlohmann::ordered_json::array(
                      {jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z), jsonNumber(v.w)}));
    }
    void add(std::string_view name, const glm::quat& q) {
        if (!wants(name))
            return;
        put(name, nlohmann::ordered_json::array(
                      {jsonNumber(q.x), jsonNumber(q.y), jsonNumber(q.z), jsonNumber(q.w)}));
    }

    /// An enumeration shows its name when one is given, else its number.
    template <class E>
    requires std::is_enum_v<E>
    void add(std::string_view name, E v, const char* enumName = nullptr) {
        if (!wants(name))
            return;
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
        if (!wants(name))
            return;
        if (ref == nullptr) {
            put(name, nullptr);
        } else {
            put(name, nlohmann::ordered_json{{"ref", std::string(ref->name())}});
        }
    }

    template <class T>
    void add(std::string_view name, const std::vector<T>& list) {
        if (!wantsWithin(name))
            return;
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
        if (!wantsWithin(name))
            return;
        const std::size_t outer = prefix_.size();
        prefix_.append(name).append(".");
        record.describe(*this);
        prefix_.resize(outer);
    }

    [[nodiscard]] const nlohmann::ordered_json& values() const { return values_; }

  private:
    /// Whether prefix_ + name is a wanted field.
    [[nodiscard]] bool wants(std::string_view name) const {
        return !filtered_ || (only_.size() == prefix_.size() + name.size() && startsWithPrefixAnd(name));
    }
    /// Whether a wanted field lies inside the record or list prefix_ + name.
    [[nodiscard]] bool wantsWithin(std::string_view name) const {
        const std::size_t end = prefix_.size() + name.size();
        return !filtered_ || (only_.size() > end && only_[end] == '.' && startsWithPrefixAnd(name));
    }
    [[nodiscard]] bool startsWithPrefixAnd(std::string_view name) const {
        const std::string_view only(only_);
        return only.starts_with(prefix_) && only.substr(prefix_.size(), name.size()) == name;
    }
    void put(std::string_view name, nlohmann::ordered_json v) {
        values_[prefix_ + std::string(name)] = std::move(v);
    }

    std::string prefix_;
    std::string only_;
    bool filtered_ = false;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};

}  // namespace sw
