// Pictures from files: a PNG or JPEG given to a node (dropped on it or chosen) is checked,
// scaled, stored in the node's row and shown, also after the map is opened again; anything else
// is refused with a message and changes nothing.
#include <cairo.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "engine/EventDispatcher.h"
#include "engine/MessageBox.h"
#include "engine/Sprite.h"
#include "platform/FileChooser.h"
#include "platform/PictureFile.h"
#include "tests/editor/EditorFixture.h"

namespace {

using Phase = eng::EventDispatcher::Phase;

// Each test starts with a stored map whose one node besides the root has id 1 and title A, 300
// right of the centre. The helpers write input files into dir_ and return the full path, so a test
// can pass the result straight to the editor.
class PictureFileTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The handler captures this fixture, so it must be taken out again before the fixture is
        // destroyed. It keeps the texts in order and drops the titles.
        eng::MessageBox::setHandler(
            [this](const std::string& text, const std::string&) { messages.push_back(text); });
        map_ = addMap("Pictures");
        addNode(map_, 1, 0, 1, centre().x + 300, centre().y, "A");
    }
    void TearDown() override {
        // The handler and the chooser hook outlive a single test. A hook may hold references to
        // locals of the test body, which are gone by now, so both are cleared before the base
        // class tears down.
        eng::MessageBox::setHandler(nullptr);
        FileChooser::hook = nullptr;
        EditorTest::TearDown();
    }

    std::string writePng(const std::string& name, int w, int h) const {
        const std::string path = dir_ + "/" + name;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0.8, 0.2, 0.1);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
        return path;
    }
    // Follows the call order libjpeg demands: error manager, create, destination, image facts,
    // defaults, start, rows, finish, destroy.
    std::string writeJpeg(const std::string& name, int w, int h) const {
        const std::string path = dir_ + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        jpeg_compress_struct info;
        jpeg_error_mgr err;
        info.err = jpeg_std_error(&err);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, f);
        info.image_width = static_cast<JDIMENSION>(w);
        info.image_height = static_cast<JDIMENSION>(h);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // The defaults depend on in_color_space, so this call has to come after that field is set.
        jpeg_set_defaults(&info);
        jpeg_start_compress(&info, TRUE);
        // One row of w pixels at three bytes each, all with value 90. The same row is written for
        // every line, so memory stays small even for 3000 x 1500.
        std::vector<unsigned char> row(static_cast<size_t>(w) * 3, 90);
        // jpeg_write_scanlines moves next_scanline forward itself, which is what ends this loop.
        while (info.next_scanline < info.image_height) {
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        // Finishing writes the last buffered bytes to f, so the file may be closed only after it.
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(f);
        return path;
    }
    std::string writeBytes(const std::string& name, const std::string& bytes) const {
        const std::string path = dir_ + "/" + name;
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the path is returned. Taking a std::string lets zero bytes through.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Reads the size from the PNG header without decoding the picture: 8 signature bytes, 4 of
    // length and 4 of type put the width at byte 16 and the height at byte 20. Input shorter than
    // 24 bytes gives a default Size.
    static eng::Size sizeOfPng(const std::string& png) {
        if (png.size() < 24) return {};
        auto be = [&](size_t at) {
            // Big-endian: bytes 0, 0, 1, 44 give 256 + 44 = 300. Going through uint8_t first keeps
            // a byte of 0x80 or more from being sign-extended where char is signed.
            return static_cast<float>((uint32_t(uint8_t(png[at])) << 24) |
                                      (uint32_t(uint8_t(png[at + 1])) << 16) |
                                      (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3])));
        };
        return {be(16), be(20)};
    }

    std::vector<std::string> messages;
    int map_ = 0;
};

TEST_F(PictureFileTest, APictureIsStoredScaledAndShownAgainAfterReopening) {
    struct Case {
        const char* file;
        bool jpeg;
        int w, h;
        eng::Size shown, big;
    };
    // The expected sizes keep the proportions, with the longer side at most 120 for the shown
    // picture and 1024 for the big one. For 3000 x 1500 that is 120 x 60 and 1024 x 512; 60 x 40
    // is under both limits and is not enlarged.
    const Case cases[] = {
        {"small.png", false, 60, 40, {60, 40}, {60, 40}},
        {"wide.jpg", true, 3000, 1500, {120, 60}, {1024, 512}},
        {"tall.png", false, 300, 1200, {30, 120}, {256, 1024}},
    };
    // The cases share one map and node, so from the second on each also replaces a picture stored
    // earlier.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = c.jpeg ? writeJpeg(c.file, c.w, c.h) : writePng(c.file, c.w, c.h);
        HelloWorld* editor = openMap(map_);
        SprtNode* a = byTitle(editor, "A");
        ASSERT_TRUE(editor->givePictureFromFile(a, path));
        EXPECT_TRUE(messages.empty());
        ASSERT_TRUE(a->hasImage);
        ASSERT_NE(a->picture, nullptr);
        // The last argument chooses the stored copy: false reads the small one shown on the node,
        // true the large one.
        const std::string stored = db()->getNodeImage(1, map_, false, false);
        const eng::Size shown = sizeOfPng(stored);
        EXPECT_NEAR(shown.width, c.shown.width, 1);
        EXPECT_NEAR(shown.height, c.shown.height, 1);
        const eng::Size big = sizeOfPng(db()->getNodeImage(1, map_, false, true));
        EXPECT_NEAR(big.width, c.big.width, 1);
        EXPECT_NEAR(big.height, c.big.height, 1);

        // Opened again, the node asks for its picture and shows the stored one.
        editor = openMap(map_);
        // The earlier pointer belonged to the editor opened before, so the node is looked up again
        // in the new one.
        a = byTitle(editor, "A");
        ASSERT_TRUE(a->hasImage);
        ASSERT_NE(a->picture, nullptr);
        EXPECT_NEAR(a->picture->getContentSize().width, c.shown.width, 1);
        // A tap on the picture shows the large one, whole, in the big-picture view.
        editor->storedPictureWanted(1, true);
        ASSERT_TRUE(editor->bigPictureShown);
        // The drawn height is content height times scale, and must stay within the view's share of
        // the window; the 1 allows for rounding.
        EXPECT_LE(editor->bigPicture->getContentSize().height * editor->bigPicture->getScaleY(),
                  app()->metrics.windowHeight * HelloWorld::kBigPictureShare + 1);
        editor->removeBigImage(nullptr);
    }
}

TEST_F(PictureFileTest, AGivenPictureIsUndoneAndRedoneAsOneEdit) {
    HelloWorld* editor = openMap(map_);
    // Widths 20 and 30 tell the two pictures apart in the checks below.
    ASSERT_TRUE(editor->givePictureFromFile(byTitle(editor, "A"), writePng("first.png", 20, 10)));
    ASSERT_TRUE(editor->givePictureFromFile(byTitle(editor, "A"), writePng("second.png", 30, 10)));
    advance(0.6f);  // the picture turns to show the new one
    // Sends a press and a release with the same modifiers, then waits 0.6 s so the picture's turn
    // has ended before anything is read.
    auto key = [](eng::KeyCode code, unsigned mods) {
        eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchKey(code, true, mods);
        d->dispatchKey(code, false, mods);
        advance(0.6f);
    };
    // Finds the editor and node A afresh on each call, so no pointer is held across an undo or
    // redo. A missing node, flag or picture all read as 0.
    const auto shownWidth = [&] {
        SprtNode* a = byTitle(app()->screens.editor, "A");
        return a && a->hasImage && a->picture ? a->picture->getContentSize().width : 0.0f;
    };
    EXPECT_EQ(shownWidth(), 30);
    key(eng::KeyCode::Z, eng::keymod::CTRL);  // back to the first picture
    EXPECT_EQ(shownWidth(), 20);
    // The stored row has to go back along with the screen, or reopening the map would show the
    // undone picture.
    EXPECT_EQ(sizeOfPng(db()->getNodeImage(1, map_, false, false)).width, 20);
    key(eng::KeyCode::Z, eng::keymod::CTRL);  // no picture at all
    EXPECT_EQ(shownWidth(), 0);
    EXPECT_TRUE(db()->getNodeImage(1, map_, false, true).empty());
    // Two redos replay both gifts in order, from no picture through width 20 to width 30.
    key(eng::KeyCode::Z, eng::keymod::CTRL | eng::keymod::SHIFT);
    key(eng::KeyCode::Z, eng::keymod::CTRL | eng::keymod::SHIFT);
    EXPECT_EQ(shownWidth(), 30);
    EXPECT_EQ(sizeOfPng(db()->getNodeImage(1, map_, false, true)).width, 30);
}

TEST_F(PictureFileTest, TheRootKeepsItsPictureOnTheMapRow) {
    const std::string path = writePng("root.png", 50, 50);
    HelloWorld* editor = openMap(map_);
    ASSERT_TRUE(editor->givePictureFromFile(editor->rootNode, path));
    // The root is read with id 0 and the third argument true; ordinary nodes pass false there. The
    // next check makes sure nothing was written to A's row by mistake.
    EXPECT_FALSE(db()->getNodeImage(0, map_, true, false).empty());
    EXPECT_TRUE(db()->getNodeImage(1, map_, false, false).empty());
    editor = openMap(map_);
    EXPECT_TRUE(editor->rootNode->hasImage);
    EXPECT_FALSE(byTitle(editor, "A")->hasImage);
}

TEST_F(PictureFileTest, AFileThatIsNoUsablePictureIsRefusedAndChangesNothing) {
    // The length is given because the literal holds zero bytes, at the first of which a plain
    // conversion would stop: 8 signature bytes, 4 of length and 4 of type make 16.
    std::string hugeHeader("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width and height follow at bytes 16 and 20. They claim 400 million pixels, ten times what
    // the message allows, in a file of under 100 bytes, so only the pixel limit can give the size
    // message here.
    hugeHeader += std::string("\x00\x00\x4e\x20\x00\x00\x4e\x20", 8);  // 20000 x 20000
    struct Case {
        std::string path;
        std::string message;
    };
    const std::string tooBig = dir_ + "/big.png";
    {
        std::ofstream(tooBig, std::ios::binary) << "\x89PNG\r\n\x1a\n";
        // Grows the file to one byte over the limit, the smallest size that must be refused.
        std::filesystem::resize_file(tooBig, PictureFile::kMaxFileBytes + 1);
    }
    // The writeBytes calls run while this array is built, so their files exist before the map is
    // opened. missing.png is never written, and dir_ exists but is a directory; both get the same
    // message.
    const Case cases[] = {
        {writeBytes("notes.txt", "just some text\n"), "This file is not a picture. Use a PNG or JPEG file."},
        {writeBytes("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage"),
         "This picture could not be read. Use a PNG or JPEG file."},
        {writeBytes("broken.jpg", "\xFF\xD8\xFF\xE0 not really"),
         "This picture could not be read. Use a PNG or JPEG file."},
        {writeBytes("huge.png", hugeHeader + std::string(64, '\0')),
         "This picture is too large: at most 50 MB and 40 million pixels."},
        {tooBig, "This picture is too large: at most 50 MB and 40 million pixels."},
        {dir_ + "/missing.png", "The picture file could not be found."},
        {dir_, "The picture file could not be found."},
    };
    HelloWorld* editor = openMap(map_);
    SprtNode* a = byTitle(editor, "A");
    // A picture the node has stays as it was.
    ASSERT_TRUE(editor->givePictureFromFile(a, writePng("first.png", 20, 10)));
    // The whole stored bytes are kept, so a refused file that rewrote or rescaled the picture
    // would show up as well.
    const std::string before = db()->getNodeImage(1, map_, false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case, so the comparison below demands exactly one message, not just the
        // right one among several.
        messages.clear();
        EXPECT_FALSE(editor->givePictureFromFile(a, c.path));
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_EQ(db()->getNodeImage(1, map_, false, false), before);
        EXPECT_EQ(a->picture->getContentSize().width, 20);
    }
}

TEST_F(PictureFileTest, AMovedNodeTakesItsPictureAlong) {
    addNode(map_, 2, 0, 1, centre().x - 300, centre().y, "B");
    HelloWorld* editor = openMap(map_);
    ASSERT_TRUE(editor->givePictureFromFile(byTitle(editor, "A"), writePng("moved.png", 40, 40)));
    // Dragged onto B it is made anew under B, picture and all.
    eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
    // Both ends are read before the drag starts, because A's own position changes during it.
    const eng::Vec2 from = byTitle(editor, "A")->getPosition(), to = byTitle(editor, "B")->getPosition();
    d->dispatchTouch(Phase::BEGAN, from);
    for (int i = 1; i <= 10; ++i) {
        advance(kFrame);
        d->dispatchTouch(Phase::MOVED, from + (to - from) * (i / 10.0f));
    }
    advance(kFrame);
    // The release is at B's centre, which makes this a drop onto B; the second that follows lets
    // the drop finish.
    d->dispatchTouch(Phase::ENDED, to);
    advance(1.0f);
    // Looked up by title because the node under B is a new one. For the same reason the row below
    // is read with moved->nodeId and not with the old id 1.
    SprtNode* moved = byTitle(editor, "A");
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->parent, byTitle(editor, "B"));
    EXPECT_TRUE(moved->hasImage);
    EXPECT_FALSE(db()->getNodeImage(moved->nodeId, map_, false, false).empty());
    editor = openMap(map_);
    EXPECT_TRUE(byTitle(editor, "A")->hasImage);
}

TEST_F(PictureFileTest, ThePictureButtonTakesTheFileTheChooserGives) {
    const std::string path = writePng("chosen.png", 30, 30);
    std::vector<std::string> started;
    // The hook answers in place of a real chooser: the string it returns is the chosen path, and
    // an empty string means the user cancelled.
    FileChooser::hook = [&](const std::vector<std::string>& argv) {
        started = argv;
        return path;
    };
    HelloWorld* editor = openMap(map_);
    // The target has to be set before the call, since the chosen file goes to whatever node this
    // points at.
    editor->pictureTargetNode = byTitle(editor, "A");
    editor->openImageSelectionAlert();
    // With the hook the whole exchange is over when the call returns, so no time needs to pass
    // before the checks.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(byTitle(editor, "A")->hasImage);
    EXPECT_FALSE(db()->getNodeImage(1, map_, false, false).empty());

    // A cancelled chooser changes nothing.
    FileChooser::hook = [](const std::vector<std::string>&) { return std::string(); };
    // B goes straight into the store, so the map must be opened again to show it. A fresh node
    // without a picture makes the check after cancelling meaningful.
    addNode(map_, 2, 0, 1, centre().x - 300, centre().y, "B");
    editor = openMap(map_);
    editor->pictureTargetNode = byTitle(editor, "B");
    editor->openImageSelectionAlert();
    EXPECT_FALSE(byTitle(editor, "B")->hasImage);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PictureFileTest, ChooserCommandsAreArgumentVectorsFromThePath) {
    const std::string bin = dir_ + "/bin";
    std::filesystem::create_directories(bin);
    // An empty directory offers no program, so the command is empty too.
    EXPECT_TRUE(FileChooser::chooserCommand(bin).empty());
    // The order matters: kdialog is found while it stands alone, then zenity is added beside it
    // and must win.
    for (const char* program : {"kdialog", "zenity"}) {
        const std::string p = bin + "/" + program;
        std::ofstream(p) << "#!/bin/sh\n";
        // Gives the script its execute permission, as a real program on the path would have.
        std::filesystem::permissions(p, std::filesystem::perms::owner_all);
        // zenity is preferred when both are there.
        const std::vector<std::string> argv = FileChooser::chooserCommand("/nonexistent:" + bin);
        // The path searched names a directory that does not exist ahead of the real one, so the
        // search has to go on past it.
        ASSERT_FALSE(argv.empty());
        EXPECT_EQ(argv.front(), program);
    }
}

}  // namespace
