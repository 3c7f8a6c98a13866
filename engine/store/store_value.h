#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace sw {

// A value of the saved-state store: the alternative held is the value's kind.
using StoreValue = std::variant<std::int32_t, float, std::string>;

}  // namespace sw
