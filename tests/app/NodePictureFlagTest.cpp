// The store says per node row whether the node has a picture; that must never reach a node
// built later, whatever way the row loop ended.
#include <string>

#include "AppTestSupport.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Scene.h"

using apptest::exec;

namespace {

constexpr int kMap = 2;
constexpr float kFrame = 1.0f / 60;

class NodePictureFlagTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        app()->checkToCreateDB();
    }

    static void advance(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
            eng::Director::getInstance()->mainLoop(kFrame, nullptr);
    }

    HelloWorld* openMap(int mapId) {
        app()->session.currentMapId = mapId;
        app()->session.plotTarget = 1;
        auto* director = eng::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(HelloWorld::createScene());
        } else {
            director->runWithScene(HelloWorld::createScene());
        }
        advance(1.0f);
        return app()->screens.editor;
    }
};

TEST_F(NodePictureFlagTest, RowLoopThatEndsEarlyLeavesNoPictureForTheNextNewNode) {
    enum class Ending { StarTreeTarget, NoEditor };
    struct Case {
        const char* name;
        Ending ending;
    };
    const Case cases[] = {
        {"rows meant for the Star Tree", Ending::StarTreeTarget},
        {"no editor to plot into", Ending::NoEditor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store()->deleteWholeMap(kMap);
        store()->insertMapToDB(kMap, "pictures", "", "", "pictures", "c", "d", 0, -1, 0, "");
        store()->insertNodeToDB(1, kMap, 0, 1, false, 10, 10, "with picture", "", "", 3, 0);
        exec(dbPath(), "UPDATE table_node SET node_image=x'89504e47' WHERE root_id=2");

        HelloWorld* editor = openMap(kMap);
        ASSERT_NE(editor, nullptr);
        SprtNode* withPicture = editor->getNodeWithID(1);
        ASSERT_NE(withPicture, nullptr);
        // A stored node with a picture asks the platform for it.
        EXPECT_EQ(editor->pictureTargetNode, withPicture);

        if (c.ending == Ending::StarTreeTarget) {
            app()->session.plotTarget = 0;
            store()->getNodesFromDB(kMap);
            app()->session.plotTarget = 1;
        } else {
            app()->screens.editor = nullptr;
            store()->getNodesFromDB(kMap);
            app()->screens.editor = editor;
        }

        // A new child, as the editor builds it after the title was typed: it has no picture.
        editor->pictureTargetNode = nullptr;
        editor->plotNode(30, 30, false, 10, 1, editor->rootNode, false, true, "new child", "", "", 3, 0, "");
        ASSERT_NE(editor->getNodeWithID(10), nullptr);
        EXPECT_EQ(editor->pictureTargetNode, nullptr);
    }
}

}  // namespace
