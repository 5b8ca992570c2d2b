// The editor's picture operations: the platform bridge is asked where a picture is wanted, and
// the pictures it hands over (the gallery file) go to the target node or the big-picture view.
#include <cairo.h>

#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/MessageBox.h"
#include "engine/Sprite.h"
#include "tests/editor/EditorFixture.h"

namespace {

using Phase = eng::EventDispatcher::Phase;

class PictureTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        eng::MessageBox::setHandler([this](const std::string& text, const std::string& title) {
            messages.push_back(title + ": " + text);
        });
        map_ = addMap("Pictures");
        addNode(map_, 1, 0, 1, centre().x + 300, centre().y, "A");
    }
    void TearDown() override {
        eng::MessageBox::setHandler(nullptr);
        EditorTest::TearDown();
    }
    // The file through which the platform hands over a picture.
    void writeGalleryPicture(int w, int h) const {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0.2, 0.6, 0.3);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, (dir_ + "/ArborixGalleryImage.png").c_str());
        cairo_surface_destroy(s);
    }
    static void tapAt(eng::Vec2 p) {
        eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(Phase::BEGAN, p);
        d->dispatchTouch(Phase::ENDED, p);
    }

    std::vector<std::string> messages;
    int map_ = 0;
};

TEST_F(PictureTest, AskingForAPictureWithoutAChooserSaysToDropOne) {
    HelloWorld* editor = openMap(map_);
    editor->pictureTargetNode = byTitle(editor, "A");
    editor->openImageSelectionAlert();
    EXPECT_EQ(
        messages,
        std::vector<std::string>{
            "Ideaweave: To give this node a picture, drop a PNG or JPEG file from your file manager on it."});
    // Nothing changed on the node.
    EXPECT_FALSE(editor->pictureTargetNode->hasImage);
}

TEST_F(PictureTest, PictureGoesToTheLiveTargetOnly) {
    writeGalleryPicture(40, 30);
    HelloWorld* editor = openMap(map_);
    SprtNode* a = byTitle(editor, "A");
    editor->pictureTargetNode = a;
    editor->addImage();
    EXPECT_TRUE(a->hasImage);
    ASSERT_NE(a->picture, nullptr);
    EXPECT_EQ(a->picture->getContentSize().width, 40);
    editor->removeImage();
    EXPECT_FALSE(a->hasImage);

    // A target deleted meanwhile gets nothing; no target at all is no fault either.
    editor->deleteNode(a);
    editor->pictureTargetNode = a;
    editor->addImage();
    EXPECT_FALSE(a->hasImage);
    editor->pictureTargetNode = nullptr;
    editor->addImage();
    editor->removeImage();
}

TEST_F(PictureTest, BigPictureCoversTheMapUntilClosed) {
    HelloWorld* editor = openMap(map_);
    // Without a picture from the platform nothing is shown.
    editor->showBigImage();
    EXPECT_FALSE(editor->bigPictureShown);
    EXPECT_TRUE(editor->appActive);

    writeGalleryPicture(200, 100);
    editor->showBigImage();
    ASSERT_TRUE(editor->bigPictureShown);
    EXPECT_FALSE(editor->appActive);
    ASSERT_NE(editor->bigPicture, nullptr);
    ASSERT_NE(editor->bigPictureBackdrop, nullptr);
    EXPECT_EQ(editor->bigPicture->getParent(), editor);
    EXPECT_EQ(editor->bigPicture->getPosition(), centre());
    EXPECT_EQ(editor->bigPicture->getContentSize().width, 200);
    EXPECT_GT(editor->bigPicture->getLocalZOrder(), HelloWorld::kHudZOrder);
    EXPECT_EQ(editor->bigPictureBackdrop->getOpacity(), 200);
    EXPECT_FLOAT_EQ(
        editor->bigPictureBackdrop->getScaleX() * editor->bigPictureBackdrop->getContentSize().width,
        static_cast<float>(app()->metrics.windowWidth));

    // A second picture replaces the first instead of stacking.
    editor->showBigImage();
    int pictures = 0;
    for (eng::Node* c : editor->getChildren()) pictures += c->getLocalZOrder() == HelloWorld::kHudZOrder + 1;
    EXPECT_EQ(pictures, 2);

    // The map underneath takes no touch; the close button at the picture's top-right corner
    // closes the view.
    const eng::Vec2 rootAt = editor->rootNode->getPosition();
    eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
    d->dispatchTouch(Phase::BEGAN, {100, 100});
    d->dispatchTouch(Phase::MOVED, {200, 150});
    advance(0.1f);
    d->dispatchTouch(Phase::ENDED, {200, 150});
    EXPECT_EQ(editor->rootNode->getPosition(), rootAt);
    tapAt(centre() + eng::Vec2(100 - 2, 50 - 2));
    EXPECT_FALSE(editor->bigPictureShown);
    EXPECT_TRUE(editor->appActive);
    EXPECT_EQ(editor->bigPicture, nullptr);
    for (eng::Node* c : editor->getChildren()) EXPECT_NE(c->getLocalZOrder(), HelloWorld::kHudZOrder + 1);
    advance(0.1f);
}

}  // namespace
