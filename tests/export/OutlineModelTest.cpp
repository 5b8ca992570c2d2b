// The outline exports read from the model: byte for byte what the node sprites gave.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/SprtNode.h"
#include "hierarchy/MindMapXml.h"
#include "hierarchy/OpmlFormat.h"
#include "store/DatabaseTransaction.h"
#include "tests/editor/EditorFixture.h"

namespace {

// The walk over the sprites the exports used before.
MapOutline spriteOutline(const HelloWorld& editor) {
    MapOutline outline;
    outline.name = AppManager::sharedAppManager()->session.homeMapName;
    SprtNode* rootNode = editor.rootNode;
    if (!rootNode) return outline;
    std::unordered_map<int, std::vector<SprtNode*>> childrenOf;
    for (const auto& n : editor.allNodes) {
        if (n.get() != rootNode && !n->isRoot) childrenOf[n->parentId].push_back(n.get());
    }
    std::unordered_map<const SprtNode*, int> indexOf;
    std::vector<const SprtNode*> order;
    struct Pending {
        SprtNode* node;
        int parent;
    };
    std::vector<Pending> stack{{rootNode, -1}};
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        if (indexOf.count(at.node)) continue;
        const int index = static_cast<int>(outline.nodes.size());
        indexOf.emplace(at.node, index);
        order.push_back(at.node);
        OutlineNode o;
        o.parent = at.parent;
        o.title = at.node->title;
        o.note = at.node->note;
        o.link = at.node->link;
        o.color = at.node->colorId;
        o.icon = at.node->iconId;
        o.folded = at.node->isCollapsed;
        o.hasPosition = true;
        o.x = at.node->storedX;
        o.y = at.node->storedY;
        outline.nodes.push_back(std::move(o));
        const auto kids = childrenOf.find(at.node->nodeId);
        if (kids == childrenOf.end()) continue;
        for (auto it = kids->second.rbegin(); it != kids->second.rend(); ++it) stack.push_back({*it, index});
    }
    for (size_t i = 0; i < order.size(); ++i) {
        for (const SprtNode* other : order[i]->linkedNodes) {
            if (const auto it = indexOf.find(other); it != indexOf.end())
                outline.nodes[i].linkTargets.push_back(it->second);
        }
    }
    return outline;
}

// Where two texts part, with a little of both around it.
std::string firstDifference(const std::string& a, const std::string& b) {
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const size_t i = static_cast<size_t>(at.first - a.begin());
    const size_t from = i > 80 ? i - 80 : 0;
    return "at byte " + std::to_string(i) + "\n--- sprites:\n" + a.substr(from, 200) + "\n--- model:\n" +
           b.substr(from, 200);
}

class OutlineModelTest : public EditorTest {
protected:
    static void expectSameOutline(HelloWorld* editor) {
        const MapOutline sprites = spriteOutline(*editor);
        const MapOutline model = editor->mapOutline();
        ASSERT_EQ(model.nodes.size(), sprites.nodes.size());
        for (auto write : {&opml_format::write, &mind_map_xml::write}) {
            const std::string a = write(sprites), b = write(model);
            EXPECT_TRUE(a == b) << firstDifference(a, b);
        }
    }

    // Titles the formats must escape or that the store holds in its own way.
    static std::string oddTitle(int i) {
        static const char* const kTitles[] = {"comma ~!# code",
                                              "say \"hi\" it's",
                                              "a <tag> & more",
                                              "two\nlines",
                                              "emoji \xF0\x9F\x8C\xB3 tree",
                                              "a, real comma",
                                              "  spaced  ",
                                              "tab\there",
                                              "~!#~!# twice ~!~!##"};
        return std::string(kTitles[static_cast<size_t>(i) % std::size(kTitles)]) + " " + std::to_string(i);
    }

    // nodes nodes under random earlier parents (so siblings are spread over the rows), with notes,
    // links, colours, icons, odd titles and cross-links, some of their texts damaged.
    int writeBigMap(int nodes) {
        const int map = addMap("Big ~!# \"map\" <&>");
        db()->updateText(0, map, "Big ~!# \"map\" <&>", "Root note\nwith <b>", "https://example.com/?a=1&b=2",
                         true);
        db()->updateIcon(0, map, 4, true);
        db()->updateLinkedStr(0, map, "7,7,0,999999");
        DatabaseTransaction transaction(*db());
        unsigned seed = 12345;
        for (int id = 1; id < nodes; ++id) {
            seed = seed * 1103515245u + 12345u;
            const int parent = id < 10 ? 0 : static_cast<int>((seed >> 8) % static_cast<unsigned>(id));
            const std::string note = id % 3 == 0 ? "note, with <b> & \"q\"\nline " + std::to_string(id) : "";
            const std::string link =
                id % 7 == 0 ? "https://example.com/n?i=" + std::to_string(id) + "&x=<y>" : "";
            db()->insertNodeToDB(id, map, parent, 1, false, 640.25f + static_cast<float>(id % 97) * 251.5f,
                                 360.5f + static_cast<float>(id / 97) * 110.125f, oddTitle(id), note, link,
                                 id % 13, id % 5 == 0 ? 1 + id % 26 : 0);
            if (id % 11 == 0) {
                const int a = (id * 37) % nodes, b = (id * 53) % nodes;
                // A repeat, its own id and an unknown id among them, as damaged texts have them.
                db()->updateLinkedStr(id, map,
                                      std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(a) +
                                          "," + std::to_string(id) + ",999999");
            }
        }
        EXPECT_TRUE(transaction.commit());
        return map;
    }
};

TEST_F(OutlineModelTest, TheSampleMapWithEditsGivesTheSameOutline) {
    HelloWorld* editor = openMap(1);
    ASSERT_NE(editor, nullptr);
    expectSameOutline(editor);
    // Edits made on the canvas: a fold, a cross-link, an icon, a colour.
    SprtNode* a = editor->allNodes[1].get();
    SprtNode* b = editor->allNodes[3].get();
    a->addLinkingNode(b);
    a->iconSelected(6);
    editor->storeNodeIcon(a);
    b->colorId = 9;
    editor->storeNodeColor(b);
    editor->allNodes[2]->collapseNodes(nullptr);
    expectSameOutline(editor);
}

TEST_F(OutlineModelTest, ABigMapWithFoldsAndLinksGivesTheSameOutline) {
    const int map = writeBigMap(10000);
    HelloWorld* editor = openMap(map, 2.0f);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->allNodes.size(), 10000u);
    // Folds, one inside another, made on the canvas.
    int folded = 0;
    for (size_t i = 1; i < editor->allNodes.size(); i += 97) {
        SprtNode* n = editor->allNodes[i].get();
        if (n->childCount > 0 && !n->isCollapsed) {
            n->collapseNodes(nullptr);
            ++folded;
        }
    }
    EXPECT_GT(folded, 20);
    expectSameOutline(editor);
    size_t folds = 0, links = 0;
    for (const OutlineNode& n : editor->mapOutline().nodes) {
        folds += n.folded;
        links += n.linkTargets.size();
    }
    EXPECT_EQ(folds, static_cast<size_t>(folded));
    EXPECT_GT(links, 1500u);
}

TEST_F(OutlineModelTest, AfterAnUndoneDeleteTheBranchIsWhereItWas) {
    const int map = writeBigMap(300);
    HelloWorld* editor = openMap(map, 2.0f);
    ASSERT_NE(editor, nullptr);
    SprtNode* victim = nullptr;
    for (const auto& n : editor->allNodes) {
        if (!n->isRoot && n->childCount > 1 && n->parent->childCount > 2) victim = n.get();
    }
    ASSERT_NE(victim, nullptr);
    const std::string before = opml_format::write(editor->mapOutline());
    editor->deleteNode(victim);
    ASSERT_NE(opml_format::write(editor->mapOutline()), before);
    ASSERT_TRUE(editor->undoEdit());
    advance(1.0f);
    const std::string sprites = opml_format::write(spriteOutline(*editor));
    const std::string model = opml_format::write(editor->mapOutline());
    EXPECT_TRUE(model == before) << firstDifference(before, model);
    EXPECT_TRUE(sprites == before) << firstDifference(before, sprites);
    // Read again from the store, the map is the same.
    editor = openMap(map, 2.0f);
    const std::string reopened = opml_format::write(editor->mapOutline());
    EXPECT_TRUE(reopened == before) << firstDifference(before, reopened);
}

}  // namespace
