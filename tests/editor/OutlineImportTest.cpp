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
        for (size_t i = 1; i < source->allNodes.size(); ++i)
            source->allNodes[i]->colorId = 1 + static_cast<int>(i % 12);
        a->iconSelected(8);
        source->rootNode->iconSelected(3);
        a->note = "First line\nsecond, with <tags> & \"quotes\"";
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

}  // namespace
