#include <memory>

#include "map/EditNodeCommand.h"
#include "map/MapDocument.h"
#include "tests/startree/StarTreeFixture.h"

namespace {
class StarTreeModelTest : public StarTreeTest {
protected:
    // Rows stored out of tree order: A, B, then A's child.
    int addSample() {
        const int map = addMap("Model");
        addNode(map, 1, 0, 1, centre().x + 300, centre().y, "A");
        addNode(map, 2, 0, 1, centre().x - 300, centre().y, "B");
        addNode(map, 3, 1, 2, centre().x + 500, centre().y, "A1");
        return map;
    }
    static std::vector<std::string> titles(const StarTree* tree) {
        std::vector<std::string> out;
        for (const auto& n : tree->nodes) out.push_back(n->title);
        return out;
    }
};
}  // namespace

// From the editor the view shows the map as its model holds it, in tree order, numbered as the
// records of a hierarchy text would be.
TEST_F(StarTreeModelTest, FromTheEditorTheModelIsShown) {
    const int map = addSample();
    HelloWorld* editor = openMap(map);
    EditNodeCommand::Fields fields;
    fields.title = "A, renamed\nin two lines";
    fields.note = "a note";
    ASSERT_TRUE(editor->performEdit(std::make_unique<EditNodeCommand>(1, fields)));
    app()->session.viewKind = StarTree::kModeRadial;
    editor->showStarTreeFromMenu();
    StarTree* tree = app()->screens.starTree;
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(titles(tree), (std::vector<std::string>{"Model", "A, renamed\nin two lines", "A1", "B"}));
    StarTreeNode* a = tree->nodes[1].get();
    EXPECT_EQ(a->note, "a note");
    EXPECT_EQ(a->colorId, 5);
    const StarTreeNode* a1 = named(tree, "A1");
    EXPECT_EQ(a1->nodeId, 2);
    EXPECT_EQ(a1->parentId, 1);
    EXPECT_EQ(a1->level, 2);
    EXPECT_EQ(a1->parent, a);
    // Hierarchy ids as the model numbers its children; unknown or malformed ones give the root.
    for (const auto& [id, nodeId] : std::vector<std::pair<std::string, int>>{{"1", 0},
                                                                             {"1.1", 1},
                                                                             {"1.1.1", 2},
                                                                             {"1.2", 3},
                                                                             {"1.3", 0},
                                                                             {"1.1.2", 0},
                                                                             {"1..1", 0},
                                                                             {"2.1", 0},
                                                                             {"1.x", 0},
                                                                             {"1.1.", 0},
                                                                             {"1.01", 1},
                                                                             {"1.99999999999999", 0}})
        EXPECT_EQ(tree->getParentIDWithHirarchyStr(id), nodeId) << id;
    EXPECT_EQ(tree->rootNode->title, "Model");
    EXPECT_TRUE(a->hasToggleMarks);
}

// After an import the editor's model is closed until the next edit; the view reads it again.
TEST_F(StarTreeModelTest, AClosedModelIsReadAgain) {
    const int map = addSample();
    HelloWorld* editor = openMap(map);
    editor->closeDocument();
    addNode(map, 4, 2, 2, centre().x - 500, centre().y, "B1");
    StarTree* tree = nullptr;
    app()->session.viewKind = StarTree::kModeRadial;
    editor->showStarTreeFromMenu();
    tree = app()->screens.starTree;
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(titles(tree), (std::vector<std::string>{"Model", "A", "A1", "B", "B1"}));
    EXPECT_TRUE(editor->document().isOpen());
    EXPECT_EQ(editor->document().model().mapId(), map);
}

// A map opened straight as a Star Tree keeps the rows' order and ids; a row claiming the root's
// id is left out, as the model leaves it out everywhere.
TEST_F(StarTreeModelTest, StoredMapKeepsRowOrderAndIds) {
    const int map = addSample();
    addNode(map, 0, 0, 1, centre().x, centre().y + 200, "Claims the root");
    HelloWorld* editor = openMap(map);
    app()->session.mapType = 0;
    app()->session.viewKind = 0;
    ASSERT_TRUE(editor->openStoredStarTreeView());
    StarTree* tree = app()->screens.starTree;
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(titles(tree), (std::vector<std::string>{"Model", "A", "B", "A1"}));
    EXPECT_EQ(named(tree, "A1")->nodeId, 3);
    EXPECT_EQ(named(tree, "A1")->parentId, 1);
    // Outside the radial mode directions come from the stored positions.
    EXPECT_NEAR(degrees(named(tree, "B")->angle), 180, 1e-3);
}
