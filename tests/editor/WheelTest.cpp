#include <map>

#include "engine/EventDispatcher.h"
#include "tests/editor/EditorFixture.h"

namespace {

class WheelTest : public EditorTest {
protected:
    static std::map<int, eng::Vec2> places(HelloWorld* editor) {
        std::map<int, eng::Vec2> out;
        for (const auto& n : editor->allNodes) out[n->nodeId] = onScreen(n.get());
        return out;
    }
    static eng::EventDispatcher* dispatcher() { return eng::Director::getInstance()->getEventDispatcher(); }
};

TEST_F(WheelTest, TheWheelPansTheWholeMapAndStoresNothing) {
    HelloWorld* editor = openMap(1, 2.0f);
    const auto before = places(editor);
    const float storedX = editor->allNodes[3]->storedX;
    dispatcher()->queueScroll({30, -45});
    advance(kFrame);
    for (const auto& n : editor->allNodes) {
        SCOPED_TRACE(n->title);
        EXPECT_NEAR(onScreen(n.get()).x, before.at(n->nodeId).x + 30, 0.01);
        EXPECT_NEAR(onScreen(n.get()).y, before.at(n->nodeId).y - 45, 0.01);
    }
    EXPECT_EQ(editor->allNodes[3]->storedX, storedX);  // the layout is the same, only the view moved
}

TEST_F(WheelTest, TheWheelDoesNothingWhileTheEditorIsBusyOrGone) {
    HelloWorld* editor = openMap(1, 2.0f);
    const auto before = places(editor);
    editor->deActivateApp();  // a popup or the export sheet is up
    dispatcher()->queueScroll({30, 30});
    advance(kFrame);
    EXPECT_EQ(places(editor), before);
    editor->activateApp();
    editor->removeTouch_Event();  // the Star Tree takes over the window
    dispatcher()->queueScroll({30, 30});
    advance(kFrame);
    EXPECT_EQ(places(editor), before);
    editor->addTouch_Event();
    editor->onExit_();
    dispatcher()->queueScroll({30, 30});
    advance(kFrame);  // nothing is called on the editor that left
}

}  // namespace
