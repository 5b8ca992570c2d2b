/*
 * Writes small PNG files, draws sprites made from them onto a Canvas and compares the resulting
 * pixels and ink bounds with positions worked out by hand. It covers placement, mirroring,
 * scaling, tinting, opacity and nine-slice stretching, and also how the shared TextureCache treats
 * missing files and textures still in use. Canvas::at and inkBounds count y upwards as the nodes
 * do, while Canvas::pixel reads surface rows from the top. One test feeds in nodes with zero scale
 * or non-finite positions and checks that a healthy sibling is still drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RenderTestSupport.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using namespace eng;
using rendertest::Canvas;
using rendertest::solid;

namespace {

constexpr Color4B kRed = solid(255, 0, 0), kBlue = solid(0, 0, 255);

// Compares alpha as well as the colour channels, and the tolerance is inclusive: with the default
// of 3, 252 matches 255 and 251 does not.
bool near(Color4B a, Color4B b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

class RenderSpriteTest : public rendertest::EngineTest {
protected:
    // The images are written to full paths made by path(), while the tests load them by bare name,
    // so the name is also the key in the texture cache.
    void SetUp() override {
        EngineTest::SetUp();
        rendertest::writePng(path("red.png"), 10, 10, [](int, int) { return kRed; });
        // Left half red, right half blue, 20x10.
        rendertest::writePng(path("halves.png"), 20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
    }
};

TEST_F(RenderSpriteTest, AnchorAndPositionPlaceTheImageInYUpWindowSpace) {
    struct Case {
        Vec2 anchor, position;
        Rect expected;  // window pixels, y up
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {20, 10}, {15, 5, 10, 10}},  // the default anchor: centred on the position
        {{0, 0}, {20, 10}, {20, 10, 10, 10}},
        {{1, 1}, {20, 10}, {10, 0, 10, 10}},
        {{0.5f, 0}, {50, 60}, {45, 60, 10, 10}},
    };
    // The lower left corner is the position minus the anchor times the size. Anchor (1, 1) at (20,
    // 10) gives 20 - 10 = 10 and 10 - 10 = 0; anchor (0.5, 0) at (50, 60) gives 45 and 60.
    for (const Case& c : cases) {
        Canvas canvas(100, 100);
        auto sprite = Sprite::create("red.png");
        ASSERT_EQ(sprite->getContentSize(), Size(10, 10));
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(c.position);
        canvas.draw(sprite.get());
        const Rect ink = canvas.inkBounds();
        EXPECT_EQ(ink.origin, c.expected.origin) << "anchor " << c.anchor.x << "," << c.anchor.y;
        EXPECT_EQ(ink.size, c.expected.size);
        EXPECT_TRUE(near(canvas.at(int(c.expected.getMidX()), int(c.expected.getMidY())), kRed));
    }
    // A sprite at y = 10 lies near the bottom of the surface: its rows are the last ones.
    Canvas canvas(100, 100);
    auto low = Sprite::create("red.png");
    low->setPosition(50, 10);
    canvas.draw(low.get());
    // The sprite covers y 5 to 15, which are surface rows 85 to 94 from the top. Row 90 is
    // therefore solid and row 10 empty; a drawing without the y flip would swap the two.
    EXPECT_EQ(Canvas::pixel(canvas.surface(), 50, 100 - 10).a, 255);
    EXPECT_EQ(Canvas::pixel(canvas.surface(), 50, 10).a, 0);
}

TEST_F(RenderSpriteTest, MirroringAndRotationTurnTheImage) {
    struct Case {
        const char* what;
        std::function<void(Sprite*)> apply;
        Vec2 redAt, blueAt;  // window points inside each half after the change
    };
    // The 20x10 sprite is centred on (50, 50): its left half spans x 40..50.
    const Case cases[] = {
        {"plain", [](Sprite*) {}, {44, 50}, {56, 50}},
        {"flippedX", [](Sprite* s) { s->setFlippedX(true); }, {56, 50}, {44, 50}},
        {"scaleX -1", [](Sprite* s) { s->setScaleX(-1); }, {56, 50}, {44, 50}},
        {"rotation 180", [](Sprite* s) { s->setRotation(180); }, {56, 50}, {44, 50}},
        // Clockwise: the left end goes to the top.
        {"rotation 90", [](Sprite* s) { s->setRotation(90); }, {50, 56}, {50, 44}},
        {"rotation 90 and flippedX",
         [](Sprite* s) { s->setRotation(90), s->setFlippedX(true); },
         {50, 44},
         {50, 56}},
    };
    // The probes lie 6 pixels from the centre, inside halves that are 10 wide. In the last case
    // the flip first puts red on the right, and the clockwise quarter turn then takes the right
    // end to the bottom, so red is expected at (50, 44). Turning first and flipping across the
    // window would leave red on top.
    for (const Case& c : cases) {
        Canvas canvas(100, 100);
        auto sprite = Sprite::create("halves.png");
        sprite->setPosition(50, 50);
        c.apply(sprite.get());
        canvas.draw(sprite.get());
        EXPECT_TRUE(near(canvas.at(int(c.redAt.x), int(c.redAt.y)), kRed)) << c.what;
        EXPECT_TRUE(near(canvas.at(int(c.blueAt.x), int(c.blueAt.y)), kBlue)) << c.what;
    }
}

TEST_F(RenderSpriteTest, ScaledSpriteCoversItsScaledBox) {
    Canvas canvas(100, 100);
    auto sprite = Sprite::create("red.png");
    sprite->setPosition(50, 50);
    sprite->setScale(3);
    canvas.draw(sprite.get());
    // The threshold of 128 ignores faint fringe pixels, so the bounds measure the solid part: 10
    // pixels times 3.
    const Rect ink = canvas.inkBounds(128);
    EXPECT_NEAR(ink.size.width, 30, 1);
    EXPECT_NEAR(ink.size.height, 30, 1);
    EXPECT_TRUE(near(canvas.at(50, 50), kRed));
    // Solid right up to its outline, where a stretched body meets its caps: no faded seam.
    for (int x : {35, 36, 63, 64}) EXPECT_EQ(canvas.at(x, 50).a, 255) << x;
    // The scaled box runs from 50 - 15 = 35 up to 65, so 34 and 65 are the first columns outside
    // it and must be entirely empty.
    for (int x : {34, 65}) EXPECT_EQ(canvas.at(x, 50).a, 0) << x;
}

TEST_F(RenderSpriteTest, StretchedAndPlainPiecesMeetWithoutASeam) {
    // A body stretched to a fractional width, with caps at its ends (one mirrored), as a
    // node's pill is laid out.
    const float left = 10.4f, width = 25.5f, y = 10;
    auto root = Node::create();
    auto body = root->addChild(Sprite::create("red.png"));
    body->setAnchorPoint({0, 0});
    body->setPosition(left, y);
    // The image is 10 pixels wide, so the factor 2.55 stretches it to 25.5 and the body ends at
    // 35.9, in the middle of a pixel column.
    body->setScaleX(width / 10);
    auto rightCap = root->addChild(Sprite::create("red.png"));
    rightCap->setAnchorPoint({0, 0});
    rightCap->setPosition(left + width, y);
    auto leftCap = root->addChild(Sprite::create("red.png"));
    leftCap->setAnchorPoint({0, 0});
    // With the anchor on the left edge, a negative scale makes the cap extend to the left of its
    // position, from 10.4 down to 0.4.
    leftCap->setScaleX(-1);
    leftCap->setPosition(left, y);
    Canvas canvas(60, 30);
    canvas.draw(root.get());
    const Rect ink = canvas.inkBounds(0);
    // Together the pieces run from 0.4 to 45.9, which touches columns 0 to 45, hence 46. The
    // threshold of 0 counts even the faintest ink.
    EXPECT_EQ(ink.size.width, 46);
    // Two pieces that each cover part of a column would blend to less than full alpha there. Full
    // alpha is required in each column, the joints at 10.4 and 35.9 and both outer ends included.
    for (int x = int(ink.getMinX()); x < int(ink.getMaxX()); ++x) EXPECT_EQ(canvas.at(x, 15).a, 255) << x;
}

TEST_F(RenderSpriteTest, TintMultipliesTheTextureAndIsCached) {
    rendertest::writePng(path("warm.png"), 10, 10, [](int, int) { return solid(200, 100, 50); });
    struct Case {
        Color3B tint;
        Color4B expected;
    };
    const Case cases[] = {
        {Color3B::white(), solid(200, 100, 50)},
        {{128, 255, 0}, solid(100, 100, 0)},
        {Color3B::black(), solid(0, 0, 0)},
    };
    // A tint multiplies each channel as a fraction of 255: red 200 under tint 128 gives 200 * 128
    // / 255, about 100, green under 255 stays 100, and blue under 0 vanishes. Alpha stays full, so
    // black gives an opaque black square.
    for (const Case& c : cases) {
        Canvas canvas(20, 20);
        auto sprite = Sprite::create("warm.png");
        sprite->setPosition(10, 10);
        sprite->setColor(c.tint);
        canvas.draw(sprite.get());
        canvas.draw(sprite.get());
        EXPECT_TRUE(near(canvas.at(10, 10), c.expected, 2))
            << int(c.tint.r) << "," << int(c.tint.g) << "," << int(c.tint.b);
    }
    // White is the image itself; each other colour was made once although drawn twice.
    Texture2D* texture = TextureCache::getInstance()->getTextureForKey("warm.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getTintedSurface(Color3B::white()), texture->getSurface());
    // The three sprites share one cached texture. Two of the tints are not white and each is drawn
    // twice, so a count of 4 would mean that nothing was reused.
    EXPECT_EQ(texture->getTintBuilds(), 2);
    // The original is untouched by tinting.
    EXPECT_TRUE(near(Canvas::pixel(texture->getSurface(), 5, 5), solid(200, 100, 50), 1));
}

TEST_F(RenderSpriteTest, OpacityIsEachNodesOwn) {
    Canvas canvas(100, 100);
    auto parent = Sprite::create("red.png");
    parent->setAnchorPoint({0, 0});
    parent->setPosition(0, 0);
    parent->setOpacity(128);
    auto child = Sprite::create("red.png");
    child->setAnchorPoint({0, 0});
    // The parent covers only the first 10 pixels each way, so the child lies clear of it and its
    // alpha is not mixed with the parent's ink.
    child->setPosition(40, 40);  // in the parent's space
    parent->addChild(child.get());
    auto hiddenParent = Sprite::create("red.png");
    hiddenParent->setAnchorPoint({0, 0});
    hiddenParent->setPosition(0, 60);
    hiddenParent->setOpacity(0);
    auto visibleChild = Sprite::create("red.png");
    visibleChild->setAnchorPoint({0, 0});
    // The parent stands at (0, 60), so this child covers x 20 to 30 and y 60 to 70 in the window
    // and is probed at (25, 65). A fully transparent parent still has to place and draw its
    // children.
    visibleChild->setPosition(20, 0);
    hiddenParent->addChild(visibleChild.get());
    canvas.draw(parent.get());
    canvas.draw(hiddenParent.get());

    EXPECT_NEAR(canvas.at(5, 5).a, 128, 2);
    EXPECT_EQ(canvas.at(45, 45).a, 255);  // not faded by its parent
    EXPECT_EQ(canvas.at(5, 65).a, 0);
    EXPECT_EQ(canvas.at(25, 65).a, 255);
}

TEST_F(RenderSpriteTest, MissingImageGivesAnEmptySpriteLoggedOnce) {
    Canvas canvas(50, 50);
    auto sprite = Sprite::create("no/such.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    sprite->setPosition(25, 25);
    canvas.draw(sprite.get());
    EXPECT_EQ(canvas.inkBounds(0).size, Size(0, 0));

    // A corrupt file is as missing as an absent one.
    FILE* f = fopen(path("broken.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The file begins with the PNG signature, so the load has to fail on the content behind it and
    // not on the type of file.
    fputs("\x89PNG\r\n\x1a\n this is not an image", f);
    fclose(f);
    EXPECT_EQ(Sprite::create("broken.png")->getTexture(), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr)->getContentSize(), Size(0, 0));

    // The failures above have logged too, so the log is emptied to count only the messages for
    // gone.png.
    log_.clear();
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(TextureCache::getInstance()->addImage("gone.png"), nullptr);
    EXPECT_EQ(log_.size(), 1u);
    // The file may appear later: it is picked up then.
    rendertest::writePng(path("gone.png"), 4, 4, [](int, int) { return kRed; });
    // A failed load may silence later messages but must not be remembered as the final answer for
    // that name.
    EXPECT_NE(TextureCache::getInstance()->addImage("gone.png"), nullptr);
}

TEST_F(RenderSpriteTest, TexturesOutliveTheCacheWhileHeld) {
    auto sprite = Sprite::create("red.png");
    RefPtr<Texture2D> held = TextureCache::getInstance()->addImage("red.png");
    ASSERT_TRUE(held);
    EXPECT_EQ(sprite->getTexture(), held.get());  // one texture per name
    TextureCache::getInstance()->removeAllTextures();
    // Emptying the cache drops the name at once, although the texture itself lives on through the
    // reference in held.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("red.png"), nullptr);

    Canvas canvas(20, 20);
    sprite->setPosition(10, 10);
    canvas.draw(sprite.get());
    EXPECT_TRUE(near(canvas.at(10, 10), kRed));
    EXPECT_EQ(held->getPixelsWide(), 10);
    // Loading again makes a new texture.
    EXPECT_NE(TextureCache::getInstance()->addImage("red.png"), held.get());
}

TEST_F(RenderSpriteTest, FlattenedOrNonFiniteNodesDrawNothingAndSpoilNothing) {
    // A button pop starts at scale 0; a bad division upstream gives NaN. Neither may stop the
    // nodes after them, in this frame or the next, from being drawn.
    auto root = Node::create();
    auto zero = root->addChild(Sprite::create("red.png"));
    zero->setScale(0);
    zero->setPosition(10, 10);
    auto flatLabel = root->addChild(Label::createWithSystemFont("pop", "Arial", 12));
    flatLabel->setScaleY(0);
    auto flatLayer = root->addChild(LayerColor::create({0, 0, 0, 255}, 20, 20));
    flatLayer->setScaleX(0);
    auto flatDots = root->addChild(DrawNode::create());
    flatDots->drawDot({5, 5}, 3, Color4F(0, 0, 0, 1));
    flatDots->drawSegment({0, 0}, {20, 20}, 2, Color4F(0, 0, 0, 1));
    flatDots->setScale(0);
    auto lost = root->addChild(Sprite::create("red.png"));
    lost->setPosition(std::nanf(""), 10);
    auto far = root->addChild(Sprite::create("red.png"));
    far->setPosition(std::numeric_limits<float>::infinity(), 10);
    // Added last, so it is drawn after the broken siblings and suffers if one of them upsets the
    // drawing state.
    auto fine = root->addChild(Sprite::create("red.png"));
    fine->setPosition(50, 50);

    Canvas canvas(100, 100);
    for (int frame = 0; frame < 2; ++frame) {
        // Without this, ink left from the first frame could hide that the second one drew nothing.
        canvas.renderer().clear({0, 0, 0, 0});
        canvas.draw(root.get());
        // The healthy sprite alone covers 45 to 55 both ways, so any ink from the other nodes
        // would move or widen these bounds.
        EXPECT_EQ(canvas.inkBounds().origin, Vec2(45, 45)) << "frame " << frame;
        EXPECT_EQ(canvas.inkBounds().size, Size(10, 10)) << "frame " << frame;
        // A cairo context that has met an error, such as a matrix that cannot be inverted, stays
        // in that error and ignores further drawing, so one flat node could blank later frames.
        EXPECT_EQ(cairo_status(canvas.renderer().context()), CAIRO_STATUS_SUCCESS);
    }
}

TEST_F(RenderSpriteTest, NineSliceKeepsCornersAndStretchesTheRest) {
    // 30x30: a 10-pixel red frame around a blue centre.
    rendertest::writePng(path("frame.png"), 30, 30,
                         [](int x, int y) { return x < 10 || x >= 20 || y < 10 || y >= 20 ? kRed : kBlue; });
    auto box = Scale9Sprite::create("frame.png");
    ASSERT_EQ(box->getContentSize(), Size(30, 30));
    box->setContentSize({90, 60});
    box->setAnchorPoint({0, 0});
    // The box now covers x 5 to 95 and y 5 to 65. With 10-pixel borders kept, the blue centre
    // spans x 15 to 85 and y 15 to 55. Plain scaling by 3 and 2 would push the frame in to x 35
    // and y 25, and the probe at (17, 17) would be red instead of blue.
    box->setPosition(5, 5);
    Canvas canvas(100, 70);
    canvas.draw(box.get());

    const Rect ink = canvas.inkBounds();
    EXPECT_EQ(ink.origin, Vec2(5, 5));
    EXPECT_EQ(ink.size, Size(90, 60));
    struct Probe {
        int x, y;
        Color4B expected;
    };
    const Probe probes[] = {
        {10, 10, kRed},  {90, 60, kRed},   // corners
        {50, 9, kRed},   {50, 61, kRed},   // bottom and top edges keep their 10-pixel thickness
        {9, 35, kRed},   {91, 35, kRed},   // left and right edges
        {50, 35, kBlue}, {17, 17, kBlue},  // centre, stretched, right after the corner
        {83, 53, kBlue},
    };
    // The wider tolerance leaves room for slight colour mixing where stretched pieces are
    // resampled near a border.
    for (const Probe& p : probes) EXPECT_TRUE(near(canvas.at(p.x, p.y), p.expected, 8)) << p.x << "," << p.y;
}

}  // namespace
