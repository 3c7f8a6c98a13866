/*
 * Writes a recorded race to a JSON file and reads it back with its floats bit for bit the same.
 * save() turns floats, doubles and hashes into fixed-width hex strings through bits() and hex();
 * load() reverses that through unhex(), floatOf() and doubleOf(). Errors in the content are thrown
 * and caught in one place in load(), so a caller gets either a filled recording or nullopt with
 * the reason in problem. The two functions must agree on each key and array position.
 */
#include "game/race/race_recording.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

std::string hex(std::uint64_t v, int digits) {
    // Room for the 16 digits of a 64-bit value and the terminating zero. Shorter values are padded
    // with zeros to the width asked for, so 1.0f becomes 3f800000.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%0*llx", digits, static_cast<unsigned long long>(v));
    return buf;
}
std::string bits(float v) {
    return hex(std::bit_cast<std::uint32_t>(v), 8);
}
std::string bits(double v) {
    return hex(std::bit_cast<std::uint64_t>(v), 16);
}

std::uint64_t unhex(const Json& j) {
    const std::string s = j.get<std::string>();
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    // from_chars stops at the first character that is not a hex digit, so the end is checked too:
    // 3f80zz would otherwise pass as 3f80.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        throw std::runtime_error("\"" + s + "\" is not hex");
    return v;
}
float floatOf(const Json& j) {
    // Keeps the low 32 bits, the width that bits(float) writes.
    return std::bit_cast<float>(static_cast<std::uint32_t>(unhex(j)));
}
double doubleOf(const Json& j) {
    return std::bit_cast<double>(unhex(j));
}

}  // namespace

bool RaceRecording::save(const std::filesystem::path& path, std::string& problem) const {
    Json storeJson = Json::object();
    for (const auto& [key, value] : store) {
        // The inner key records the value's type, so that load() can rebuild the same alternative:
        // an integer 1 is stored under "int" as 1, a float 1 under "float" as 3f800000.
        if (const auto* i = std::get_if<std::int32_t>(&value))
            storeJson[key] = {{"int", *i}};
        else if (const auto* f = std::get_if<float>(&value))
            storeJson[key] = {{"float", bits(*f)}};
        else
            storeJson[key] = {{"string", std::get<std::string>(value)}};
    }
    Json frameList = Json::array();
    for (const Frame& f : frames)
        frameList.push_back({bits(f.seconds), bits(f.timeScale)});
    Json inputList = Json::array();
    // The three switches share one number: handbrake and autopilot without nitro give 1 | 4 = 5,
    // which load() takes apart with the same masks.
    for (const Inputs& in : inputs)
        inputList.push_back({bits(in.throttle), bits(in.steer),
                             (in.handbrake ? 1 : 0) | (in.nitro ? 2 : 0) | (in.autopilot ? 4 : 0)});
    Json stepList = Json::array();
    for (std::uint64_t h : steps)
        stepList.push_back(hex(h, 16));
    // lapTime is written in decimal for a reader; load() takes the value from lapTimeBits.
    const Json out{{"sidewaysReplay", kFormat},
                   {"build", build},
                   {"seed", seed},
                   {"level", level},
                   {"scene", scene},
                   {"vehicle", vehicle},
                   {"paint", paint},
                   {"wheels", wheels},
                   {"lapTime", lapTime},
                   {"lapTimeBits", bits(lapTime)},
                   {"driftCoins", driftCoins},
                   {"clock",
                    {{"smoothDeltaTime", bits(clock.smoothDeltaTime)},
                     {"timeScale", bits(clock.timeScale)},
                     {"time", bits(clock.time)},
                     {"unscaledTime", bits(clock.unscaledTime)},
                     {"fixedAccumulator", bits(clock.fixedAccumulator)},
                     {"frameCount", clock.frameCount}}},
                   {"store", storeJson},
                   {"frames", frameList},
                   {"inputs", inputList},
                   {"steps", stepList}};
    std::ofstream file(path, std::ios::trunc);
    file << out.dump() << '\n';
    // Pushes the buffered text out now, so that a failed write shows in the check below; otherwise
    // it could surface only when the destructor closes the file, too late to report. A failed open
    // is caught by the same check.
    file.flush();
    if (!file) {
        problem = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::optional<RaceRecording> RaceRecording::load(const std::filesystem::path& path, std::string& problem) {
    std::ifstream file(path);
    if (!file) {
        problem = "cannot read " + path.string();
        return std::nullopt;
    }
    try {
        const Json j = Json::parse(file);
        // contains() has to come first: operator[] on a const object requires the key to exist.
        if (!j.contains("sidewaysReplay") || j["sidewaysReplay"] != kFormat) {
            problem = path.string() + " is not a replay this build can run";
            return std::nullopt;
        }
        RaceRecording r;
        // at() throws on a missing key and get() on a wrong type; the catch below turns either
        // into the problem text.
        r.build = j.at("build").get<std::string>();
        r.seed = j.at("seed").get<std::uint64_t>();
        r.level = j.at("level").get<int>();
        r.scene = j.at("scene").get<std::string>();
        r.vehicle = j.at("vehicle").get<int>();
        r.paint = j.at("paint").get<int>();
        r.wheels = j.at("wheels").get<int>();
        r.lapTime = floatOf(j.at("lapTimeBits"));
        r.driftCoins = j.at("driftCoins").get<std::int32_t>();
        const Json& c = j.at("clock");
        r.clock.smoothDeltaTime = floatOf(c.at("smoothDeltaTime"));
        r.clock.timeScale = floatOf(c.at("timeScale"));
        r.clock.time = doubleOf(c.at("time"));
        r.clock.unscaledTime = doubleOf(c.at("unscaledTime"));
        r.clock.fixedAccumulator = doubleOf(c.at("fixedAccumulator"));
        r.clock.frameCount = c.at("frameCount").get<std::uint64_t>();
        for (const auto& [key, v] : j.at("store").items()) {
            if (v.contains("int"))
                r.store.emplace_back(key, v["int"].get<std::int32_t>());
            else if (v.contains("float"))
                r.store.emplace_back(key, floatOf(v["float"]));
            else
                r.store.emplace_back(key, v.at("string").get<std::string>());
        }
        for (const Json& f : j.at("frames"))
            r.frames.push_back({floatOf(f.at(0)), floatOf(f.at(1))});
        for (const Json& in : j.at("inputs")) {
            const int flags = in.at(2).get<int>();
            r.inputs.push_back(
                {floatOf(in.at(0)), floatOf(in.at(1)), (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0});
        }
        for (const Json& h : j.at("steps"))
            r.steps.push_back(unhex(h));
        // A replay needs a scene index and at least one frame; empty inputs or steps are accepted.
        if (r.level < 0 || r.frames.empty()) {
            problem = path.string() + " holds no race";
            return std::nullopt;
        }
        return r;
    } catch (const std::exception& e) {
        problem = path.string() + " is damaged: " + e.what();
        return std::nullopt;
    }
}

}  // namespace game
