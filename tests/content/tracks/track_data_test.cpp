/*
 * Feeds small JSON texts to parseTrack and real files to loadTrack, and checks what is accepted,
 * what is filled in by default and what is refused. The track() helper joins header fields and a
 * node list into one document, so a case can spell out just the part under test. A refusal is a
 * result that tests false together with a message in error. Accepted tracks carry their node links
 * as indices from 0, while the JSON and the messages count nodes from 1.
 */
#include <gtest/gtest.h>

#include "content/tracks/track_data.h"

namespace {

// A right-angled triangle with sides of 15, 15 and about 21.2 m, so even the closing piece stays
// under the 25 m limit between nodes.
const char* kThreeNodes =
    R"("nodes": [{"position": [0,0,0]}, {"position": [0,0,15], "brake": true}, {"position": [15,0,15]}])";

// The comma is added only when there are extra fields, since JSON doesn't allow one straight after
// the opening brace. Passing an empty extra therefore gives a document with nothing but its nodes.
std::string track(const std::string& extra, const std::string& nodes = kThreeNodes) {
    return "{" + extra + (extra.empty() ? "" : ", ") + nodes + "}";
}

TEST(TrackData, TheGameTrackLoadsAsAClosedChain) {
    std::string error;
    auto t = content::loadTrack(content::trackFolder() / "test_ring.track.json", error);
    ASSERT_TRUE(t) << error;
    // Also makes sure that front() and back() below have nodes to return.
    ASSERT_GE(t->nodes.size(), 20u);
    EXPECT_EQ(t->nodes.back().next, 0) << "the last node links back to node 1";
    EXPECT_EQ(t->nodes.front().previous, static_cast<int>(t->nodes.size()) - 1);
    // Star times run from the slowest to the fastest; the rising list 50, 55, 60 is among the
    // refusals below.
    EXPECT_GT(t->stars[0], t->stars[2]);
}

TEST(TrackData, ExplicitLinksCloseAnOpenChain) {
    std::string error;
    // An open chain needs its ends tied off by hand: node 1 names itself as previous and node 3
    // names itself as next. Those numbers arrive as indices 0 and 2.
    auto t = content::parseTrack(
        track(R"("closed": false)",
              R"("nodes": [{"position": [0,0,0], "previous": 1}, {"position": [0,0,20], "brake": true},
                                                  {"position": [20,0,20], "next": 3}])"),
        "open.json", error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->nodes[0].previous, 0) << "a first node may be its own previous node";
    EXPECT_EQ(t->nodes[2].next, 2);
    EXPECT_TRUE(t->nodes[1].brake);
}

// One refused document and a piece of the message it must produce.
struct Refusal {
    std::string text;
    std::string message;
};

class TrackDataRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(TrackDataRefuses, NamingTheFileAndTheProblem) {
    std::string error;
    EXPECT_FALSE(content::parseTrack(GetParam().text, "bad.track.json", error));
    // Both parts are looked for anywhere in the message, so its other wording may change without
    // breaking the cases.
    EXPECT_NE(error.find("bad.track.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Each text should fail for the one reason its message names. The second open chain gives node 1 a
// previous node so that node 3's missing next is what gets reported. A coordinate of 1e308 fits a
// double but not a float, whereas 3e38 fits a float and only the distance overflows; that case
// matches just the end of the message, leaving the printed number open. Nodes at z = 10 and z = 40
// give the 30 m gap, and a bank of 31 is one degree past the limit.
INSTANTIATE_TEST_SUITE_P(
    TrackData, TrackDataRefuses,
    ::testing::Values(
        Refusal{track(R"("closed": false)"), "node 1 has no previous node"},
        Refusal{track(R"("closed": false)", R"("nodes": [{"position": [0,0,0], "previous": 1},
                                       {"position": [0,0,20]}, {"position": [20,0,20]}])"),
                "node 3 has no next node"},
        Refusal{track("", R"("nodes": [{"position": [0,0,0]}, {"position": [0,0,1]}])"), "at least 3"},
        Refusal{
            track("", R"("nodes": [{"position": [0,0,0]}, {"position": [0,"x",1]}, {"position": [1,0,1]}])"),
            "node 2 position"},
        Refusal{
            track("", R"("nodes": [{"position": [0,0,0]}, {"position": [0,0,0]}, {"position": [1,0,1]}])"),
            "node 1 lies on its next node"},
        Refusal{
            track("",
                  R"("nodes": [{"position": [0,0,0]}, {"position": [0,1e308,1]}, {"position": [1,0,1]}])"),
            "node 2 position is not a finite number"},
        Refusal{
            track("", R"("nodes": [{"position": [0,0,0]}, {"position": [0,0,10]}, {"position": [0,0,40]}])"),
            "node 2 is 30 m from its next node; nodes may be at most 25 m apart"},
        Refusal{
            track("", R"("nodes": [{"position": [0,0,0]}, {"position": [0,5,0]}, {"position": [9,0,9]}])"),
            "node 1 lies straight above or below its next node"},
        Refusal{
            track("",
                  R"("nodes": [{"position": [0,0,0]}, {"position": [3e38,0,0]}, {"position": [-3e38,0,0]}])"),
            "m from its next node"},
        Refusal{track(R"("stars": [50, 55, 60])"), "star times"},
        Refusal{track(R"("finish": {"node": 9})"), "finish node 9"},
        Refusal{track(R"("roadWidth": 1)"), "roadWidth"}, Refusal{"[1, 2", "parse"},
        Refusal{track(R"("barriers": "no")"), "barriers must be true or false"},
        Refusal{track(R"("pads": {"center": [0,0,0]})"), "pads must be a list"},
        Refusal{track(R"("pads": [{"center": [0,0,0], "size": [50]}])"), "pad size must be [x, z]"},
        Refusal{track(R"("pads": [{"center": [0,0,0], "size": [5, 50]}])"), "pad size must be 10"},
        Refusal{track(R"("pads": [{"size": [50, 50]}])"), "pad center"},
        Refusal{track("", R"("nodes": [{"position": [0,0,0], "bank": 31}, {"position": [0,0,15]},
                                       {"position": [15,0,15]}])"),
                "node 1 bank must be −30 … 30 degrees"},
        Refusal{track("", R"("nodes": [{"position": [0,0,0]}, {"position": [0,0,15], "bank": "steep"},
                                       {"position": [15,0,15]}])"),
                "node 2 bank is not a number"}));

TEST(TrackData, ANodeMayLeanTheRoadAndLiesFlatWithoutOne) {
    std::string error;
    // A bank of 30 sits exactly on the limit and must be accepted. Both leans are exact in a
    // float, so plain equality is enough.
    auto t = content::parseTrack(
        track("", R"("nodes": [{"position": [0,0,0]}, {"position": [0,0,15], "bank": -12.5},
                                                      {"position": [15,0,15], "bank": 30}])"),
        "banked.json", error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->nodes[0].bank, 0.0f) << "a file from before banking lies flat";
    EXPECT_EQ(t->nodes[1].bank, -12.5f);
    EXPECT_EQ(t->nodes[2].bank, 30.0f);
}

TEST(TrackData, AnOpenMapKeepsItsPadsAndGoesWithoutBarriers) {
    std::string error;
    auto t = content::parseTrack(
        track(R"("theme": "snow", "barriers": false, "pads": [{"center": [100, 0, 50], "size": [120, 80]}])"),
        "open.json", error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->theme, "snow");
    EXPECT_FALSE(t->barriers);
    ASSERT_EQ(t->pads.size(), 1u);
    EXPECT_EQ(t->pads[0].center, glm::vec3(100, 0, 50));
    EXPECT_EQ(t->pads[0].sizeX, 120.0f);
    EXPECT_EQ(t->pads[0].sizeZ, 80.0f);
    // Sets neither theme nor barriers, so the values checked below are the parser's defaults.
    auto plain = content::parseTrack(track(""), "plain.json", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_TRUE(plain->barriers) << "a race track has its walls unless it says otherwise";
    EXPECT_EQ(plain->theme, "valley");
}

}  // namespace

namespace {

TEST(TrackData, EveryTrackOfTheGameCanBeDriven) {
    int tracks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(content::trackFolder())) {
        const std::string name = entry.path().filename().string();
        // Other files in the folder are passed over, not counted as failures.
        if (!name.ends_with(".track.json"))
            continue;
        std::string error;
        // EXPECT lets the loop go on, so one run names every file that fails to load.
        EXPECT_TRUE(content::loadTrack(entry.path(), error)) << error;
        ++tracks;
    }
    // Without this, a folder holding no track files would pass.
    EXPECT_GE(tracks, 1);
}

}  // namespace
