// The desktop's keyboard bar: its colour row and two buttons, where presses land, what they do
// in the editor, and what is drawn.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/TextBox.h"
#include "hosts/InputBar.h"
#include "tests/editor/EditorFixture.h"

namespace {

using Target = InputBar::Target;

double midX(const InputBar::Box& b) {
    return b.x + b.w / 2;
}
double midY(const InputBar::Box& b) {
    return b.y + b.h / 2;
}

TEST(InputBarLayoutTest, ColourRowAndButtonsSitAboveTheTextRow) {
    const std::pair<int, int> windows[] = {{1280, 720}, {1200, 670}, {2048, 1536}, {480, 800}, {320, 200}};
    for (auto [w, h] : windows) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const int row = InputBar::heightFor(h);
        const InputBar::Layout plain = InputBar::layout(w, h, false);
        EXPECT_EQ(plain.bar.h, row);
        EXPECT_EQ(plain.bar.y + plain.bar.h, h);
        // Without the row, a press anywhere on the bar is just the bar.
        EXPECT_EQ(InputBar::hitTest(plain, w / 2.0, h - 1.0).target, Target::BAR);
        EXPECT_EQ(InputBar::hitTest(plain, w / 2.0, h - row - 1.0).target, Target::OUTSIDE);

        const InputBar::Layout l = InputBar::layout(w, h, true);
        EXPECT_EQ(l.bar.h, 2 * row);
        EXPECT_EQ(l.bar.y + l.bar.h, h);
        EXPECT_EQ(l.extrasRow.y, l.bar.y);
        double right = 0;
        for (size_t i = 0; i < InputBar::kColourIds.size(); ++i) {
            const InputBar::Box& c = l.colours[i];
            EXPECT_GT(c.w, 0);
            EXPECT_GE(c.x, right);  // left to right, no overlaps
            right = c.x + c.w;
            const InputBar::Hit hit = InputBar::hitTest(l, midX(c), midY(c));
            EXPECT_EQ(hit.target, Target::COLOUR);
            EXPECT_EQ(hit.colourId, InputBar::kColourIds[i]);
        }
        EXPECT_LE(right, l.addChild.x);
        EXPECT_LE(l.addChild.x + l.addChild.w, l.addSibling.x);
        EXPECT_LE(l.addSibling.x + l.addSibling.w, w);
        EXPECT_EQ(InputBar::hitTest(l, midX(l.addChild), midY(l.addChild)).target, Target::ADD_CHILD);
        EXPECT_EQ(InputBar::hitTest(l, midX(l.addSibling), midY(l.addSibling)).target, Target::ADD_SIBLING);
        // The text row below, and the gap between the buttons, are only the bar; above it is
        // the window.
        EXPECT_EQ(InputBar::hitTest(l, midX(l.addChild), h - 1.0).target, Target::BAR);
        EXPECT_EQ(InputBar::hitTest(l, l.addSibling.x - 1, midY(l.addSibling)).target, Target::BAR);
        EXPECT_EQ(InputBar::hitTest(l, w / 2.0, l.bar.y - 1).target, Target::OUTSIDE);
    }
    // The colour row never offers the dragged look, and offers every other node colour once.
    EXPECT_EQ(InputBar::kColourIds.front(), AppManager::kNodeColorMin);
    EXPECT_EQ(InputBar::kColourIds.back(), AppManager::kNodeColorMax - 1);
}

class InputBarTest : public EditorTest {
protected:
    static constexpr int kW = 1280, kH = 720;

    int childCount(int mapId, int parentId) const {
        int n = 0;
        sqlite3* db = nullptr;
        if (sqlite3_open((dir_ + "/Nodes.db").c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "select count(*) from table_node where root_id=? and parent_id=?", -1,
                                   &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_int(st, 1, mapId);
                sqlite3_bind_int(st, 2, parentId);
                if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int(st, 0);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return n;
    }
    static bool pressOn(const InputBar::Box& b) { return InputBar::press(kW, kH, midX(b), midY(b)); }
    static const InputBar::Box& colourCell(const InputBar::Layout& l, int colourId) {
        for (size_t i = 0; i < InputBar::kColourIds.size(); ++i) {
            if (InputBar::kColourIds[i] == colourId) return l.colours[i];
        }
        return l.colours[0];
    }
};

TEST_F(InputBarTest, PressesOnTheRowGoToTheEditor) {
    const int map = addMap("Bar");
    addNode(map, 1, 0, 1, centre().x + 300, centre().y, "A");
    HelloWorld* editor = openMap(map);
    const InputBar::Layout l = InputBar::layout(kW, kH, true);

    // No text box open: the bar is not there.
    EXPECT_FALSE(InputBar::extrasWanted());
    EXPECT_FALSE(pressOn(l.addChild));

    // A new child of the root: pick a colour, type, "add another child", type, done.
    editor->nodeSelected(editor->rootNode);
    editor->open_keyboard_for_id(HelloWorld::kEditNewChildTitle);
    ASSERT_TRUE(InputBar::extrasWanted());
    EXPECT_TRUE(pressOn(colourCell(l, 5)));
    EXPECT_EQ(app()->selectedColor, 5);
    eng::TextBox::getActive()->insertText("Kid");
    EXPECT_TRUE(pressOn(l.addChild));
    ASSERT_NE(byTitle(editor, "Kid"), nullptr);
    EXPECT_EQ(byTitle(editor, "Kid")->colorId, 5);
    EXPECT_EQ(eng::TextBox::getActive(), editor->textBox.get());
    EXPECT_EQ(eng::TextBox::getActive()->getText(), "");
    // Presses on the text row or between the buttons do nothing; above the bar they are not
    // the bar's.
    EXPECT_TRUE(InputBar::press(kW, kH, kW / 2.0, kH - 2.0));
    EXPECT_FALSE(InputBar::press(kW, kH, kW / 2.0, l.bar.y - 2));
    eng::TextBox::getActive()->insertText("Kid two");
    eng::TextBox::getActive()->pressReturn();
    EXPECT_EQ(childCount(map, 0), 3);

    // Renaming A, "add a sibling": the next text is another child of the root.
    editor->nodeSelected(byTitle(editor, "A"));
    editor->open_keyboard_for_id(HelloWorld::kEditNodeTitle);
    eng::TextBox::getActive()->insertText("!");
    EXPECT_TRUE(pressOn(l.addSibling));
    EXPECT_EQ(byTitle(editor, "A!")->title, "A!");
    eng::TextBox::getActive()->insertText("Sister");
    eng::TextBox::getActive()->pressReturn();
    EXPECT_EQ(childCount(map, 0), 4);
    EXPECT_EQ(byTitle(editor, "Sister")->parent, editor->rootNode);

    // A note is no place for the row: where its colours would be lies above the one-row bar.
    editor->nodeSelected(byTitle(editor, "A!"));
    editor->open_keyboard_for_id(HelloWorld::kEditNote);
    EXPECT_FALSE(InputBar::extrasWanted());
    const int colourBefore = app()->selectedColor;
    EXPECT_FALSE(pressOn(colourCell(l, 9)));
    EXPECT_EQ(app()->selectedColor, colourBefore);
    InputBar::focusLost();
    EXPECT_EQ(eng::TextBox::getActive(), nullptr);
}

TEST_F(InputBarTest, DrawnRowShowsEachColourAsItsNodesDo) {
    const int map = addMap("Draw");
    HelloWorld* editor = openMap(map);
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    auto pixel = [&](double x, double y) {
        cairo_surface_flush(frame);
        const unsigned char* p = cairo_image_surface_get_data(frame) +
                                 static_cast<int>(y) * cairo_image_surface_get_stride(frame) +
                                 static_cast<int>(x) * 4;
        return std::array<int, 3>{p[2], p[1], p[0]};
    };
    auto clear = [&] {
        cairo_t* cr = cairo_create(frame);
        cairo_set_source_rgb(cr, 1, 0, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
    };
    const InputBar::Layout l = InputBar::layout(kW, kH, true);

    // Offered (a new child's title): each swatch shows the colour of its node's filled cap.
    editor->nodeSelected(editor->rootNode);
    editor->open_keyboard_for_id(HelloWorld::kEditNewChildTitle);
    clear();
    InputBar::draw(frame, kW, kH, "", "", "", false);
    for (int colour : {1, 3, 6, 11}) {
        SCOPED_TRACE(colour);
        const eng::Texture2D* cap =
            app()->textures.halfCircleFillTextures[static_cast<size_t>(colour + 1)].get();
        ASSERT_NE(cap, nullptr);
        cairo_surface_t* img = cap->getSurface();
        cairo_surface_flush(img);
        const unsigned char* q = cairo_image_surface_get_data(img) +
                                 (cap->getPixelsHigh() / 2) * cairo_image_surface_get_stride(img) + 4;
        const std::array<int, 3> expected{q[2], q[1], q[0]};
        const InputBar::Box& cell = colourCell(l, colour);
        const std::array<int, 3> got = pixel(midX(cell) + 1, midY(cell));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[static_cast<size_t>(k)], expected[static_cast<size_t>(k)], 12);
    }
    // Not offered (a note): the row's place keeps the frame.
    editor->textBox->cancelEditing();
    editor->nodeSelected(editor->rootNode);
    editor->open_keyboard_for_id(HelloWorld::kEditRootNote);
    clear();
    InputBar::draw(frame, kW, kH, "", "", "", false);
    EXPECT_EQ(pixel(midX(colourCell(l, 3)), midY(colourCell(l, 3))), (std::array<int, 3>{255, 0, 255}));
    editor->textBox->cancelEditing();
    cairo_surface_destroy(frame);
}

}  // namespace
