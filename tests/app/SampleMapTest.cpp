/*
 * Checks the sample map that checkToCreateDB writes when there is no database: where nodes land,
 * which language supplies the titles, and which icons, notes and links are stored. Cases that vary
 * the window or the language keep one order: remove the old files, set the language code, set the
 * window, and only then create the database, because both settings shape what is written. Results
 * are largely read back with plain SQL, so they show what the tables hold and not what the store
 * makes of it.
 */
#include <cmath>
#include <string>

#include "AppTestSupport.h"
#include "engine/Application.h"
#include "store/SampleMaps.h"

using apptest::query;

namespace {

class SampleMapTest : public apptest::AppFixture {
protected:
    void TearDown() override {
        // The code is set through a static call and would carry over into the next test.
        eng::Application::setLanguageCode("en");
        AppFixture::TearDown();
    }

    // As if the app had just been installed: no database, no settings.
    void freshInstall() {
        // Removing a file that does not exist is no error here, so this also works before anything
        // has been written.
        std::filesystem::remove(dbPath());
        std::filesystem::remove(dir_ + "/settings.json");
    }

    // (x, y) stored for a node of the sample map written on first start.
    std::pair<double, double> storedPos(int nodeId) {
        const auto rows = query(dbPath(), "SELECT pos_x, pos_y FROM table_node WHERE root_id=1 AND node_id=" +
                                              std::to_string(nodeId));
        // NAN equals nothing, not even itself, so a missing or doubled node row fails the position
        // checks.
        if (rows.size() != 1) return {NAN, NAN};
        return {std::stod(rows[0][0]), std::stod(rows[0][1])};
    }
};

struct PositionCase {
    int w, h;
    const char* language;
    int nodeId;
    double x, y;
};

TEST_F(SampleMapTest, PositionsFollowTheWindowAndTheLanguage) {
    // The rows for node 2 can be checked against each other. Its unshifted y is 523.891235, so
    // English at 1280x720 gives 523.891235 + 24 = 547.891235, and at scale 2 it gives 2 *
    // 523.891235 - 384 = 663.78247. The x is only scaled: 2 * 780.825317 = 1561.650634.
    const PositionCase cases[] = {
        {1280, 720, "en", 2, 780.825317, 547.891235},   // phone: shifted up by (768 - 720) / 2
        {1280, 720, "ru", 2, 780.825317, 523.891235},   // the nine other maps are not shifted
        {1280, 720, "en", 18, 350.318512, -22.323639},  // negative constant
        {1200, 670, "en", 44, -91.133911, 404},         // (670 - 768) / 2 = -49, truncated towards zero
        {2048, 1536, "en", 2, 1561.650634, 663.78247},  // tablet: scale 2, shifted down by 384
        {2048, 1536, "de", 47, -218.943116, 860},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.language + " node " +
                     std::to_string(c.nodeId));
        freshInstall();
        eng::Application::setLanguageCode(c.language);
        useWindow(c.w, c.h);
        app()->checkToCreateDB();
        const auto [x, y] = storedPos(c.nodeId);
        // Stored from floats: compare at float precision.
        EXPECT_FLOAT_EQ(static_cast<float>(x), static_cast<float>(c.x));
        EXPECT_FLOAT_EQ(static_cast<float>(y), static_cast<float>(c.y));
    }
}

TEST_F(SampleMapTest, LanguageCodeChoosesTheMap) {
    struct Case {
        const char* code;
        const char* mapTitle;
        // English, French and Portuguese share one map title, so only this title tells them apart.
        const char* node2Title;
    };
    // "zh" without its script part and the empty code both fall back to English.
    const Case cases[] = {
        {"en", "Ideaweave", "Be Creative"},
        {"EN", "Ideaweave", "Be Creative"},
        {"zh", "Ideaweave", "Be Creative"},
        {"", "Ideaweave", "Be Creative"},
        {"zh-Hans", "欢迎来到Arborix", "发挥创意"},
        {"ru", "Ideaweave!", "Будьте креативными"},
        {"ja", "Arborixへようこそ", "クリエイティブ"},
        {"fr", "Ideaweave", "Soyez créatif"},
        {"pt", "Ideaweave", "Seja Criativo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("language '") + c.code + "'");
        freshInstall();
        eng::Application::setLanguageCode(c.code);
        useWindow(1280, 720);
        app()->checkToCreateDB();
        EXPECT_EQ(store()->getTitleOfMap(1), c.mapTitle);
        EXPECT_EQ(store()->getHomeTitleOfMap(1), c.mapTitle);
        // No map id is needed in the query: the database is new and holds the sample map alone,
        // which the row count confirms.
        const auto rows = query(dbPath(), "SELECT node_name FROM table_node WHERE node_id=2");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], c.node2Title);
    }
}

TEST_F(SampleMapTest, EveryLanguageHasATitleForEveryNode) {
    for (const char* code : {"ru", "nl", "zh-Hans", "es", "pt", "ja", "it", "de", "fr", "en"}) {
        const SampleMaps::Language& lang = SampleMaps::languageFor(code);
        for (const char* title : lang.titles) {
            // The null check has to come first: EXPECT_STRNE treats a null pointer as different
            // from "", so a null title would pass it.
            ASSERT_NE(title, nullptr) << code;
            EXPECT_STRNE(title, "") << code;
        }
    }
}

TEST_F(SampleMapTest, MapRowNodesIconsNotesAndLinks) {
    app()->checkToCreateDB();
    const auto map = query(dbPath(),
                           "SELECT map_id, map_note, map_link, node_icon, map_id_cloud, map_source_id, "
                           "collaborate_details, map_date, map_created_date FROM table_map");
    ASSERT_EQ(map.size(), 1u);
    // The first seven columns are fixed and compared exactly; the two dates depend on the clock,
    // so only their form is checked.
    EXPECT_EQ(std::vector<std::string>(map[0].begin(), map[0].begin() + 7),
              (std::vector<std::string>{"1", "", "", "6", "-1", "0", ""}));
    EXPECT_TRUE(apptest::looksLikeStoredDate(map[0][7]));
    EXPECT_TRUE(apptest::looksLikeStoredDate(map[0][8]));

    // Node ids in storage order, each stored after its parent.
    const auto nodes = query(dbPath(),
                             "SELECT node_id, parent_id, level_id, node_color, node_icon, is_root, "
                             "node_note, node_link FROM table_node WHERE root_id=1");
    ASSERT_EQ(nodes.size(), 25u);
    // Begins with 0, the parent id of nodes directly under the root. A node's own id is added
    // after its parent was looked up, so a child stored ahead of its parent fails.
    std::vector<int> seen = {0};
    int notes = 0, links = 0;
    for (const auto& n : nodes) {
        const int id = std::stoi(n[0]);
        EXPECT_NE(std::find(seen.begin(), seen.end(), std::stoi(n[1])), seen.end()) << "parent of " << id;
        seen.push_back(id);
        EXPECT_EQ(std::stoi(n[4]), DatabaseManager::sampleIconForNode(id));
        EXPECT_EQ(n[5], "0");
        notes += !n[6].empty();
        links += !n[7].empty();
    }
    // Node ids have gaps: the 25 rows end at id 48.
    EXPECT_EQ(seen.back(), 48);
    EXPECT_EQ(notes, 2);  // nodes 2 and 24
    EXPECT_EQ(links, 4);
    EXPECT_EQ(query(dbPath(), "SELECT node_note FROM table_node WHERE node_id=24")[0][0],
              "Save map to gallery on your device");
    EXPECT_EQ(query(dbPath(), "SELECT node_note FROM table_node WHERE node_id=2")[0][0],
              "Learn about use cases by visiting our site");
    for (const auto& row : query(dbPath(), "SELECT node_link FROM table_node WHERE node_link != ''")) {
        // rfind with start position 0 can match only at the beginning, which makes this a prefix
        // test.
        EXPECT_EQ(row[0].rfind("https://ideaweave.app", 0), 0u) << row[0];
    }

    struct IconCase {
        int nodeId, icon;
    };
    // The first entry names its type so that the list's element type can be deduced; the bare
    // pairs then convert to it. The last four show that ids without an icon, including 99, which
    // is not in the map, give 0.
    for (IconCase c : {IconCase{2, 10},
                       {4, 18},
                       {6, 19},
                       {8, 16},
                       {10, 17},
                       {12, 23},
                       {16, 7},
                       {22, 21},
                       {26, 9},
                       {46, 26},
                       {48, 1},
                       {14, 0},
                       {47, 0},
                       {0, 0},
                       {99, 0}}) {
        EXPECT_EQ(DatabaseManager::sampleIconForNode(c.nodeId), c.icon) << c.nodeId;
    }
}

}  // namespace
