// Hostile imports: refused with the limit they break before anything is stored; an import
// within the limits is added a batch a frame, with its progress in the busy indicator.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/MessageBox.h"
#include "hierarchy/HierarchyImportLimits.h"
#include "hierarchy/HierarchyRecord.h"
#include "platform/Gateway.h"
#include "tests/editor/EditorFixture.h"
#include "ui/WaitingPopup.h"

namespace {

namespace limits = hierarchy_import_limits;
constexpr const char* kHeader = "ID,Items,Notes,Link,Color,PosX,PosY\n1,Root,,,0,640,360\n";

class ImportLimitsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        eng::MessageBox::setHandler([this](const std::string& text, const std::string& title) {
            messages.push_back(title + ": " + text);
        });
        openMap(1);
    }
    void TearDown() override {
        eng::MessageBox::setHandler(nullptr);
        EditorTest::TearDown();
    }
    // The root's children 1.1 to 1.n.
    static std::string flat(size_t n) {
        std::string text = kHeader;
        for (size_t i = 1; i <= n; ++i) text += "1." + std::to_string(i) + ",n,,,1,700,400\n";
        return text;
    }
    std::vector<std::string> messages;
};

TEST_F(ImportLimitsTest, ATextBreakingALimitIsRefusedWithThatLimitAndStoresNothing) {
    const limits::Limits at;
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"too many records", flat(at.records),
         "The file holds 100001 records; at most 100000 can be imported as one map."},
        {"many more records, read only to the first past the limit", flat(at.records + 4999),
         "The file holds 105000 records; at most 100000 can be imported as one map."},
        {"a huge note", std::string(kHeader) + "1.1,t," + std::string(at.fieldBytes + 1, 'n') + ",,1,1,1\n",
         "Record 2 has a field larger than 1 MB, which cannot be imported."},
        {"a huge title", std::string(kHeader) + "1.1," + std::string(at.titleBytes + 1, 't') + ",,,1,1,1\n",
         "Record 2 has a title larger than 64 KB, which cannot be imported."},
    };
    const int maps = db()->getNoOfMapsFromFromDB();
    const int nodes = db()->getTotalNodeNo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        Gateway().parseCSVStringAndPlotMap(c.text);
        advance(0.5f);
        EXPECT_EQ(messages, (std::vector<std::string>{std::string(limits::kTitle) + ": " + c.message}));
        EXPECT_FALSE(app()->imports.importing);
        EXPECT_TRUE(app()->imports.importedRecords.empty());
        EXPECT_EQ(db()->getNoOfMapsFromFromDB(), maps);
        EXPECT_EQ(db()->getTotalNodeNo(), nodes);
    }
    // The records handed over one by one (the cloud's path) are held to the same limits.
    messages.clear();
    for (const std::string line : {"1,Root,,,0,640,360", "1.1,t,,,1,1,1"})
        app()->feedImportedDataToArray(line);
    app()->feedImportedDataToArray("1.2," + std::string(limits::Limits{}.titleBytes + 1, 't') + ",,,1,1,1");
    app()->addAndShowImportedMap();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(app()->imports.importing);
    EXPECT_EQ(db()->getNoOfMapsFromFromDB(), maps);
}

// The depth is the one the import builds: a record under the first earlier record with its
// parent's id, else under the root.
TEST(ImportDepthLimitTest, TheDepthIsTheOneTheImportBuilds) {
    const auto records = [](std::vector<const char*> ids) {
        std::vector<HierarchyRecord> out;
        for (const char* id : ids) out.push_back(HierarchyRecord{id, "t", "", "", 1, 1, 1});
        return out;
    };
    const limits::Limits depth3{100, 1000, 1000, 3};
    EXPECT_EQ(limits::firstBrokenLimit(records({"1", "1.1", "1.1.1", "1.1.1.1"}), depth3), std::nullopt);
    EXPECT_EQ(limits::firstBrokenLimit(records({"1", "1.1", "1.1.1", "1.1.1.1", "1.1.1.1.1"}), depth3),
              "The map in the file would be more than 3 levels deep, which cannot be imported.");
    // Parents not found put a record under the root, however long its id.
    EXPECT_EQ(limits::firstBrokenLimit(records({"1", "1.1.1.1.1.1", "9.9.9.9.9", "1.1"}), depth3),
              std::nullopt);
    // Records sorted differently still find their parents, and count as deep as they build.
    EXPECT_EQ(limits::firstBrokenLimit(records({"1", "1.1", "1.1.1", "1.2", "1.1.1.1", "1.1.1.1.1"}), depth3),
              "The map in the file would be more than 3 levels deep, which cannot be imported.");
    const limits::Limits small{2, 4, 2, 10};
    EXPECT_EQ(limits::firstBrokenLimit(records({"1", "1.1", "1.2"}), small),
              "The file holds 3 records; at most 2 can be imported as one map.");
    EXPECT_EQ(limits::firstBrokenLimit(records({"1", "1.1.1"}), small),
              "Record 2 has a field larger than 4 bytes, which cannot be imported.");
}

// The busy indicator's lines: its word, then (while an import runs) how far it is.
std::vector<std::string> indicatorLines(const WaitingPopup& busy) {
    std::vector<std::string> lines;
    if (!busy.box) return lines;
    for (const eng::Node* child : busy.box->getChildren()) {
        if (const auto* label = dynamic_cast<const eng::Label*>(child)) lines.push_back(label->getString());
    }
    return lines;
}

TEST_F(ImportLimitsTest, ALargeImportIsAddedABatchAFrameWithItsProgressShown) {
    const int maps = db()->getNoOfMapsFromFromDB();
    const size_t records = 10001;
    Gateway().parseCSVStringAndPlotMap(flat(records - 1));
    std::vector<std::string> progress;
    float widest = 0, boxWidth = 0;
    for (int frame = 0; frame < 600 && (app()->imports.importing || !app()->screens.editor ||
                                        app()->screens.editor->importing);
         ++frame) {
        advance(kFrame);
        HelloWorld* e = app()->screens.editor;
        if (!e || !e->waitingPopup || !e->waitingPopup->box) continue;
        // The canvas is shown once the map is whole.
        if (e->importing && e->nodesLayer) {
            EXPECT_FALSE(e->nodesLayer->isVisible());
        }
        const std::vector<std::string> lines = indicatorLines(*e->waitingPopup);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "Processing...");
        if (lines.size() < 2) continue;
        EXPECT_EQ(lines.size(), 2u);
        if (progress.empty() || progress.back() != lines[1]) progress.push_back(lines[1]);
        for (const eng::Node* child : e->waitingPopup->box->getChildren())
            widest = std::max(widest, child->getBoundingBox().size.width);
        boxWidth = e->waitingPopup->box->getContentSize().width;
    }
    advance(0.5f);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(db()->getNoOfMapsFromFromDB(), maps + 1);
    EXPECT_EQ(db()->getNoOfNodesInMap(maps + 1), static_cast<int>(records) - 1);
    // How far it was, from the root on, shown a batch at a time while the records went in, and
    // always inside the box.
    ASSERT_GE(progress.size(), 4u);
    EXPECT_EQ(progress.front(), "1 of 10,001");
    EXPECT_NE(std::find(progress.begin(), progress.end(), "2,001 of 10,001"), progress.end());
    EXPECT_NE(std::find(progress.begin(), progress.end(), "8,001 of 10,001"), progress.end());
    EXPECT_LE(widest, boxWidth);
    // Once it is done the indicator is gone and the map is shown.
    EXPECT_FALSE(app()->screens.editor->busyShown);
    EXPECT_TRUE(app()->screens.editor->nodesLayer->isVisible());
}

}  // namespace
