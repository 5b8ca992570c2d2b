/*
 * Steps the shared Director frame by frame, so that time passes only as a test asks, and follows
 * the app from its start into the editor. After a batch of frames a test casts the first child of
 * the running scene to the layer it expects; null means that another screen, or none, is up. One
 * test covers the opening screen, the home screen and a trip to the background, the other goes
 * from the home screen into the editor for a stored map and for a new one.
 */
#include <string>

#include "AppTestSupport.h"
#include "app/AppEntry.h"
#include "app/Loading.h"
#include "app/Splash.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Scene.h"

namespace {

class LaunchTest : public apptest::AppFixture {
protected:
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(dt, nullptr);
    }
    template <class T>
    T* topLayer() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }
};

TEST_F(LaunchTest, OpeningScreenGivesWayToTheHomeScreenOnceAfterItsTime) {
    auto delegate = createLaunchDelegate();
    ASSERT_TRUE(delegate->applicationDidFinishLaunching());
    auto* director = eng::Director::getInstance();
    EXPECT_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director->getView()->getFrameSize(), eng::Size(1280, 720)) << "the host's view is kept";

    frames(1);
    ASSERT_NE(topLayer<Loading>(), nullptr);
    frames(80);  // 1.35 s
    EXPECT_NE(topLayer<Loading>(), nullptr);
    frames(20);  // 1.68 s
    Splash* home = topLayer<Splash>();
    ASSERT_NE(home, nullptr);
    // Another 3.3 s: a timer that fired again would put a different Splash here, and the pointer
    // comparison would fail.
    frames(200);
    EXPECT_EQ(topLayer<Splash>(), home) << "replaced only once";
    EXPECT_EQ(app()->screens.homeScreen, home);

    delegate->applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    delegate->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(topLayer<Splash>(), home) << "the scene stays as it was";
}

TEST_F(LaunchTest, HomeScreenOpensMapsAndNewMapsInTheEditor) {
    // Without a login the home screen opens with its introduction panel and takes no input.
    app()->userLoggedInToIWCloud();
    eng::Director::getInstance()->runWithScene(Splash::createScene());
    frames(2);
    Splash* home = topLayer<Splash>();
    ASSERT_NE(home, nullptr);
    home->loadMapWithID(1);
    frames(30);  // the editor plots the map in its second start-up stage
    HelloWorld* editor = topLayer<HelloWorld>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(app()->session.plotTarget, 1);
    EXPECT_EQ(app()->session.currentMapId, 1);
    EXPECT_FALSE(app()->onHomeScreen);
    // The store handed over the map row as the root and every node row under its parent.
    ASSERT_EQ(editor->allNodes.size(), 26u);
    EXPECT_EQ(editor->allNodes[0]->title, "Ideaweave");
    // Index 0 is the root, so the parent checks start at 1.
    for (size_t i = 1; i < editor->allNodes.size(); ++i) {
        const SprtNode* n = editor->allNodes[i].get();
        ASSERT_NE(n->parent, nullptr);
        EXPECT_EQ(n->parent->nodeId, n->parentId) << n->title;
        EXPECT_EQ(n->linkedIdsString, "") << "NULL reads as empty";
    }
    EXPECT_EQ(store()->getNoOfNodesInMap(1), 25) << "plotting stored nothing again";

    eng::Director::getInstance()->replaceScene(Splash::createScene());
    frames(2);
    home = topLayer<Splash>();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(app()->onHomeScreen);
    home->newMapButtonClicked(nullptr);
    EXPECT_TRUE(app()->session.newMapFlag);
    frames(2);
    EXPECT_NE(topLayer<HelloWorld>(), nullptr);
}

}  // namespace
