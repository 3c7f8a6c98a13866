#pragma once

#include <string>
#include <string_view>

namespace game {

// The four wheels of a car go by letters in the names of wheel objects, fields and effects:
// A front left, B front right, C rear left, D rear right. Every place that names a wheel asks here,
// so a set's four wheels are spelt the same in the garage, the race car and the dumps.
inline constexpr int kWheelsPerCar = 4;

/// "A" … "D" for wheel 0 … 3.
[[nodiscard]] const char* wheelLetter(int wheel);

/// `prefix`, the wheel-set number and the wheel's letter: wheelName("a2teker", 5, 2) is "a2teker5C".
[[nodiscard]] std::string wheelName(std::string_view prefix, int set, int wheel);

}  // namespace game
