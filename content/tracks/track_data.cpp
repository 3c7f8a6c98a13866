/*
 * Turns a track's JSON text into a TrackData with checked values, or into one error message. Text
 * comes in through loadTrack or straight into parseTrack, and parse goes through it in order:
 * settings, nodes, links, then start, finish, pads and star times. The helpers and parse throw
 * Refused at the first bad value; parseTrack catches that and the JSON library's own exceptions.
 * Node numbers count from 1 in the file and from 0 in memory. forwardAt and startPosition rely on
 * the links that parse has put in range.
 */
#include "content/tracks/track_data.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/data_folder.h"
#include "game/race/ai_vehicle.h"

namespace content {
namespace {

using Json = nlohmann::json;

// Taken from the driving code, so that the loader's limit and the distance at which a car is put
// back can't drift apart.
constexpr float kMaxNodeGap = game::AIVehicle::kStrayDistance;

// Thrown inside the parser only, turned into the loader's error text.
struct Refused {
    std::string why;
};

float number(const Json& j, const char* what) {
    if (!j.is_number())
        throw Refused{std::string(what) + " is not a number"};
    const double v = j.get<double>();
    // The game computes in floats: 1e308 is a double but no float.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        throw Refused{std::string(what) + " is not a finite number"};
    }
    return static_cast<float>(v);
}

glm::vec3 vec3(const Json& j, const char* what) {
    if (!j.is_array() || j.size() != 3)
        throw Refused{std::string(what) + " must be [x, y, z]"};
    return {number(j[0], what), number(j[1], what), number(j[2], what)};
}

// Turns the file's number into an index: with 10 nodes, 10 becomes 9, while 0 and 11 are refused.
// A number written 3.0 is refused too, as the parser stores it as floating point.
int nodeNumber(const Json& j, const char* what, std::size_t count) {
    if (!j.is_number_integer())
        throw Refused{std::string(what) + " must be a node number"};
    const long long n = j.get<long long>();
    if (n < 1 || n > static_cast<long long>(count)) {
        throw Refused{std::string(what) + " " + std::to_string(n) + " is not a node of the track (1 … " +
                      std::to_string(count) + ")"};
    }
    return static_cast<int>(n - 1);
}

TrackData parse(const Json& j) {
    if (!j.is_object())
        throw Refused{"the file is not a JSON object"};
    TrackData t;
    // value() falls back only when the key is absent; a key of the wrong type, such as a number
    // for the name, throws a JSON exception that parseTrack reports.
    t.name = j.value("name", std::string("unnamed"));
    t.theme = j.value("theme", t.theme);
    t.closed = j.value("closed", true);
    if (j.contains("barriers") && !j["barriers"].is_boolean())
        throw Refused{"barriers must be true or false"};
    t.barriers = j.value("barriers", true);
    if (j.contains("roadWidth"))
        t.roadWidth = number(j["roadWidth"], "roadWidth");
    if (t.roadWidth < 4.0f || t.roadWidth > 60.0f)
        throw Refused{"roadWidth must be 4 … 60 metres"};

    if (!j.contains("nodes") || !j["nodes"].is_array())
        throw Refused{"there is no \"nodes\" list"};
    const Json& nodes = j["nodes"];
    if (nodes.size() < 3)
        throw Refused{"a track needs at least 3 nodes, this one has " + std::to_string(nodes.size())};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const std::string what = "node " + std::to_string(i + 1) + " position";
        TrackData::Node n;
        // A missing position becomes null here, which vec3 refuses with the node's number in the
        // message.
        n.position = vec3(nodes[i].value("position", Json()), what.c_str());
        n.brake = nodes[i].value("brake", false);
        if (nodes[i].contains("bank")) {
            const std::string bank = "node " + std::to_string(i + 1) + " bank";
            n.bank = number(nodes[i]["bank"], bank.c_str());
            if (std::fabs(n.bank) > TrackData::kMaxBank)
                throw Refused{bank + " must be −30 … 30 degrees"};
        }
        t.nodes.push_back(n);
    }

    // The links a track designer's aid gives: each node to its neighbours in order; a closed loop
    // also links the last node to the first and back. Explicit links in the file win.
    const int count = static_cast<int>(t.nodes.size());
    // In an open chain this leaves the first node's previous and the last node's next at −1, so
    // the file has to give them. A node may name itself: in a chain of 5, "next": 5 on node 5
    // marks the end.
    for (int i = 0; i < count; ++i) {
        if (i + 1 < count)
            t.nodes[i].next = i + 1;
        if (i > 0)
            t.nodes[i].previous = i - 1;
    }
    if (t.closed) {
        t.nodes[count - 1].next = 0;
        t.nodes[0].previous = count - 1;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const std::string prefix = "node " + std::to_string(i + 1);
        // Comes after the default links so that the file's own replace them. Only the named side
        // changes: "next": 7 on node 3 leaves node 7's previous as it was.
        if (nodes[i].contains("next"))
            t.nodes[i].next = nodeNumber(nodes[i]["next"], (prefix + " next").c_str(), nodes.size());
        if (nodes[i].contains("previous")) {
            t.nodes[i].previous =
                nodeNumber(nodes[i]["previous"], (prefix + " previous").c_str(), nodes.size());
        }
    }
    for (int i = 0; i < count; ++i) {
        const std::string node = "node " + std::to_string(i + 1);
        if (t.nodes[i].next < 0)
            throw Refused{node + " has no next node"};
        if (t.nodes[i].previous < 0)
            throw Refused{node + " has no previous node"};
        if (t.nodes[i].next == i)
            continue;  // the end of an open chain
        // In doubles: two far-apart floats can differ by more than a float holds.
        const glm::dvec3 d = glm::dvec3(t.nodes[t.nodes[i].next].position) - glm::dvec3(t.nodes[i].position);
        const double gap = glm::length(d);
        // Tested before the flat distance: two nodes on one spot would fail that as well, and get
        // the message about a vertical step instead.
        if (gap < 0.1)
            throw Refused{node + " lies on its next node"};
        // The walls run across the road's direction on the ground, which a vertical step has none of.
        if (std::hypot(d.x, d.z) < 0.1)
            throw Refused{node + " lies straight above or below its next node"};
        // A car further than this from the node it heads for is put back, so a longer gap puts it back
        // every frame and it never gets anywhere.
        if (gap > kMaxNodeGap) {
            std::ostringstream why;
            why << node << " is " << std::lround(gap) << " m from its next node; nodes may be at most "
                << kMaxNodeGap
                << " m apart (a car further than that from the node ahead is put back on the track)";
            throw Refused{why.str()};
        }
    }

    const Json start = j.value("start", Json::object());
    // The defaults are file numbers, not indices, because nodeNumber takes one off: 1 becomes
    // index 0 here, and count below becomes the last node.
    t.startNode = nodeNumber(start.value("node", Json(1)), "start node", nodes.size());
    if (start.contains("ahead"))
        t.startAhead = number(start["ahead"], "start ahead");
    const Json finish = j.value("finish", Json::object());
    t.finishNode = nodeNumber(finish.value("node", Json(count)), "finish node", nodes.size());
    if (finish.contains("size"))
        t.finishSize = vec3(finish["size"], "finish size");
    if (t.finishSize.x <= 0.0f || t.finishSize.y <= 0.0f || t.finishSize.z <= 0.0f) {
        throw Refused{"finish size must be positive"};
    }

    if (j.contains("pads")) {
        if (!j["pads"].is_array())
            throw Refused{"pads must be a list"};
        for (const Json& p : j["pads"]) {
            TrackData::Pad pad;
            pad.center = vec3(p.value("center", Json()), "pad center");
            const Json size = p.value("size", Json());
            if (!size.is_array() || size.size() != 2)
                throw Refused{"pad size must be [x, z]"};
            pad.sizeX = number(size[0], "pad size");
            pad.sizeZ = number(size[1], "pad size");
            if (pad.sizeX < 10.0f || pad.sizeX > 400.0f || pad.sizeZ < 10.0f || pad.sizeZ > 400.0f) {
                throw Refused{"pad size must be 10 … 400 metres"};
            }
            t.pads.push_back(pad);
        }
    }

    if (j.contains("stars")) {
        const Json& s = j["stars"];
        if (!s.is_array() || s.size() != 3)
            throw Refused{"stars must be three times in seconds"};
        for (int i = 0; i < 3; ++i)
            t.stars[static_cast<std::size_t>(i)] = number(s[static_cast<std::size_t>(i)], "star time");
    }
    // Equal limits pass, so 60, 60, 50 is accepted, but 50, 55, 52 is refused because two stars
    // would allow more time than one. The middle time needs no test against zero, being no smaller
    // than the last.
    if (!(t.stars[0] > 0.0f && t.stars[0] >= t.stars[1] && t.stars[1] >= t.stars[2] && t.stars[2] > 0.0f)) {
        throw Refused{"star times must be positive and not grow from one star to three"};
    }
    return t;
}

}  // namespace

// Flattened before it is normalised, so a slope doesn't tilt it: a step of (30, 5, 40) gives (0.6,
// 0, 0.8). A node linked to itself gives a zero vector, which can't be normalised, so +z is
// returned. An index out of range, −1 included, makes at() throw.
glm::vec3 TrackData::forwardAt(int node) const {
    const Node& n = nodes.at(static_cast<std::size_t>(node));
    glm::vec3 d = nodes.at(static_cast<std::size_t>(n.next)).position - n.position;
    d.y = 0.0f;
    return glm::dot(d, d) > 1e-8f ? glm::normalize(d) : glm::vec3(0, 0, 1);
}

// As forwardAt is flat, the point keeps the node's height. With startAhead 3 and a direction of
// (0.6, 0, 0.8) it lies 1.8 m in x and 2.4 m in z past the node.
glm::vec3 TrackData::startPosition() const {
    return nodes.at(static_cast<std::size_t>(startNode)).position + forwardAt(startNode) * startAhead;
}

// On success error is left untouched, so callers have to go by the returned optional and not by an
// empty message.
std::optional<TrackData> parseTrack(const std::string& text, const std::filesystem::path& file,
                                    std::string& error) {
    try {
        TrackData t = parse(Json::parse(text));
        t.file = file;
        return t;
    } catch (const Refused& r) {
        error = "track " + file.string() + ": " + r.why;
    } catch (const Json::exception& e) {
        error = "track " + file.string() + ": " + e.what();
    }
    return std::nullopt;
}

std::optional<TrackData> loadTrack(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "track " + file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file leaves text empty, which the parser then refuses with its own message.
    text << in.rdbuf();
    return parseTrack(text.str(), file, error);
}

std::filesystem::path trackFolder() {
    return sw::DataFolder::of("tracks");
}

}  // namespace content
