#pragma once

#include <string>
#include <string_view>

// Every key of the saved state. No other key is read or written by the game.
namespace game::keys {

inline constexpr std::string_view GameScore = "GameScore";                    ///< int, coin balance
inline constexpr std::string_view CurrentVehicle = "CurrentVehicle";          ///< int, vehicle index
inline constexpr std::string_view CurrentLevelNumber = "CurrentLevelNumber";  ///< int, level list position
/// int, the highest race scene number finished
inline constexpr std::string_view CurrentLevelUnlocked = "CurrentLevelUnlocked";
inline constexpr std::string_view ControlMode = "ControlMode";  ///< string, see controlMode
inline constexpr std::string_view Sensitivity = "Sensitivity";  ///< float, steering sensitivity
// The three "…Active" keys are inverted flags: 0 or missing means on, 1 means off.
inline constexpr std::string_view VibrationActive = "VibrationActive";
inline constexpr std::string_view AudioActive = "AudioActive";
inline constexpr std::string_view MusicActive = "MusicActive";
inline constexpr std::string_view QualitySettings = "QualitySettings";  ///< int, quality-level index + 1
// The Turkish key names (donsunmu: "should it spin", secilen: chosen, giyilen: worn, takilan:
// fitted, alindi: bought) are what saved stores hold; renaming one loses the players' values.
inline constexpr std::string_view donsunmu = "donsunmu";          ///< int flag, showroom wheel-spin preview
inline constexpr std::string_view nitro = "nitro";                ///< int flag, nitro bought
inline constexpr std::string_view slowmotion = "slowmotion";      ///< int flag, slow motion unlocked
inline constexpr std::string_view secilenRenk = "secilenRenk";    ///< int 0 … 13, paint previewed
inline constexpr std::string_view giyilenRenk = "giyilenRenk";    ///< int 0 … 13, paint worn
inline constexpr std::string_view secilenTeker = "secilenTeker";  ///< int 0 … 5, wheel set previewed
inline constexpr std::string_view takilanTeker = "takilanTeker";  ///< int 0 … 5, wheel set fitted
inline constexpr std::string_view Finish = "Finish";  ///< int flag, the lap timer's finish-line flag
/// int, inverted flag like the "…Active" keys: 0 or missing shows the best lap's ghost car, 1 hides
/// it. Written only when the player switches it.
inline constexpr std::string_view GhostActive = "GhostActive";
/// int flag of this game's own: 1 turns the drift assist off, 0 or missing leaves it on. Written
/// only when the player switches it, so a fresh store does not hold it.
inline constexpr std::string_view DriftAssistOff = "DriftAssistOff";

// Families: the prefix followed by a decimal number without padding or separator.
inline constexpr std::string_view BoughtVehicle = "BoughtVehicle";            ///< + vehicle index: int flag
inline constexpr std::string_view VehicleWheelsColor = "VehicleWheelsColor";  ///< + vehicle index: colour
inline constexpr std::string_view VehicleSmokeColor = "VehicleSmokeColor";    ///< + vehicle index: colour
inline constexpr std::string_view BestTime = "BestTime";    ///< + race scene number: float seconds
inline constexpr std::string_view LevelStar = "LevelStar";  ///< + race scene number: int 0 … 3
/// + race scene number: string, the best lap's ghost (see GhostLap for its form)
inline constexpr std::string_view GhostLap = "GhostLap";

// Families with the number in the middle: prefix, number, then alindi ("bought" / "collected").
inline constexpr std::string_view renk = "renk";    ///< paint number 4 … 14
inline constexpr std::string_view teker = "teker";  ///< wheel-set index 1 … 5
inline constexpr std::string_view para = "para";    ///< money pickup number 1 … 10
inline constexpr std::string_view alindi = "alindi";

// The values "ControlMode" holds.
namespace controlMode {
inline constexpr std::string_view Buttons = "Buttons";  ///< the on-screen button set
inline constexpr std::string_view Accel = "Accel";      ///< the accelerometer control set
}  // namespace controlMode

// prefix + number ("BestTime", 3 → "BestTime3"); number ≥ 0.
[[nodiscard]] std::string numbered(std::string_view prefix, int number);
// prefix + number + suffix ("renk", 4, "alindi" → "renk4alindi"); number ≥ 0.
[[nodiscard]] std::string numbered(std::string_view prefix, int number, std::string_view suffix);

[[nodiscard]] inline std::string boughtVehicle(int vehicleIndex) {
    return numbered(BoughtVehicle, vehicleIndex);
}
[[nodiscard]] inline std::string vehicleWheelsColor(int vehicleIndex) {
    return numbered(VehicleWheelsColor, vehicleIndex);
}
[[nodiscard]] inline std::string vehicleSmokeColor(int vehicleIndex) {
    return numbered(VehicleSmokeColor, vehicleIndex);
}
[[nodiscard]] inline std::string bestTime(int raceScene) {
    return numbered(BestTime, raceScene);
}
[[nodiscard]] inline std::string levelStar(int raceScene) {
    return numbered(LevelStar, raceScene);
}
[[nodiscard]] inline std::string ghostLap(int raceScene) {
    return numbered(GhostLap, raceScene);
}
[[nodiscard]] inline std::string renkAlindi(int paintNumber) {
    return numbered(renk, paintNumber, alindi);
}
[[nodiscard]] inline std::string tekerAlindi(int wheelSetIndex) {
    return numbered(teker, wheelSetIndex, alindi);
}
[[nodiscard]] inline std::string paraAlindi(int pickupNumber) {
    return numbered(para, pickupNumber, alindi);
}

}  // namespace game::keys
