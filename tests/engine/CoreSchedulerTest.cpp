// Interval timers stepped by virtual time: when they first fire, one-shot timers, pausing while
// the node is out of the running scene, and callbacks that change timers, nodes or the scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "tests/engine/CoreTestSupport.h"

using namespace eng;

namespace {

class CoreSchedulerTest : public coretest::CoreTest {
protected:
    // Frame numbers (from 1) on which the timer fired, over n frames.
    std::vector<int> firings(Node* n, float interval, int count) {
        std::vector<int> fired;
        int frame = 0;
        n->schedule(
            "t", [&](float) { fired.push_back(frame); }, interval);
        for (frame = 1; frame <= count; ++frame) frames(1);
        n->unschedule("t");
        return fired;
    }
};

// A node that notes its own destruction.
class Watched : public Node {
public:
    explicit Watched(bool* gone) : gone_(gone) {}
    ~Watched() override { *gone_ = true; }

private:
    bool* gone_;
};

TEST_F(CoreSchedulerTest, TimersFireOnTheFirstFrameTheirIntervalHasPassed) {
    struct Case {
        float interval;
        int frames;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1.5f, 180, {90, 180}},    // 90 frames of 1/60 s, not 89
        {0.2f, 36, {12, 24, 36}},  // float sums of 1/60 fall a hair short of 0.2; still frame 12
        {0.3f, 18, {18}},         {0.01f, 3, {1, 2, 3}},  // shorter than a frame: once a frame, never twice
        {0.0f, 2, {1, 2}},
    };
    for (const Case& c : cases) {
        Node* n = scene->addChild(Node::create());
        EXPECT_EQ(firings(n, c.interval, c.frames), c.expected) << "interval " << c.interval;
    }
}

TEST_F(CoreSchedulerTest, FrameTimesThatSumAHairShortStillCount) {
    // Three float steps of 0.1 s add up to a little less than the float 0.3.
    Node* n = scene->addChild(Node::create());
    int fired = 0;
    n->schedule(
        "t", [&](float) { ++fired; }, 0.3f);
    for (int i = 0; i < 3; ++i) director()->mainLoop(0.1f, nullptr);
    EXPECT_EQ(fired, 1);
}

TEST_F(CoreSchedulerTest, CallbackGetsTheTimeSinceItLastFired) {
    Node* n = scene->addChild(Node::create());
    std::vector<float> dts;
    n->schedule(
        "t", [&](float dt) { dts.push_back(dt); }, 0.05f);
    frames(9);
    ASSERT_EQ(dts.size(), 3u);
    for (float dt : dts) EXPECT_NEAR(dt, 3 * coretest::kFrame, 1e-6);
}

TEST_F(CoreSchedulerTest, OneShotTimerThatUnschedulesItselfFiresOnce) {
    Node* n = scene->addChild(Node::create());
    int fired = 0;
    n->schedule(
        "once",
        [&](float) {
            ++fired;
            n->unschedule("once");
        },
        0.2f);
    frames(60);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(CoreSchedulerTest, TimersCountOnlyWhileTheirNodeIsInTheRunningScene) {
    // Scheduled while building a scene that is not shown yet: counting starts when it runs.
    auto next = Scene::create();
    Node* n = next->addChild(Node::create());
    int fired = 0, frame = 0, firedOn = 0;
    n->schedule(
        "t", [&](float) { ++fired, firedOn = frame; }, 0.2f);
    for (int i = 0; i < 30; ++i) ++frame, frames(1);
    EXPECT_EQ(fired, 0);
    director()->replaceScene(next);
    for (int i = 0; i < 12; ++i) ++frame, frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedOn, 42);  // the 12th frame of the new scene, the one it took over in included

    // Taken out without cleanup: kept, but paused until it is back.
    RefPtr<Node> held(n);
    n->removeFromParentAndCleanup(false);
    frames(30);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(n->isScheduled("t"));
    next->addChild(n);
    frames(12);
    EXPECT_EQ(fired, 2);
}

TEST_F(CoreSchedulerTest, CallbacksMayChangeTimersAndNodes) {
    Node* a = scene->addChild(Node::create());
    bool bGone = false;
    Node* b = scene->addChild(makeRef<Watched>(&bGone));
    std::vector<std::string> log;
    a->schedule(
        "remove-b",
        [&](float) {
            log.push_back("a");
            b->removeFromParent();  // b's own timer, due this very frame, must not fire
            a->schedule(
                "new", [&](float) { log.push_back("new"); }, 0);  // starts next frame
            a->unschedule("remove-b");
        },
        0.1f);
    b->schedule(
        "b", [&](float) { log.push_back("b"); }, 0.1f);
    frames(6);
    EXPECT_TRUE(bGone);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "new"}));

    // Scheduling a key again restarts it with the new interval.
    int hits = 0;
    a->schedule(
        "new", [&](float) { ++hits; }, 0.5f);
    frames(29);
    EXPECT_EQ(hits, 0);
    frames(1);
    EXPECT_EQ(hits, 1);
}

TEST_F(CoreSchedulerTest, CallbackMayRemoveItsOwnNode) {
    bool gone = false;
    Node* n = scene->addChild(makeRef<Watched>(&gone));
    int fired = 0;
    n->schedule(
        "bye",
        [&](float) {
            ++fired;
            n->removeFromParent();  // the scene held the only reference
            EXPECT_FALSE(gone);     // still alive until the callback returns
        },
        0);
    frames(3);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(gone);
}

TEST_F(CoreSchedulerTest, SceneReplacedFromACallbackGoesAtTheStartOfTheNextFrame) {
    bool oldGone = false;
    Node* watched = scene->addChild(makeRef<Watched>(&oldGone));
    Scene* old = scene.get();
    scene.reset();  // the director holds it alone now
    auto next = Scene::create();
    watched->schedule(
        "leave",
        [&](float) {
            director()->replaceScene(next);
            EXPECT_EQ(director()->getRunningScene(), old);
        },
        0);
    frames(1);
    EXPECT_FALSE(oldGone);
    frames(1);
    EXPECT_TRUE(oldGone);
    EXPECT_EQ(director()->getRunningScene(), next.get());
    EXPECT_TRUE(next->isRunning());
}

}  // namespace

namespace {

// What a host reads to skip frames: busy while input waits or an action runs; otherwise the
// time to the next timer, which the skipped time then brings due.
TEST_F(CoreSchedulerTest, IdleTimeLastsUntilTheNextTimerAndCountsTowardsIt) {
    frames(1);
    EXPECT_GE(director()->secondsUntilBusy(), eng::Scheduler::kNeverDue);
    int fired = 0;
    eng::Node* n = scene->addChild(eng::Node::create());
    director()->getScheduler()->schedule(
        n, "t", [&](float) { ++fired; }, 2.0f);
    EXPECT_NEAR(director()->secondsUntilBusy(), 2.0, 1e-3);
    director()->passIdleTime(1.5);
    EXPECT_NEAR(director()->secondsUntilBusy(), 0.5, 1e-3);
    director()->passIdleTime(10);  // never past due: it fires once, on the next frame
    EXPECT_EQ(director()->secondsUntilBusy(), 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    dispatcher()->queueKey(eng::KeyCode::A, true);
    EXPECT_EQ(director()->secondsUntilBusy(), 0) << "input waits";
    frames(1);
    director()->getScheduler()->unschedule(n, "t");
    EXPECT_GE(director()->secondsUntilBusy(), eng::Scheduler::kNeverDue);
}

}  // namespace
