/*
 * Builds the names of wheel objects from a prefix, a set number counted from 1 and a wheel index
 * counted from 0.
 */
#include "game/garage/wheel_names.h"

#include <cassert>

namespace game {

const char* wheelLetter(int wheel) {
    static constexpr const char* kLetters[kWheelsPerCar] = {"A", "B", "C", "D"};
    assert(wheel >= 0 && wheel < kWheelsPerCar);
    // assert() vanishes under NDEBUG; this test still keeps the index inside kLetters.
    if (wheel < 0 || wheel >= kWheelsPerCar)
        return "?";
    return kLetters[wheel];
}

std::string wheelName(std::string_view prefix, int set, int wheel) {
    std::string name(prefix);
    name += std::to_string(set);
    name += wheelLetter(wheel);
    return name;
}

}  // namespace game
