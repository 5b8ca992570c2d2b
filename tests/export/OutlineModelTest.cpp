// The outline exports read from the map's model: every node in pre-order, as the nodes show it.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/SprtNode.h"
#include "hierarchy/OpmlFormat.h"
#include "store/DatabaseTransaction.h"
#include "tests/editor/EditorFixture.h"

namespace {

// Where two texts part, with a little of both around it.
std::string firstDifference(const std::string& a, const std::string& b) {
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const size_t i = static_cast<size_t>(at.first - a.begin());
    const size_t from = i > 80 ? i - 80 : 0;
    return "at byte " + std::to_string(i) + "\n--- before:\n" + a.substr(from, 200) + "\n--- after:\n" +
           b.substr(from, 200);
}

class OutlineModelTest : public EditorTest {
protected:
    // Every node once, in pre-order with siblings in the canvas's order, with what its node shows.
    static void expectOutlineOfCanvas(HelloWorld* editor) {
        const MapOutline outline = editor->mapOutline();
        ASSERT_EQ(outline.nodes.size(), editor->allNodes.size());
        std::unordered_map<std::string, const SprtNode*> byTitle;
        for (const auto& n : editor->allNodes) byTitle.emplace(n->title, n.get());
        std::vector<const SprtNode*> spriteOf;
        std::unordered_map<const SprtNode*, int> indexOf;
        std::vector<int> path;  // from the root to the node before
        std::unordered_map<int, int> lastChildSerial;
        for (size_t i = 0; i < outline.nodes.size(); ++i) {
            const OutlineNode& o = outline.nodes[i];
            const auto found = byTitle.find(o.title);
            ASSERT_NE(found, byTitle.end()) << o.title;
            const SprtNode* s = found->second;
            SCOPED_TRACE(s->nodeId);
            spriteOf.push_back(s);
            indexOf.emplace(s, static_cast<int>(i));
            EXPECT_EQ(o.note, s->note);
            EXPECT_EQ(o.link, s->link);
            EXPECT_EQ(o.color, s->colorId);
            EXPECT_EQ(o.icon, s->iconId);
            EXPECT_EQ(o.folded, s->isCollapsed);
            EXPECT_EQ(o.x, s->storedX);
            EXPECT_EQ(o.y, s->storedY);
            while (!path.empty() && path.back() != o.parent) path.pop_back();
            if (i == 0) {
                EXPECT_TRUE(s->isRoot);
            } else {
                ASSERT_FALSE(path.empty()) << "not below the nodes before it";
                EXPECT_EQ(spriteOf[static_cast<size_t>(o.parent)], s->parent);
                EXPECT_GT(s->plotSerial, lastChildSerial[o.parent]);
                lastChildSerial[o.parent] = s->plotSerial;
            }
            path.push_back(static_cast<int>(i));
        }
        for (size_t i = 0; i < outline.nodes.size(); ++i) {
            std::vector<int> targets;
            for (const SprtNode* other : spriteOf[i]->linkedNodes) targets.push_back(indexOf.at(other));
            EXPECT_EQ(outline.nodes[i].linkTargets, targets) << spriteOf[i]->title;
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

TEST_F(OutlineModelTest, TheOutlineIsTheMapAsItsNodesShowIt) {
    const int map = writeBigMap(2000);
    HelloWorld* editor = openMap(map, 2.0f);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->allNodes.size(), 2000u);
    // Folds, one inside another, and edits made on the canvas.
    int folded = 0;
    for (size_t i = 1; i < editor->allNodes.size(); i += 37) {
        SprtNode* n = editor->allNodes[i].get();
        if (n->childCount > 0 && !n->isCollapsed) {
            n->collapseNodes(nullptr);
            ++folded;
        }
    }
    EXPECT_GT(folded, 10);
    SprtNode* a = editor->allNodes[5].get();
    a->addLinkingNode(editor->allNodes[6].get());
    a->iconSelected(a->iconId + 1);
    editor->storeNodeIcon(a);
    a->colorId = a->colorId + 1;
    editor->storeNodeColor(a);
    expectOutlineOfCanvas(editor);
    // A title stored with the comma code is written as the node shows it.
    EXPECT_EQ(editor->mapOutline().nodes.front().title, "Big , \"map\" <&>");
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
    const std::string model = opml_format::write(editor->mapOutline());
    EXPECT_TRUE(model == before) << firstDifference(before, model);
    // Read again from the store, the map is the same.
    editor = openMap(map, 2.0f);
    const std::string reopened = opml_format::write(editor->mapOutline());
    EXPECT_TRUE(reopened == before) << firstDifference(before, reopened);
}

}  // namespace
