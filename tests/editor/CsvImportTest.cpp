#include <sqlite3.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MessageBox.h"
#include "hierarchy/HierarchyText.h"
#include "platform/Gateway.h"
#include "startree/StarTree.h"
#include "tests/editor/EditorFixture.h"
#include "ui/HUD.h"

namespace {

constexpr const char* kHeader = "ID,Items,Notes,Link,Color,PosX,PosY\n";
constexpr const char* kInvalidFormat = "Invalid format";

// The time the editor takes from its start to the last imported record, with some to spare.
constexpr float kImportSettle = 1.0f;

class CsvImportTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        hookMessages();
    }
    void TearDown() override {
        eng::MessageBox::setHandler(nullptr);
        EditorTest::TearDown();
    }
    void hookMessages() {
        eng::MessageBox::setHandler([this](const std::string& text, const std::string& title) {
            messages.push_back(title + ": " + text);
        });
    }

    HelloWorld* import(const std::string& text, float settle = kImportSettle) {
        Gateway().parseCSVStringAndPlotMap(text);
        advance(settle);
        return app()->screens.editor;
    }

    // Each node's title with its parent's title, and its stored position.
    struct Shape {
        std::string parent, note, link;
        int color;
        float x, y;
    };
    static std::map<std::string, Shape> shapeOf(HelloWorld* editor) {
        std::map<std::string, Shape> out;
        for (const auto& n : editor->allNodes) {
            const std::string parent = n->isRoot ? std::string() : n->parent->title;
            out[n->title] = {parent, n->note, n->link, n->colorId, n->storedX, n->storedY};
        }
        return out;
    }

    std::vector<std::string> messages;
};

TEST_F(CsvImportTest, SampleMapExportedAndImportedAgainKeepsItsTreeTextsColoursAndPlaces) {
    HelloWorld* source = openMap(1);
    ASSERT_NE(source, nullptr);
    ASSERT_GT(source->allNodes.size(), 20u);
    const auto before = shapeOf(source);
    source->feedHierachyNodesInArray("\n");
    const std::string text = source->hierarchyText;
    const int maps = db()->getNoOfMapsFromFromDB();

    HelloWorld* editor = import(text);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, source);
    EXPECT_EQ(db()->getNoOfMapsFromFromDB(), maps + 1);
    const int mapId = app()->session.currentMapId;
    EXPECT_NE(mapId, 1);
    EXPECT_EQ(db()->getNoOfNodesInMap(mapId), db()->getNoOfNodesInMap(1));
    const auto after = shapeOf(editor);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [title, was] : before) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(after.count(title));
        const Shape& now = after.at(title);
        EXPECT_EQ(now.parent, was.parent);
        EXPECT_EQ(now.note, was.note);
        EXPECT_EQ(now.link, was.link);
        // Same window: the scale factors are 1 and every record keeps its place.
        EXPECT_NEAR(now.x, was.x, 0.01);
        EXPECT_NEAR(now.y, was.y, 0.01);
        if (!was.parent.empty()) {
            EXPECT_EQ(now.color, was.color);
        }
    }
    // The root's record colour is not used; the root keeps the root colour.
    EXPECT_EQ(editor->rootNode->colorId, 0);

    // All state of the import is gone and the editor takes touches again.
    EXPECT_FALSE(editor->importing);
    EXPECT_FALSE(app()->imports.importing);
    EXPECT_TRUE(app()->imports.importedRecords.empty());
    EXPECT_TRUE(editor->appActive);
    EXPECT_FALSE(editor->busyShown);
    EXPECT_EQ(editor->mapNodesImported, static_cast<int>(before.size()));
    EXPECT_EQ(settings()->getIntegerForKey(AppManager::keyWithId("MAP_TYPE_%d", mapId), 99), -1);
    EXPECT_EQ(settings()->getIntegerForKey(AppManager::keyWithId("CURRENT_THEME_%d", mapId), 99), 0);

    // The stored map opens again as it was imported.
    HelloWorld* reopened = openMap(mapId);
    const auto stored = shapeOf(reopened);
    for (const auto& [title, was] : after) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(stored.count(title));
        EXPECT_EQ(stored.at(title).parent, was.parent);
        EXPECT_NEAR(stored.at(title).x, was.x, 0.01);
    }
}

TEST_F(CsvImportTest, TextsWithoutAUsableHeaderOrRootAreRefusedAndNothingChanges) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"only a line break", "\n"},
        {"header without Color", "ID,Items,Notes,Link,PosX,PosY\r\n1,Root,,,640,360\r\n"},
        {"not a header", "Title,Note\n1,Root,,,0,640,360\n"},
        {"header only", kHeader},
        {"root at x 0", std::string(kHeader) + "1,Root,,,0,0,360\n1.1,A,,,1,700,400\n"},
        {"root not finite", std::string(kHeader) + "1,Root,,,0,nan,360\n"},
        {"root negative", std::string(kHeader) + "1,Root,,,0,640,-5\n"},
    };
    HelloWorld* editor = openMap(1);
    const int maps = db()->getNoOfMapsFromFromDB();
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        messages.clear();
        app()->imports.importedRecords = {"stale"};
        EXPECT_EQ(import(text, 0.5f), editor);  // the app stays where it is
        ASSERT_EQ(messages.size(), 1u);
        // The message, then the reason on a line of its own.
        const std::string shown = std::string(kInvalidFormat) +
                                  ": Please check the format of the csv file you are tring to import.\n";
        EXPECT_EQ(messages[0].substr(0, shown.size()), shown);
        EXPECT_GT(messages[0].size(), shown.size());
        EXPECT_TRUE(app()->imports.importedRecords.empty());
        EXPECT_FALSE(app()->imports.importing);
        EXPECT_EQ(db()->getNoOfMapsFromFromDB(), maps);
    }
}

TEST_F(CsvImportTest, BlankLinesAByteOrderMarkAndCommaCodesAreReadAsTheWriterMeantThem) {
    const std::string text = std::string("\xEF\xBB\xBF") + kHeader +
                             "\n1,Plans~!# ideas,Root note~!# more,,0,640,360\n\n" +
                             "1.1,One~!# two,Note~!# with comma,http://a.example/?x=1~!#2,,700,400\n\n";
    app()->selectedColor = 7;
    HelloWorld* editor = import(text);
    ASSERT_EQ(editor->allNodes.size(), 2u);
    EXPECT_EQ(editor->rootNode->title, "Plans, ideas");
    SprtNode* child = editor->allNodes[1].get();
    EXPECT_EQ(child->title, "One, two");
    EXPECT_EQ(child->note, "Note, with comma");
    EXPECT_EQ(child->link, "http://a.example/?x=1,2");
    EXPECT_EQ(child->colorId, 7);  // an empty Color takes the colour chosen last
    EXPECT_TRUE(messages.empty());
}

TEST_F(CsvImportTest, ParentsAreFoundByTheRecordsOwnIdsWhateverTheirOrder) {
    // As a spreadsheet sorts them: 1.10 before 1.2, and a record whose parent comes later.
    const std::string text = std::string(kHeader) +
                             "1,Root,,,0,640,360\n"
                             "1.1,A,,,1,700,400\n"
                             "1.10,J,,,1,710,410\n"
                             "1.2,B,,,2,720,420\n"
                             "1.2.1,B1,,,2,730,430\n"
                             "1.3.1,C1,,,3,740,440\n"
                             "1.3,C,,,3,750,450\n"
                             "1.4,,,,4,760,460\n"
                             "1.4.1,Under empty,,,4,770,470\n";
    HelloWorld* editor = import(text);
    const auto shape = shapeOf(editor);
    EXPECT_EQ(shape.at("A").parent, "Root");
    EXPECT_EQ(shape.at("J").parent, "Root");
    EXPECT_EQ(shape.at("B1").parent, "B");
    // C1's parent is not there yet: it hangs under the root, and the import says so.
    EXPECT_EQ(shape.at("C1").parent, "Root");
    EXPECT_EQ(messages, std::vector<std::string>{"Import: 1 record has no parent in the file and hangs under "
                                                 "the root."});
    EXPECT_EQ(shape.at("C").parent, "Root");
    // A record with an empty title is still a node and keeps its children.
    ASSERT_EQ(editor->allNodes.size(), 9u);
    EXPECT_EQ(shape.at("Under empty").parent, "");
    SprtNode* under = byTitle(editor, "Under empty");
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under->parent->title.empty());
    EXPECT_EQ(under->parent->parent, editor->rootNode);
}

// A root and one child 100 points right of it and 50 up, made on a screen whose centre is
// (rootX, rootY), imported on a window of width x height.
struct FamilyCase {
    const char* name;
    int width, height;
    float rootX, rootY;
    float wantX, wantY;  // the child's stored place here
};

TEST_F(CsvImportTest, PositionsAreConvertedFromTheDeviceTheMapWasMadeOn) {
    const FamilyCase cases[] = {
        // Both phones of family 2: scaled by half this window over the root record.
        {"phone 568x320 on a phone", 1280, 720, 568, 320, 668 * 640.0f / 568, 370 * 360.0f / 320},
        // Family 3 on a phone: the offsets from the root are halved around this centre.
        {"large tablet on a phone", 1280, 720, 1024, 768, 640 + 50, 360 + 25},
        // Family 0 on a tablet: the offsets are doubled.
        {"family 0 on a tablet", 2048, 1536, 512, 384, 1024 + 200, 768 + 100},
        // A root matching no family (a 1920x1200 tablet) back on the same tablet: unchanged.
        {"no family, same screen", 1920, 1200, 960, 600, 1060, 650},
        // Family 3 on a tablet (family 3): scale factors.
        {"large tablet on a tablet", 2048, 1536, 1024, 768, 1124, 818},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.name);
        setUpWindow(c.width, c.height);
        hookMessages();
        char text[256];
        std::snprintf(text, sizeof text, "%s1,Root,,,0,%f,%f\n1.1,Child,,,1,%f,%f\n", kHeader, c.rootX,
                      c.rootY, c.rootX + 100, c.rootY + 50);
        HelloWorld* editor = import(text);
        ASSERT_NE(editor, nullptr);
        SprtNode* child = byTitle(editor, "Child");
        ASSERT_NE(child, nullptr);
        EXPECT_NEAR(child->storedX, c.wantX, 0.01);
        EXPECT_NEAR(child->storedY, c.wantY, 0.01);
        EXPECT_NEAR(editor->rootNode->storedX, c.width / 2.0f, 0.01);
    }
}

TEST_F(CsvImportTest, TheEditorStaysShutUntilTheLastRecordIsIn) {
    HelloWorld* before = openMap(1);
    const int maps = db()->getNoOfMapsFromFromDB();
    Gateway().parseCSVStringAndPlotMap(std::string(kHeader) + "1,Imported,,,0,640,360\n1.1,A,,,1,700,400\n");
    advance(0.3f);  // the editor has started and built the root; the records come at 0.4 s
    HelloWorld* editor = app()->screens.editor;
    ASSERT_NE(editor, before);
    ASSERT_TRUE(editor->importing);
    EXPECT_FALSE(app()->imports.importing);  // a later editor would not import these records again
    EXPECT_FALSE(editor->appActive);
    EXPECT_TRUE(editor->busyShown);
    for (eng::MenuItemImage* button :
         {editor->hud->homeBtn, editor->hud->starTreeBtn, editor->hud->exportBtn}) {
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isEnabled());
    }
    EXPECT_FALSE(app()->canTakeDocument());

    // The back key and a second import change nothing while the records are pending.
    editor->onKeyReleased(eng::KeyCode::BACK, nullptr);
    Gateway().parseCSVStringAndPlotMap(std::string(kHeader) + "1,Second,,,0,640,360\n");
    advance(kImportSettle);
    EXPECT_EQ(app()->screens.editor, editor);
    EXPECT_EQ(editor->allNodes.size(), 2u);
    EXPECT_EQ(editor->rootNode->title, "Imported");
    EXPECT_EQ(db()->getNoOfMapsFromFromDB(), maps + 1);
    EXPECT_TRUE(editor->appActive);
    EXPECT_TRUE(app()->canTakeDocument());
}

TEST_F(CsvImportTest, AnImportCutShortOrRefusedByTheStoreLeavesNoMapBehind) {
    openMap(1);
    const int maps = db()->getNoOfMapsFromFromDB();
    const int lastOpened = settings()->getIntegerForKey("LAST_OPENED_MAP", -1);
    const std::string text = std::string(kHeader) + "1,Cut short,,,0,640,360\n1.1,A,,,1,700,400\n";

    // Leaving before the records are in: the root's map row goes with the rest.
    Gateway().parseCSVStringAndPlotMap(text);
    advance(0.3f);
    ASSERT_TRUE(app()->screens.editor->importing);
    app()->screens.editor->onExit_();
    advance(0.5f);
    EXPECT_EQ(db()->getNoOfMapsFromFromDB(), maps);
    EXPECT_FALSE(app()->imports.importing);

    // Another program holds the file: nothing can be stored, and the user is told.
    openMap(1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ + "/Nodes.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    messages.clear();
    import(text, 1.5f);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error: The imported map could not be saved.");
    EXPECT_EQ(db()->getNoOfMapsFromFromDB(), maps);
    EXPECT_TRUE(app()->onHomeScreen);
    (void)lastOpened;
}

TEST_F(CsvImportTest, OnlyPlainFileNamesOfTheWritableDirectoryAreImported) {
    std::ofstream(dir_ + "/map.csv") << kHeader << "1,From file,,,0,640,360\n";
    const std::string outside = dir_ + "/../iw-outside.csv";
    std::ofstream(outside) << kHeader << "1,Outside,,,0,640,360\n";
    openMap(1);
    const int maps = db()->getNoOfMapsFromFromDB();
    for (const std::string& name : {std::string("../iw-outside.csv"), outside, std::string("sub/map.csv"),
                                    std::string(".."), std::string(""), std::string("missing.csv")}) {
        SCOPED_TRACE(name);
        messages.clear();
        Gateway().parseCSVFile(name);
        advance(0.2f);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Error: File does not exists.");
        EXPECT_FALSE(app()->imports.importing);
    }
    std::filesystem::remove(outside);
    EXPECT_EQ(db()->getNoOfMapsFromFromDB(), maps);
    messages.clear();
    Gateway().parseCSVFile("map.csv");
    advance(kImportSettle);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(db()->getNoOfMapsFromFromDB(), maps + 1);
    EXPECT_EQ(app()->screens.editor->rootNode->title, "From file");
}

TEST_F(CsvImportTest, AMapImportedAsAStarTreeOpensInTheViewAndIsStoredAsOne) {
    openMap(1);
    app()->session.mapType = 1;  // as the platform sets it for a map that comes as a Star Tree
    HelloWorld* editor = import(std::string(kHeader) + "1,Radial,,,0,640,360\n1.1,Ray,,,2,800,400\n", 1.6f);
    const int mapId = app()->session.currentMapId;
    EXPECT_EQ(settings()->getIntegerForKey(AppManager::keyWithId("MAP_TYPE_%d", mapId), 99), 1);
    EXPECT_EQ(db()->getNoOfNodesInMap(mapId), 1);
    EXPECT_TRUE(app()->session.treeShown);
    EXPECT_TRUE(editor->treeViewShown);
    EXPECT_FALSE(editor->nodesLayer->isVisible());  // the view covers the editor
    ASSERT_NE(app()->screens.starTree, nullptr);
    EXPECT_EQ(app()->screens.starTree->nodes.size(), 2u);
    EXPECT_FALSE(editor->busyShown);
    // The back key leaves the view for the home screen (there is no editor map beneath it).
    eng::Director::getInstance()->getEventDispatcher()->dispatchKey(eng::KeyCode::BACK, false);
    advance(0.5f);
    EXPECT_TRUE(app()->onHomeScreen);
}

TEST_F(CsvImportTest, AHeaderAndARootMakeAMapOfItsRootAlone) {
    HelloWorld* editor = import(std::string(kHeader) + "1,Alone,Its note,,4,640,360\n");
    ASSERT_EQ(editor->allNodes.size(), 1u);
    EXPECT_EQ(editor->rootNode->title, "Alone");
    EXPECT_EQ(editor->rootNode->note, "Its note");
    EXPECT_EQ(db()->getNoOfNodesInMap(app()->session.currentMapId), 0);
    EXPECT_TRUE(editor->appActive);
}

TEST_F(CsvImportTest, RecordsFedByThePlatformNeedARootWithAPlace) {
    openMap(1);
    const int maps = db()->getNoOfMapsFromFromDB();
    app()->addAndShowImportedMap();  // nothing fed: nothing happens
    app()->feedImportedDataToArray("1,Fed,,,0,0,0");
    app()->addAndShowImportedMap();
    advance(0.5f);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(app()->imports.importedRecords.empty());
    app()->feedImportedDataToArray("1,Fed,,,0,640,360");
    app()->feedImportedDataToArray("1.1,Child,,,3,700,400");
    app()->addAndShowImportedMap();
    advance(kImportSettle);
    EXPECT_EQ(db()->getNoOfMapsFromFromDB(), maps + 1);
    EXPECT_EQ(app()->screens.editor->allNodes.size(), 2u);
}

TEST_F(CsvImportTest, OfferedMapNamesNeedTheMenuBarAndAreForgottenAfterAPick) {
    app()->feedImportedMapName("Cloud map");
    app()->showImportedMapNamesFromDropBox();  // no editor, no menu bar: nothing happens
    HelloWorld* editor = openMap(1);
    app()->feedImportedMapName("Second");
    app()->showImportedMapNamesFromDropBox();
    ASSERT_NE(editor->hud->importedNamesMenu, nullptr);
    EXPECT_EQ(editor->hud->importedNamesMenu->getChildrenCount(), 2u);
    eng::Node* first = editor->hud->importedNamesMenu->getChildren().front();
    editor->hud->importSelectedMapFromDropBox(first);
    EXPECT_EQ(editor->hud->importedNamesMenu, nullptr);
    EXPECT_TRUE(app()->imports.importedMapNames.empty());
    EXPECT_TRUE(editor->busyShown);
}

}  // namespace
