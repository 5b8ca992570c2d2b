/*
 * Tests the calls between the app and its host: date texts, web pages, login, message boxes,
 * language and texts. Calls to the host are caught by methods registered with JavaBridge, and
 * message boxes by a handler, both noting what arrives. These outlast a single test unless
 * removed, which the fixture does in TearDown. The date tests need no app state and run without
 * the fixture.
 */
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "engine/Application.h"
#include "engine/MessageBox.h"
#include "platform/Gateway.h"

namespace {

class GatewayTest : public apptest::AppFixture {
protected:
    void TearDown() override {
        // The handler may refer to locals of the finished test, so it is removed before the rest
        // is taken down.
        eng::MessageBox::setHandler(nullptr);
        AppFixture::TearDown();
    }
    // Records every address the host is asked to open.
    void installWebView() {
        // The callback keeps this; the base TearDown unregisters it while the fixture still
        // exists. A null argument is recorded as a marker text instead of being dereferenced.
        JavaBridge::instance().registerStaticMethod(
            "HostActivity", "callWebView", "(Ljava/lang/String;)V",
            [this](const std::string* a) { opened.push_back(a ? *a : "<none>"); });
    }
    std::vector<std::string> opened;
};

std::tm makeTime(int y, int mo, int d, int h, int mi, int s) {
    // tm counts years from 1900 and months from 0, so 2015 and 3 become 115 and 2.
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return t;
}

TEST(GatewayDates, FormsOfTheDateTexts) {
    EXPECT_EQ(Gateway::formatTime(makeTime(2015, 3, 7, 9, 5, 3)), "2015-03-07 09:05:03");
    EXPECT_EQ(Gateway::formatTime(makeTime(2026, 12, 31, 23, 59, 59)), "2026-12-31 23:59:59");
    EXPECT_EQ(Gateway::formatTime(makeTime(2000, 1, 1, 0, 0, 0)), "2000-01-01 00:00:00");
    for (auto [n, text] : {std::pair{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {12, "12"}, {59, "59"}}) {
        EXPECT_EQ(Gateway::getTwoDigitNo(n), text);
    }

    Gateway g;
    const std::pair<const char*, const char*> reformat[] = {
        {"2015-03-07 09:05:03", "07-03-2015 09:05:03"},
        {"2026-12-31 23:59:59", "31-12-2026 23:59:59"},
        // Texts not of the stored form come back as they were.
        {"", ""},
        {"garbage", "garbage"},
        {"2015-03", "2015-03"},
        {"2015-03-07", "2015-03-07"},
    };
    for (auto [in, out] : reformat) EXPECT_EQ(g.getDateInRequiredFormat(in), out) << in;
}

TEST(GatewayDates, CurrentTimeIsLocalNow) {
    const std::time_t before = std::time(nullptr);
    const std::string text = Gateway().getCurrentTime();
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(apptest::looksLikeStoredDate(text)) << text;
    std::tm parsed{};
    ASSERT_NE(strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &parsed), nullptr);
    // The zero from the initialiser would mean no daylight saving; -1 makes mktime work it out for
    // the local zone, or the result could be an hour off in summer.
    parsed.tm_isdst = -1;
    const std::time_t t = std::mktime(&parsed);  // mktime reads local time
    // The time must lie between the two readings of the clock, with one second of slack on each
    // side.
    EXPECT_GE(t, before - 1);
    EXPECT_LE(t, after + 1);
}

TEST_F(GatewayTest, WebPageGoesThroughTheHostWhenItHasTheMethod) {
    Gateway().openWebPage("https://example.org/a b");  // not registered: nothing happens
    installWebView();
    Gateway().openWebPage("https://example.org/a b");
    Gateway().openRateWebPage();
    // Two entries for three calls, as the one before installWebView left none. The address with a
    // space arrives unchanged.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a b", web_addresses::kStorePage}));
}

TEST_F(GatewayTest, LoginPopupCallsTheHostLogin) {
    int calls = 0;
    Gateway().showLoginPopup();
    // Adds 1 only when no argument is passed, in line with the signature ()V. The call made before
    // registration adds nothing, so the total stays 1.
    JavaBridge::instance().registerStaticMethod("HostActivity", "login", "()V",
                                                [&](const std::string* a) { calls += a == nullptr; });
    Gateway().showLoginPopup();
    EXPECT_EQ(calls, 1);
}

TEST_F(GatewayTest, LoginCallbackStoresTheUserAndSurvivesARestart) {
    Gateway::registerNatives();
    // A leading number is kept, so 17xyz gives 17. Text without one gives 0, and so does
    // 99999999999999, which is beyond a 32-bit int.
    const std::pair<const char*, int> cases[] = {{"42", 42},    {"abc", 0}, {"", 0},
                                                 {"17xyz", 17}, {"-3", -3}, {"99999999999999", 0}};
    for (auto [text, id] : cases) {
        SCOPED_TRACE(text);
        useWindow(1280, 720);
        ASSERT_TRUE(JavaBridge::instance().invokeNative("sendLoginData", "ignored", text, "ignored"));
        useWindow(1280, 720);  // read back from the file
        // A stored id of 0 still counts as logged in.
        EXPECT_TRUE(app()->isUserLoggedInToIWCloud());
        // No case expects 12345, so a missing key cannot pass.
        EXPECT_EQ(settings()->getIntegerForKey("IW_CLOUD_USER_ID", 12345), id);
    }
}

// The desktop's gallery, mail and open-in targets are tested with the export (tests/export).
TEST_F(GatewayTest, FeaturesMissingHereSayComingSoon) {
    std::vector<std::pair<std::string, std::string>> shown;
    eng::MessageBox::setHandler(
        [&](const std::string& text, const std::string& title) { shown.emplace_back(text, title); });
    const std::vector<std::function<void(Gateway&)>> calls = {
        [](Gateway& g) { g.saveToDropBox(); },
        [](Gateway& g) { g.showComingSoonMsg(); },
    };
    for (const auto& call : calls) {
        Gateway g;
        call(g);
    }
    ASSERT_EQ(shown.size(), calls.size());
    for (const auto& [text, title] : shown) {
        EXPECT_EQ(text, "Coming soon.. Check for updates.");
        EXPECT_EQ(title, "Ideaweave");
    }
    // The silent entry points show nothing.
    Gateway g;
    g.getImageWithNodeID(1, true, false);
    g.shareApp(1);
    g.track_GA_eventWithCategory("a", "b", "");
    EXPECT_EQ(shown.size(), calls.size());

    // Without a file chooser a node's picture comes from a file dropped on it.
    g.selectImageFromPhotoroll(true);
    // Exactly one new message is required; without it the next check would read an older one.
    ASSERT_EQ(shown.size(), calls.size() + 1);
    EXPECT_EQ(shown.back().first,
              "To give this node a picture, drop a PNG or JPEG file from your file manager on it.");
}

TEST_F(GatewayTest, LanguageAndTextsComeFromTheHost) {
    eng::Application::setLanguageCode("de");
    EXPECT_EQ(Gateway().getlanguage(), "de");
    EXPECT_EQ(app()->getlanguage(), "de");
    eng::Application::setLanguageCode("en");
    // The placeholder comes back unfilled, so putting in the number is left to the caller.
    EXPECT_EQ(Gateway().getLocalizedString("Mind Maps - %d"), "Mind Maps - %d");
    EXPECT_EQ(Gateway().getAppName(), "Ideaweave");
}

}  // namespace
