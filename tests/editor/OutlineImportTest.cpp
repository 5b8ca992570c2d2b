#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/SprtNode.h"
#include "engine/MessageBox.h"
#include "hierarchy/MindMapXml.h"
#include "hierarchy/OpmlFormat.h"
#include "map/MapDocument.h"
#include "platform/Gateway.h"
#include "tests/editor/EditorFixture.h"

namespace {

constexpr float kImportSettle = 1.0f;

bool haveProgram(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A map exported as OPML or mind-map XML and imported again: the same tree, texts, colours,
// icons, folds, cross-links and (where the format has them) places.
class OutlineImportTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        eng::MessageBox::setHandler([this](const std::string& text, const std::string& title) {
            messages.push_back(title + ": " + text);
        });
    }
    void TearDown() override {
        eng::MessageBox::setHandler(nullptr);
        EditorTest::TearDown();
    }

    struct Shape {
        std::string parent, note, link;
        int color, icon;
        bool folded;
        float dx, dy;  // from the root
        std::set<std::string> linkedTo;
        bool operator==(const Shape&) const = default;
    };
    static std::map<std::string, Shape> shapeOf(HelloWorld* editor) {
        std::map<std::string, Shape> out;
        const SprtNode* root = editor->rootNode;
        for (const auto& n : editor->allNodes) {
            std::set<std::string> linked;
            for (const SprtNode* o : n->linkedNodes) linked.insert(o->title);
            out[n->title] = {n->isRoot ? std::string() : n->parent->title,
                             n->note,
                             n->link,
                             n->isRoot ? 0 : n->colorId,
                             n->iconId,
                             n->isCollapsed,
                             n->storedX - root->storedX,
                             n->storedY - root->storedY,
                             linked};
        }
        return out;
    }

    std::vector<std::string> messages;
};

TEST_F(OutlineImportTest, SampleMapRoundTripsThroughBothFormats) {
    struct Case {
        const char* name;
        const char* file;
        std::string (*write)(const MapOutline&);
    };
    const Case cases[] = {{"OPML", "map.opml", &opml_format::write},
                          {"mind map", "map.mm", &mind_map_xml::write}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelloWorld* source = openMap(1);
        ASSERT_NE(source, nullptr);
        ASSERT_GT(source->allNodes.size(), 5u);
        // Colours the formats carry, an icon, a fold, a cross-link and a note of two lines.
        SprtNode* a = source->allNodes[1].get();
        SprtNode* b = source->allNodes[2].get();
        for (size_t i = 1; i < source->allNodes.size(); ++i) {
            source->allNodes[i]->colorId = 1 + static_cast<int>(i % 12);
            source->storeNodeColor(source->allNodes[i].get());
        }
        a->iconSelected(8);
        source->storeNodeIcon(a);
        source->rootNode->iconSelected(3);
        source->storeNodeIcon(source->rootNode);
        a->note = "First line\nsecond, with <tags> & \"quotes\"";
        source->storeNodeText(a);
        a->addLinkingNode(b);
        b->collapseNodes(nullptr);
        const auto before = shapeOf(source);
        const std::string linkingTitle = a->title;

        const std::string text = c.write(source->mapOutline());
        const std::string path = dir_ + "/" + c.file;
        std::ofstream(path, std::ios::binary) << text;
        if (haveProgram("xmllint")) {
            EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0) << text;
        }

        messages.clear();
        Gateway().importCSVFileAt(path);
        advance(kImportSettle);
        HelloWorld* editor = app()->screens.editor;
        ASSERT_NE(editor, source);
        EXPECT_TRUE(messages.empty()) << messages.front();
        const auto after = shapeOf(editor);
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [title, was] : before) {
            SCOPED_TRACE(title);
            ASSERT_TRUE(after.count(title));
            const Shape& now = after.at(title);
            EXPECT_EQ(now.parent, was.parent);
            EXPECT_EQ(now.note, was.note);
            EXPECT_EQ(now.link, was.link);
            EXPECT_EQ(now.color, was.color);
            EXPECT_EQ(now.icon, was.icon);
            EXPECT_EQ(now.folded, was.folded);
            EXPECT_EQ(now.linkedTo, was.linkedTo);
            // Places to the whole point (mind-map XML has whole gaps); the window is the same.
            EXPECT_NEAR(now.dx, was.dx, 1.0);
            EXPECT_NEAR(now.dy, was.dy, 1.0);
        }
        // Stored in the import's transaction: the new map has every node, and the cross-link.
        EXPECT_EQ(db()->getNoOfNodesInMap(app()->session.currentMapId), db()->getNoOfNodesInMap(1));
        bool linkStored = false;
        for (const NodeRow& row : db()->readNodesOfMap(app()->session.currentMapId))
            linkStored = linkStored || (row.name == linkingTitle && !row.linkedStr.empty());
        EXPECT_TRUE(linkStored);
    }
}

// Folds of an imported outline are the map's own: an export and an undo keep them, and the
// map's history starts after the import.
TEST_F(OutlineImportTest, ImportedFoldsReachTheMapModel) {
    ASSERT_NE(openMap(1), nullptr);
    MapOutline outline;
    outline.name = "Folds";
    // Root, A (folded), A1 (folded inside A), A11, B.
    const struct {
        int parent;
        const char* title;
        bool folded;
    } nodes[] = {{-1, "Folds", false}, {0, "A", true}, {1, "A1", true}, {2, "A11", false}, {0, "B", false}};
    for (const auto& n : nodes) {
        OutlineNode o;
        o.parent = n.parent;
        o.title = n.title;
        o.folded = n.folded;
        outline.nodes.push_back(o);
    }
    const std::string path = dir_ + "/folds.opml";
    std::ofstream(path, std::ios::binary) << opml_format::write(outline);
    Gateway().importCSVFileAt(path);
    advance(kImportSettle);
    HelloWorld* editor = app()->screens.editor;
    ASSERT_NE(editor, nullptr);
    const auto folds = [](const MapOutline& o) {
        std::vector<std::string> out;
        for (const OutlineNode& n : o.nodes) {
            if (n.folded) out.push_back(n.title);
        }
        return out;
    };
    const std::vector<std::string> folded{"A", "A1"};
    EXPECT_EQ(folds(editor->mapOutline()), folded);
    EXPECT_FALSE(editor->document().history().canUndo());

    // An edit of the folded node undone: the node stays folded, on the canvas and in the model.
    SprtNode* a = byTitle(editor, "A");
    ASSERT_NE(a, nullptr);
    a->colorId = 7;
    editor->storeNodeColor(a);
    ASSERT_TRUE(editor->undoEdit());
    EXPECT_TRUE(a->isCollapsed);
    EXPECT_FALSE(byTitle(editor, "A1")->isShown);
    EXPECT_EQ(folds(editor->mapOutline()), folded);
    EXPECT_FALSE(editor->document().history().canUndo());
    // Unfolding it is an edit that can be undone.
    a->expandNodes(nullptr);
    EXPECT_TRUE(byTitle(editor, "A1")->isShown);
    ASSERT_TRUE(editor->undoEdit());
    EXPECT_TRUE(a->isCollapsed);
    EXPECT_FALSE(byTitle(editor, "A1")->isShown);
}

}  // namespace
