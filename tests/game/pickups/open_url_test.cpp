/*
 * Runs a table of URLs through game::OpenURL in a headless world and checks which of them reach
 * the backend's link opener. Each case loads a world of its own, so its list of opened links holds
 * nothing from an earlier case. The test calls OpenTab directly, then compares that list and the
 * captured stderr with what the table expects.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/platform/headless_backend.h"
#include "game/pickups/open_url.h"
#include "support/test_world.h"

namespace {

TEST(OpenURL, OnlyPlainWebLinksAreHandedToTheOpener) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/sideways?ref=menu#top", true},
        {"HTTP://example.com", true},
        {"http://example.com/a%20b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/; rm -rf ~", false},
        {"https://example.com/$(reboot)", false},
        {"https://example.com/`id`", false},
        {"https://example.com/a|b", false},
        {"https://example.com/a&&b", false},
        {"https://example.com/\"quoted\"", false},
        {"https://example.com/\nsecond line", false},
        {"https://", false},
        {"https:///path-only", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        test::TestWorld world;
        game::OpenURL* link = nullptr;
        world.load([&](sw::Scene& s) { link = s.create("Link")->add<game::OpenURL>(); });
        // Capture starts after the load and ends before the checks, so the log holds only what
        // OpenTab itself writes.
        testing::internal::CaptureStderr();
        link->OpenTab(c.url);
        const std::string log = testing::internal::GetCapturedStderr();
        const auto& opener = dynamic_cast<sw::HeadlessBackend&>(world.engine().backend()).links().opened();
        if (c.opened) {
            // An ASSERT here, because front() on an empty list would be undefined; a failure ends
            // the whole table, not just this case.
            ASSERT_EQ(opener.size(), 1u);
            EXPECT_EQ(opener.front(), c.url) << "handed on exactly as given";
        } else {
            EXPECT_TRUE(opener.empty());
            EXPECT_NE(log.find("refused to open"), std::string::npos) << log;
            // find gives the first newline, so equality with the last index means there is just
            // one, at the end. The URL with a line break in it would fail here if it were logged
            // raw.
            EXPECT_EQ(log.find('\n'), log.size() - 1) << "one log line: " << log;
        }
    }
}

}  // namespace
