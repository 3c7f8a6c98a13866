#pragma once

#include <cstdlib>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/type_key.h"

namespace sw {

// The engine's parts by their type (time, input, the graphics state, the audio, the UI, …), so that
// a module sees the parts it needs without knowing the engine that owns them all. The runtime
// provides them once at start-up; they outlive every scene.
class Services {
  public:
    template <class T>
    void provide(T& part) {
        parts_[typeKey<T>()] = &part;
    }

    /// nullptr when nobody provided a T.
    template <class T>
    [[nodiscard]] T* find() const {
        const auto it = parts_.find(typeKey<T>());
        return it == parts_.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// A part that must be there: asking for one nobody provided is a fault in the program.
    template <class T>
    [[nodiscard]] T& get() const {
        T* part = find<T>();
        if (part == nullptr) {
            log::error(std::string("the engine has no ") + typeid(T).name());
            std::abort();
        }
        return *part;
    }

  private:
    std::unordered_map<const void*, void*> parts_;
};

}  // namespace sw
