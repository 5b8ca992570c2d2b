/*
 * Runs the home screen against a database file and checks its list, the question before a
 * deletion, the introduction panel that holds back input, and its look when the database can't be
 * used. A test prepares the store or the file first, since showHome builds the screen from what is
 * there, then activates buttons or calls handlers and reads the label texts out of the node tree.
 * Texts and row buttons are found by their order in that tree, so these tests depend on the order
 * in which the screen adds its children.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/Splash.h"
#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "platform/Gateway.h"
#include "ui/AlertPopup.h"

using apptest::query;

namespace {

// Walks the tree depth first and adds a label's text before those of its own children. For a list
// row this yields name, date and node count in that order.
void collectTexts(const eng::Node* node, std::vector<std::string>& out) {
    for (const eng::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<const eng::Label*>(child)) out.push_back(label->getString());
        collectTexts(child, out);
    }
}

std::vector<std::string> textsOf(const eng::Node* node) {
    std::vector<std::string> out;
    collectTexts(node, out);
    return out;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Returns the first match in depth-first order, or null. The starting node itself is not
// considered.
template <class T>
T* findChild(const eng::Node* node) {
    for (eng::Node* child : node->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child)) return t;
        if (T* t = findChild<T>(child)) return t;
    }
    return nullptr;
}

class SplashTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::Director::getInstance()->setTerminateHandler([this](int status) { exitStatus = status; });
    }

    // Builds the home screen as the app does and lets a few frames run.
    Splash* showHome(bool loggedIn = true) {
        // Logging in keeps the introduction panel away, which would otherwise disable input.
        if (loggedIn) app()->userLoggedInToIWCloud();
        auto scene = Splash::createScene();
        auto* director = eng::Director::getInstance();
        // The first scene has to be run and later ones replace it, so a test may call showHome
        // more than once. It must then use the newly returned pointer, as the former screen has
        // been replaced.
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        frames(3);
        return app()->screens.homeScreen;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60, nullptr);
    }

    // The texts of each listed row, top row first.
    std::vector<std::vector<std::string>> rowTexts(const Splash* home) {
        std::vector<std::vector<std::string>> rows;
        for (const auto& badge : home->rows) rows.push_back(textsOf(badge.get()));
        return rows;
    }

    eng::MenuItemImage* rowButton(const Splash* home, size_t row, bool deleteButton) {
        // A row has two image buttons, with delete as the second. Any other number gives null, so
        // a changed layout does not hand back the wrong button; a row index past the end makes
        // at() throw.
        std::vector<eng::MenuItemImage*> items;
        // The lambda calls itself by name, which needs a declared std::function type instead of
        // auto.
        std::function<void(const eng::Node*)> walk = [&](const eng::Node* n) {
            for (eng::Node* c : n->getChildren()) {
                if (auto* item = dynamic_cast<eng::MenuItemImage*>(c)) items.push_back(item);
                walk(c);
            }
        };
        walk(home->rows.at(row).get());
        return items.size() == 2 ? items[deleteButton ? 1 : 0] : nullptr;
    }

    // Starts at -1 so that a 0 can only come from the terminate handler.
    int exitStatus = -1;
};

TEST_F(SplashTest, FirstStartListsTheSampleMap) {
    Splash* home = showHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->headerLabel->getString(), "Mind Maps - 1");
    const auto rows = rowTexts(home);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 3u);
    EXPECT_EQ(rows[0][0], "Ideaweave");
    const std::string stored = query(dbPath(), "SELECT map_date FROM table_map")[0][0];
    EXPECT_EQ(rows[0][1], Gateway().getDateInRequiredFormat(stored));
    // Stored dates begin with the year, so the day sits at offset 8: "07" in "2015-03-07".
    EXPECT_EQ(rows[0][1].substr(0, 2), stored.substr(8, 2));  // day first
    // 25 stored nodes and the root, which is counted although it has no node row.
    EXPECT_EQ(rows[0][2], "26 Nodes");
    EXPECT_FALSE(contains(textsOf(home), "No Maps Found"));
    EXPECT_TRUE(app()->onHomeScreen);
}

TEST_F(SplashTest, RowsShowNameCutDateAndNodeCountNewestFirst) {
    app()->checkToCreateDB();
    // Clears out the sample map, which frees id 1 and leaves only the three maps below in the
    // list.
    store()->deleteWholeMap(1);
    // name, date, stored nodes
    store()->insertMapToDB(1, "A name that is thirty bytes..", "", "", "h", "c", "2015-03-07 09:05:03", 0, -1,
                           0, "");
    store()->insertMapToDB(2, "Exactly twenty-five bytes", "", "", "h", "c", "2016-01-02 10:00:00", 0, -1, 0,
                           "");
    store()->insertMapToDB(3,
                           "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                           "\xC3\xA9\xC3\xA9\xC3\xA9",  // 13 x "é", 26 bytes
                           "", "", "h", "c", "2014-05-06 07:08:09", 0, -1, 0, "");
    store()->insertNodeToDB(1, 2, 0, 1, false, 0, 0, "a", "", "", 0, 0);
    store()->insertNodeToDB(2, 2, 1, 2, false, 0, 0, "b", "", "", 0, 0);

    Splash* home = showHome();
    EXPECT_EQ(home->headerLabel->getString(), "Mind Maps - 3");
    const auto rows = rowTexts(home);
    ASSERT_EQ(rows.size(), 3u);
    // The dates 2016, 2015 and 2014 belong to ids 2, 1 and 3, so neither id order nor insertion
    // order would pass. A name of exactly 25 bytes stays whole, and two stored nodes plus the root
    // make 3.
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"Exactly twenty-five bytes", "02-01-2016 10:00:00", "3 Nodes"}));
    // A longer name keeps its first 25 bytes and gets three dots. With no stored nodes only the
    // root counts, and the text uses the singular.
    EXPECT_EQ(rows[1],
              (std::vector<std::string>{"A name that is thirty byt...", "07-03-2015 09:05:03", "1 Node"}));
    EXPECT_EQ(rows[2][0],
              "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
              "\xC3\xA9...");  // 24 bytes: the 13th "é" would be split
    // Rows go down the screen in list order.
    EXPECT_GT(home->rows[0]->getPositionY(), home->rows[1]->getPositionY());
    EXPECT_GT(home->rows[1]->getPositionY(), home->rows[2]->getPositionY());
}

TEST_F(SplashTest, DeleteAsksFirstAndOnlyYesDeletes) {
    Splash* home = showHome();
    ASSERT_EQ(home->rows.size(), 1u);
    eng::MenuItemImage* del = rowButton(home, 0, true);
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->getTag(), 1);

    del->activate();
    // A third of a second, enough for the popup to finish sliding in.
    frames(20);
    ASSERT_TRUE(home->alert);
    EXPECT_TRUE(contains(textsOf(home->alert.get()), "Are you sure want\n to delete map?"));
    home->alert->no_clicked(home->alert->noItem);
    frames(2);
    EXPECT_FALSE(home->alert);
    // Looks in the tree as well as at the member: a cleared pointer alone would not prove that the
    // popup has left the screen.
    EXPECT_EQ(findChild<AlertPopup>(home), nullptr);
    EXPECT_EQ(home->rows.size(), 1u);
    EXPECT_EQ(store()->getNoOfMapsFromFromDB(), 1);

    // The button is looked up again, so the test does not rely on the rows outliving the first
    // dialog.
    rowButton(home, 0, true)->activate();
    ASSERT_TRUE(home->alert);
    home->alert->yes_clicked(home->alert->yesItem);
    frames(2);
    EXPECT_FALSE(home->alert);
    EXPECT_TRUE(home->rows.empty());
    EXPECT_EQ(home->headerLabel->getString(), "Mind Maps - 0");
    EXPECT_TRUE(contains(textsOf(home), "No Maps Found"));
    // The map's nodes must go with it; they are tied to it by root_id, not by a column named after
    // the map.
    EXPECT_TRUE(query(dbPath(), "SELECT * FROM table_map WHERE map_id=1").empty());
    EXPECT_TRUE(query(dbPath(), "SELECT * FROM table_node WHERE root_id=1").empty());
}

TEST_F(SplashTest, CloudIntroductionBlocksTheListUntilClosed) {
    Splash* home = showHome(false);
    ASSERT_NE(home->introPanel, nullptr);
    EXPECT_FALSE(home->inputEnabled);
    EXPECT_TRUE(contains(textsOf(home->introPanel), "Introducing Ideaweave Web and Cloud"));

    // Tries delete, new map and open in turn. Each would leave its own trace if it got through: an
    // alert, the new map flag, or another running screen.
    rowButton(home, 0, true)->activate();
    home->newMapButtonClicked(home->addNewButton);
    rowButton(home, 0, false)->activate();
    frames(2);
    EXPECT_FALSE(home->alert);
    EXPECT_FALSE(app()->session.newMapFlag);
    EXPECT_EQ(app()->screens.homeScreen, home);  // still the running screen

    home->closeIWCloudPopup(nullptr);
    frames(2);
    EXPECT_EQ(home->introPanel, nullptr);
    EXPECT_TRUE(home->inputEnabled);
    // The same press now brings up the alert, which shows that the panel had blocked it and not a
    // button that does nothing.
    rowButton(home, 0, true)->activate();
    EXPECT_TRUE(home->alert);
}

TEST_F(SplashTest, SignUpOpensTheRegistrationPageAndLoginAsksTheHost) {
    std::vector<std::string> opened;
    int logins = 0;
    // The signatures are in JNI form: the first method takes one string and returns nothing, the
    // second takes no argument. Both only record the call.
    JavaBridge::instance().registerStaticMethod("HostActivity", "callWebView", "(Ljava/lang/String;)V",
                                                [&](const std::string* a) { opened.push_back(*a); });
    JavaBridge::instance().registerStaticMethod("HostActivity", "login", "()V",
                                                [&](const std::string*) { ++logins; });
    Splash* home = showHome(false);
    home->openIWCloudRegistrationLink(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://cloud.ideaweave.app/viewRegistrationMobile.php"}));
    EXPECT_TRUE(home->inputEnabled);

    // Opening the registration page has already given input back, so the login path needs a fresh
    // screen with its panel.
    home = showHome(false);
    home->showIWCloudLoginPopup(nullptr);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(home->inputEnabled);
}

TEST_F(SplashTest, BadDatabaseGivesAnEmptyListAndKeepsTheFile) {
    const std::string junk(3000, '\x07');
    // Written before showHome, so the app finds a file in place and has no reason to create the
    // sample map.
    apptest::writeFile(dbPath(), junk);
    Splash* home = showHome();
    EXPECT_EQ(home->headerLabel->getString(), "Mind Maps - 0");
    EXPECT_TRUE(home->rows.empty());
    EXPECT_TRUE(contains(textsOf(home), "No Maps Found"));
    // Comparing all the bytes shows that the file was neither repaired nor replaced.
    EXPECT_EQ(apptest::readFile(dbPath()), junk);
}

TEST_F(SplashTest, UnwritableDataDirectoryGivesAnEmptyList) {
    apptest::writeFile(dir_ + "/plain", "x");
    // "plain" is a regular file, so no directory can be created beneath it and nothing can be
    // stored there, whatever rights the user running the test has.
    eng::FileUtils::getInstance()->setWritablePath(dir_ + "/plain/data/");
    Splash* home = showHome();
    EXPECT_EQ(home->headerLabel->getString(), "Mind Maps - 0");
    EXPECT_TRUE(home->rows.empty());
    EXPECT_TRUE(contains(textsOf(home), "No Maps Found"));
}

TEST_F(SplashTest, TheBackKeyEndsTheAppAndTheDesktopsOtherKeysDoNot) {
    Splash* home = showHome();
    for (eng::KeyCode k :
         {eng::KeyCode::OTHER, eng::KeyCode::TAB, eng::KeyCode::DELETE, eng::KeyCode::ENTER}) {
        home->onKeyReleased(k, nullptr);
        EXPECT_FALSE(eng::Director::getInstance()->isEnded());
    }
    // BACK comes last because it ends the Director, and the loop above needs it still running.
    home->onKeyReleased(eng::KeyCode::BACK, nullptr);
    EXPECT_TRUE(eng::Director::getInstance()->isEnded());
    EXPECT_EQ(exitStatus, 0);
}

}  // namespace
