// A Star Tree built from a hierarchy text without an editor (layout, fisheye, themes), or laid
// over an editor that opened a stored map (touches, panel, search, leaving).
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "editor/HelloWorld.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "startree/StarTree.h"
#include "startree/StarTreeNode.h"
#include "tests/editor/TouchFixture.h"

class StarTreeTest : public TouchTest {
public:
    // A record line of a hierarchy text: id, title, colour, note and link.
    struct Rec {
        Rec(std::string id_, std::string title_, int color_ = 1, std::string note_ = "",
            std::string link_ = "", float x_ = 0, float y_ = 0)
            : id(std::move(id_)),
              title(std::move(title_)),
              color(color_),
              note(std::move(note_)),
              link(std::move(link_)),
              x(x_),
              y(y_) {}
        std::string id, title;
        int color;
        std::string note, link;
        float x, y;
    };

protected:
    static std::string text(const std::vector<Rec>& recs) {
        std::string t = "ID,Items,Notes,Link,Color,PosX,PosY\n";
        for (const Rec& r : recs) {
            t += r.id + "," + r.title + "," + r.note + "," + r.link + "," + std::to_string(r.color) + "," +
                 std::to_string(r.x) + "," + std::to_string(r.y) + "\n";
        }
        return t;
    }
    // The root and n children named "c1" ... "cn".
    static std::vector<Rec> rootWith(int n) {
        std::vector<Rec> recs{{"1", "Root"}};
        for (int i = 1; i <= n; ++i) recs.push_back({"1." + std::to_string(i), numbered("c", i)});
        return recs;
    }

    // A view without an editor, in a running scene, laid out from the text in the given mode.
    StarTree* treeFromText(const std::string& t, int mode = StarTree::kModeRadial) {
        app()->session.viewKind = mode;
        auto scene = eng::Scene::create();
        auto tree = StarTree::create(nullptr);
        scene->addChild(tree);
        eng::Director::getInstance()->runWithScene(scene);
        tree->plotNodesFromCSVData(t);
        return tree.get();
    }

    // The editor's Star Tree button on an opened map.
    StarTree* openTree(int mapId) {
        HelloWorld* editor = openMap(mapId);
        app()->session.viewKind = StarTree::kModeRadial;
        editor->showStarTreeFromMenu();
        advance(kFrame);
        return app()->screens.starTree;
    }

    static StarTreeNode* named(StarTree* tree, const std::string& title) {
        for (const auto& n : tree->nodes) {
            if (n->title == title) return n.get();
        }
        return nullptr;
    }
    // Direction in degrees within [0, 360).
    static float degrees(float radians) {
        float d = radians * 180 / static_cast<float>(M_PI);
        while (d < 0) d += 360;
        while (d >= 360) d -= 360;
        return d;
    }
    static eng::Vec2 at(const StarTreeNode* n) { return n->getPosition(); }
};
