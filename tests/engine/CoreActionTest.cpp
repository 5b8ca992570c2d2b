// Actions stepped by virtual time: exact end values, leftover time in sequences, calls in order,
// repeats, and stopping or removing the node from inside a call.
#include <string>
#include <vector>

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/MoveTo.h"
#include "engine/Node.h"
#include "engine/OrbitFlip.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "tests/engine/CoreTestSupport.h"

using namespace eng;

namespace {

class CoreActionTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        node = scene->addChild(Node::create());
    }
    Node* node = nullptr;
};

TEST_F(CoreActionTest, MoveToStartsFromWhereTheNodeIsAndLandsExactlyOnTime) {
    node->setPosition(10, 10);
    auto move = MoveTo::create(0.2f, Vec2(70, 130));
    node->setPosition(40, 40);  // where it is when the action starts counts, not where it was made
    node->runAction(move);
    frames(6);
    EXPECT_NEAR(node->getPositionX(), 55, 0.01);
    EXPECT_NEAR(node->getPositionY(), 85, 0.01);
    frames(5);  // 11 frames: not there yet
    EXPECT_LT(node->getPositionX(), 70);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    frames(1);  // 12 frames of 1/60 s are 0.2 s
    EXPECT_EQ(node->getPosition(), Vec2(70, 130));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(CoreActionTest, FrameTimesThatSumAHairShortStillFinish) {
    // Three float steps of 0.1 s add up to a little less than the float 0.3.
    node->runAction(MoveTo::create(0.3f, Vec2(30, 0)));
    for (int i = 0; i < 3; ++i) director()->mainLoop(0.1f, nullptr);
    EXPECT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(CoreActionTest, FinishedActionsLandOnTheirEndValues) {
    node->setOpacity(100);
    node->runAction(ScaleTo::create(0.25f, 1.3f, 0.5f));
    node->runAction(FadeOut::create(0.3f));
    node->runAction(OrbitFlip::create(0.35f, 1, 0, 0, 180, 0, 0));
    frames(10);
    EXPECT_GT(node->getOpacity(), 0);
    EXPECT_GT(node->getFlipFactorX(), -1);
    frames(20);
    EXPECT_EQ(node->getScaleX(), 1.3f);
    EXPECT_EQ(node->getScaleY(), 0.5f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getFlipFactorX(), -1.f);  // turned about its vertical axis: mirrored
    node->runAction(FadeIn::create(0.1f));
    frames(6);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(CoreActionTest, StoppedFlipStaysWhereItGot) {
    node->runAction(OrbitFlip::create(0.2f, 1, 0, 0, 180, 0, 0));
    frames(6);  // half way: edge on
    node->stopAllActions();
    const float f = node->getFlipFactorX();
    EXPECT_NEAR(f, 0, 1e-4);
    frames(10);
    EXPECT_EQ(node->getFlipFactorX(), f);
}

TEST_F(CoreActionTest, SequencePassesLeftoverTimeOnAndCallsRunWhenTheirTurnComes) {
    std::vector<std::string> log;
    node->runAction(Sequence::create({
        MoveTo::create(0.1f, Vec2(100, 0)),
        CallFunc::create([&] { log.push_back("a at " + std::to_string(int(node->getPositionX()))); }),
        CallFunc::create([&] { log.push_back("b"); }),
        MoveTo::create(0.1f, Vec2(200, 0)),
        CallFunc::create([&] { log.push_back("c"); }),
    }));
    director()->mainLoop(0.15f, nullptr);  // the second move already gets the last 0.05 s
    EXPECT_EQ(log, (std::vector<std::string>{"a at 100", "b"}));
    EXPECT_NEAR(node->getPositionX(), 150, 0.01);
    director()->mainLoop(0.05f, nullptr);
    EXPECT_EQ(node->getPositionX(), 200);
    EXPECT_EQ(log.back(), "c");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(CoreActionTest, ZeroDurationAndInstantActionsFinishOnTheirFirstStep) {
    int calls = 0;
    node->runAction(MoveTo::create(0, Vec2(5, 6)));
    node->runAction(
        Sequence::create({CallFunc::create([&] { ++calls; }), CallFunc::create([&] { ++calls; })}));
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(CoreActionTest, RepeatForeverRestartsItsRoundWithoutDrift) {
    int rounds = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++rounds; })})));
    frames(59);
    EXPECT_EQ(rounds, 9);
    frames(1);
    EXPECT_EQ(rounds, 10);
    frames(600);
    EXPECT_EQ(rounds, 110);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(CoreActionTest, NewActionsRunAlongsideOldOnesAndOnlyWhileTheNodeRuns) {
    auto loose = Node::create();  // not in the scene
    loose->runAction(MoveTo::create(0.1f, Vec2(50, 0)));
    loose->runAction(ScaleTo::create(0.1f, 2));
    frames(30);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    scene->addChild(loose.get());
    frames(6);
    EXPECT_EQ(loose->getPosition(), Vec2(50, 0));
    EXPECT_EQ(loose->getScale(), 2);
}

TEST_F(CoreActionTest, StoppingOrRemovingTheNodeFromInsideACallIsSafe) {
    // The call stops every action of its node: the rest of the sequence and the parallel
    // scale stop with it.
    node->runAction(Sequence::create(
        {CallFunc::create([&] { node->stopAllActions(); }), MoveTo::create(0.1f, Vec2(300, 300))}));
    node->runAction(ScaleTo::create(0.5f, 3));
    frames(40);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getScale(), 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);

    // The call removes its node, which only the scene held; what follows never runs on it.
    bool after = false, orphaned = false;
    auto leave = CallFunc::create([&] {
        node->removeFromParent();
        orphaned = node->getParent() == nullptr;  // still alive until the step returns
    });
    node->runAction(Sequence::create({leave, CallFunc::create([&] { after = true; })}));
    frames(2);
    EXPECT_TRUE(orphaned);
    EXPECT_FALSE(after);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
