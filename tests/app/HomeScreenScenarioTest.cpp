// The home screen driven through the real app in its headless host.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "platform/Gateway.h"
#include "tests/support/HeadlessAppTest.h"

using nlohmann::json;

namespace {

class HomeScreenScenarioTest : public headless::HeadlessAppTest {
protected:
    static bool hasType(const json& root, const std::string& type) {
        bool found = false;
        walk(root, [&](const json& n) { found = found || n.value("type", "") == type; });
        return found;
    }
    // Centre of the first menu item with this tag that lies under a node of the given type.
    static std::pair<double, double> centreOfItem(const json& root, int index, const std::string& underType) {
        std::vector<std::pair<double, double>> found;
        std::function<void(const json&, bool)> go = [&](const json& n, bool under) {
            under = under || n.value("type", "") == underType;
            if (under && n.value("type", "") == "MenuItemImage")
                found.emplace_back(n["x"].get<double>() + n["w"].get<double>() / 2,
                                   n["y"].get<double>() + n["h"].get<double>() / 2);
            if (n.contains("children"))
                for (const json& c : n["children"]) go(c, under);
        };
        go(root, false);
        return index < static_cast<int>(found.size()) ? found[index] : std::pair<double, double>{-1, -1};
    }
    // Centre of the first image button showing this image (with this tag, unless -1). A row's
    // open and delete buttons carry the row's map id as their tag.
    static std::pair<double, double> centreOfButton(const json& root, const std::string& image,
                                                    int tag = -1) {
        std::vector<std::pair<double, double>> found;
        walk(root, [&](const json& n) {
            if (n.value("type", "") == "MenuItemImage" && n.value("image", "") == image &&
                (tag == -1 || n.value("tag", -1) == tag))
                found.emplace_back(n["x"].get<double>() + n["w"].get<double>() / 2,
                                   n["y"].get<double>() + n["h"].get<double>() / 2);
        });
        return found.empty() ? std::pair<double, double>{-1, -1} : found.front();
    }
    static std::string tap(std::pair<double, double> p) {
        return "tap " + std::to_string(static_cast<int>(p.first)) + " " +
               std::to_string(static_cast<int>(p.second)) + "\n";
    }
};

TEST_F(HomeScreenScenarioTest, FreshStartShowsTheSampleMapAndDeletingItEmptiesTheList) {
    ASSERT_EQ(run(IW_SOURCE_DIR "/tests/app/home_screen_scenario.txt"), 0) << output_;

    const json first = dump("home_first.json");
    ASSERT_FALSE(first.is_discarded()) << output_;
    EXPECT_TRUE(hasType(first, "Splash"));
    EXPECT_TRUE(hasText(first, "Introducing Ideaweave Web and Cloud"));
    EXPECT_TRUE(hasText(first, "Mind Maps - 1"));
    EXPECT_TRUE(hasText(first, "Ideaweave"));
    EXPECT_TRUE(hasText(first, "26 Nodes"));
    // Today's date, day first.
    const std::string today = Gateway().getDateInRequiredFormat(Gateway().getCurrentTime()).substr(0, 10);
    bool dayFirst = false;
    for (const std::string& t : shownTexts(first))
        dayFirst = dayFirst || (t.size() == 19 && t.rfind(today, 0) == 0);
    EXPECT_TRUE(dayFirst);

    const json asked = dump("home_asked.json");
    EXPECT_FALSE(hasText(asked, "Introducing Ideaweave Web and Cloud"));
    EXPECT_TRUE(hasText(asked, "Are you sure want\n to delete map?"));

    const json last = dump("home_deleted.json");
    EXPECT_TRUE(hasText(last, "Mind Maps - 0"));
    EXPECT_TRUE(hasText(last, "No Maps Found"));
    EXPECT_FALSE(hasText(last, "Are you sure want\n to delete map?"));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/home_deleted.png"));

    const std::string db = dir_ + "/data/Nodes.db";
    EXPECT_TRUE(apptest::query(db, "SELECT * FROM table_map WHERE map_id=1").empty());
    EXPECT_TRUE(apptest::query(db, "SELECT * FROM table_node WHERE root_id=1").empty());
    // The map's view type went with it, and is on disk although nobody flushed before the end.
    const json settings =
        json::parse(headless::HeadlessAppTest::readFile(dir_ + "/data/settings.json"), nullptr, false);
    ASSERT_TRUE(settings.is_object()) << output_;
    EXPECT_EQ(settings.value("MAP_TYPE_1", 0), -1);
}

TEST_F(HomeScreenScenarioTest, IntroductionBlocksTheListAndNoKeepsTheMap) {
    ASSERT_EQ(runText("wait 2\ndump layout.json\nquit\n"), 0) << output_;
    const json layout = dump("layout.json");
    // Under the home screen: the add-new button, the row's open and delete buttons, then the
    // introduction's sign-up, login and close buttons.
    const auto open = centreOfItem(layout, 1, "Splash");
    const auto del = centreOfItem(layout, 2, "Splash");
    const auto close = centreOfItem(layout, 5, "Splash");
    ASSERT_GE(close.first, 0) << output_;

    const std::string script = "wait 2\n" + tap(del) + "wait 0.5\n" + tap(open) +
                               "wait 0.5\ndump blocked.json\n" + tap(close) + "wait 0.3\n" + tap(del) +
                               "wait 0.5\ndump asked.json\nquit\n";
    ASSERT_EQ(runText(script), 0) << output_;
    const json blocked = dump("blocked.json");
    EXPECT_TRUE(hasType(blocked, "Splash"));
    EXPECT_FALSE(hasType(blocked, "AlertPopup"));
    EXPECT_FALSE(hasType(blocked, "HelloWorld"));
    const json asked = dump("asked.json");
    ASSERT_TRUE(hasType(asked, "AlertPopup"));

    // "No": the map stays. The data directory is kept, so this run starts logged out again
    // with the introduction up; close it first.
    const auto no = centreOfItem(asked, 2, "AlertPopup");
    const std::string answer = "wait 2\n" + tap(close) + "wait 0.3\n" + tap(del) + "wait 0.5\n" + tap(no) +
                               "wait 0.3\ndump answered.json\nquit\n";
    ASSERT_EQ(runText(answer), 0) << output_;
    const json answered = dump("answered.json");
    EXPECT_FALSE(hasType(answered, "AlertPopup"));
    EXPECT_TRUE(hasText(answered, "Mind Maps - 1"));
    EXPECT_EQ(
        apptest::query(dir_ + "/data/Nodes.db", "SELECT count(*) FROM table_node WHERE root_id=1")[0][0],
        "25");
}

TEST_F(HomeScreenScenarioTest, IntroductionLoginOpensTheSignInPageAndRegisterTheRegistrationPage) {
    ASSERT_EQ(runText("wait 2\ndump layout.json\nquit\n"), 0) << output_;
    const json layout = dump("layout.json");
    const auto signUp = centreOfButton(layout, "cloudIntro_signup_btn_bg");
    const auto login = centreOfButton(layout, "cloudIntro_signin_btn_bg");
    ASSERT_GE(signUp.first, 0) << output_;
    ASSERT_GE(login.first, 0) << output_;

    ASSERT_EQ(runText("wait 2\n" + tap(login) + "wait 0.5\ndump after.json\nquit\n"), 0) << output_;
    EXPECT_NE(output_.find("open-url: https://cloud.ideaweave.app/viewLoginMobile.php\n"), std::string::npos)
        << output_;
    const json after = dump("after.json");
    EXPECT_FALSE(hasText(after, "Introducing Ideaweave Web and Cloud"));
    EXPECT_TRUE(hasText(after, "Mind Maps - 1"));

    ASSERT_EQ(runText("wait 2\n" + tap(signUp) + "wait 0.5\nquit\n"), 0) << output_;
    EXPECT_NE(output_.find("open-url: https://cloud.ideaweave.app/viewRegistrationMobile.php\n"),
              std::string::npos)
        << output_;
}

TEST_F(HomeScreenScenarioTest, RowTapsWhileAnAlertIsUpLeaveTheAskedAboutMapSelected) {
    // A first run creates the database with the sample map (map 1); a second map, dated later,
    // becomes the top row.
    ASSERT_EQ(runText("wait 2\ndump layout.json\nquit\n"), 0) << output_;
    const std::string db = dir_ + "/data/Nodes.db";
    apptest::exec(
        db,
        "INSERT INTO table_map (map_id, map_name, map_note, map_link, map_date, map_home_name, "
        "map_created_date, node_icon, map_id_cloud, map_linked_str, map_source_id) VALUES (2, "
        "'Second map', '', '', '2099-01-01 10:00:00', 'Second map', '2099-01-01 10:00:00', 6, -1, '', 0)");
    const auto close = centreOfButton(dump("layout.json"), "cloudIntro_close_btn");
    ASSERT_GE(close.first, 0) << output_;
    ASSERT_EQ(runText("wait 2\n" + tap(close) + "wait 0.3\ndump two.json\nquit\n"), 0) << output_;
    const json two = dump("two.json");
    ASSERT_TRUE(hasText(two, "Mind Maps - 2")) << output_;
    const auto delete1 = centreOfButton(two, "homescreen_btn_delete", 1);
    const auto open2 = centreOfButton(two, "homescreen_btn_open", 2);
    const auto delete2 = centreOfButton(two, "homescreen_btn_delete", 2);
    ASSERT_GE(delete1.first, 0);
    ASSERT_GE(delete2.first, 0);
    ASSERT_GT(delete2.second, delete1.second);  // map 2 is the top row

    // Ask about map 1; while the alert is up, tap the other row's delete button; then "Yes".
    const std::string script = "wait 2\n" + tap(close) + "wait 0.3\n" + tap(delete1) + "wait 0.5\n" +
                               "dump asked.json\n" + tap(delete2) + "wait 0.5\ndump still.json\n";
    ASSERT_EQ(runText(script + "quit\n"), 0) << output_;
    const json asked = dump("asked.json");
    ASSERT_TRUE(hasType(asked, "AlertPopup"));
    EXPECT_TRUE(hasType(dump("still.json"), "AlertPopup"));
    // The other row's buttons lie outside the dialog, so taps on them reach the list.
    json dialog;
    walk(asked, [&](const json& n) {
        if (n.value("type", "") == "AlertPopup") dialog = n["children"][0];
    });
    ASSERT_TRUE(dialog.is_object());
    for (const auto& [x, y] : {delete2, open2}) {
        const double x0 = dialog["x"].get<double>(), y0 = dialog["y"].get<double>();
        const bool inside =
            x >= x0 && x <= x0 + dialog["w"].get<double>() && y >= y0 && y <= y0 + dialog["h"].get<double>();
        EXPECT_FALSE(inside) << x << "," << y;
    }

    const auto yes = centreOfItem(asked, 1, "AlertPopup");
    ASSERT_EQ(runText(script + tap(yes) + "wait 0.3\ndump answered.json\nquit\n"), 0) << output_;
    const json answered = dump("answered.json");
    EXPECT_FALSE(hasType(answered, "AlertPopup"));
    EXPECT_TRUE(hasText(answered, "Mind Maps - 1"));
    EXPECT_TRUE(hasText(answered, "Second map"));
    EXPECT_TRUE(apptest::query(db, "SELECT * FROM table_map WHERE map_id=1").empty());
    ASSERT_EQ(apptest::query(db, "SELECT map_name FROM table_map WHERE map_id=2").size(), 1u);

    // An open tap while the alert is up does not leave the screen either; once the alert is
    // answered, the rows work again. Map 2 is now the only row, still at the top.
    const std::string more = "wait 2\n" + tap(close) + "wait 0.3\n" + tap(delete2) + "wait 0.5\n" +
                             tap(open2) + "wait 0.5\ndump blocked.json\n" +
                             tap(centreOfItem(asked, 2, "AlertPopup")) + "wait 0.3\n" + tap(open2) +
                             "wait 0.5\ndump opened.json\nquit\n";
    ASSERT_EQ(runText(more), 0) << output_;
    const json blocked = dump("blocked.json");
    EXPECT_TRUE(hasType(blocked, "AlertPopup"));
    EXPECT_FALSE(hasType(blocked, "HelloWorld"));
    EXPECT_TRUE(hasType(dump("opened.json"), "HelloWorld"));
    EXPECT_EQ(apptest::query(db, "SELECT count(*) FROM table_map")[0][0], "1");
}

TEST_F(HomeScreenScenarioTest, BackKeyOnTheHomeScreenEndsTheApp) {
    EXPECT_EQ(runText("wait 2\nkey back\nwait 1\ndump after.json\nquit\n"), 0) << output_;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/after.json"));
}

TEST_F(HomeScreenScenarioTest, EscapeClosesWhatIsOpenAndNeverEndsTheAppCtrlNStartsAMap) {
    ASSERT_EQ(runText("wait 2\ndump layout.json\nquit\n"), 0) << output_;
    const auto del = centreOfItem(dump("layout.json"), 2, "Splash");
    // Escape on the introduction closes it; on the alert it answers "no"; with nothing open it
    // does nothing (only closing the window or Ctrl+Q ends the app).
    const std::string script = "wait 2\nkey escape\nwait 0.3\ndump closed.json\n" + tap(del) +
                               "wait 0.5\nkey escape\nwait 0.3\nkey escape\nkey escape\nwait 0.5\n"
                               "dump still.json\nkey ctrl+n\nwait 1\ndump new.json\nkey ctrl+q\nwait 1\n"
                               "dump never.json\n";
    ASSERT_EQ(runText(script), 0) << output_;
    EXPECT_FALSE(hasType(dump("closed.json"), "AlertPopup"));
    EXPECT_EQ(centreOfItem(dump("closed.json"), 5, "Splash").first, -1) << "the introduction is gone";
    const json still = dump("still.json");
    EXPECT_TRUE(hasType(still, "Splash"));
    EXPECT_FALSE(hasType(still, "AlertPopup"));
    EXPECT_TRUE(hasText(still, "Mind Maps - 1"));
    EXPECT_TRUE(hasType(dump("new.json"), "HelloWorld")) << "Ctrl+N: the add-new button";
    EXPECT_TRUE(dump("never.json").is_discarded()) << "Ctrl+Q ended the run";
}

TEST_F(HomeScreenScenarioTest, TabletLayoutListsTheSampleMap) {
    ASSERT_EQ(runText("wait 2\ndump tablet.json\nquit\n", "2048x1536"), 0) << output_;
    const json tablet = dump("tablet.json");
    EXPECT_TRUE(hasText(tablet, "Mind Maps - 1"));
    EXPECT_TRUE(hasText(tablet, "26 Nodes"));
    // Images are named without the tablet's folder and suffix.
    EXPECT_GE(centreOfButton(tablet, "hs_btn_addNew").first, 0);
    EXPECT_GE(centreOfButton(tablet, "homescreen_btn_delete", 1).first, 0);
}

}  // namespace
