// The editor's text box: what it writes where, live previews, cancelling, the keyboard bar's
// buttons and colours, and odd texts.
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "engine/TextBox.h"
#include "hosts/InputBar.h"
#include "tests/editor/EditorFixture.h"
#include "ui/Popup_NodeTap.h"

namespace {

using Phase = eng::EventDispatcher::Phase;

struct Row {
    int id = -1, parent = -1;
    std::string name, note, link;
    int color = 0;
};

class TextInputTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        map_ = addMap("Root");
        const eng::Vec2 c = centre();
        addNode(map_, 1, 0, 1, c.x + 300, c.y, "A");
        addNode(map_, 2, 0, 1, c.x - 300, c.y, "B");
        addNode(map_, 3, 1, 2, c.x + 300, c.y + 150, "A1");
    }

    // Every node row of the map, by id; texts read with their byte lengths.
    std::vector<Row> rows() const {
        std::vector<Row> out;
        sqlite3* db = nullptr;
        if (sqlite3_open((dir_ + "/Nodes.db").c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            const char* sql =
                "select node_id, parent_id, node_name, node_note, node_link, node_color from table_node "
                "where root_id=? order by node_id";
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_int(st, 1, map_);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    out.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1), text(st, 2),
                                   text(st, 3), text(st, 4), sqlite3_column_int(st, 5)});
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }
    Row row(int nodeId) const {
        for (const Row& r : rows()) {
            if (r.id == nodeId) return r;
        }
        return {};
    }
    // The map row's name, note and link as a Row.
    Row mapRow() const {
        Row out;
        sqlite3* db = nullptr;
        if (sqlite3_open((dir_ + "/Nodes.db").c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "select map_name, map_note, map_link from table_map where map_id=?",
                                   -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_int(st, 1, map_);
                if (sqlite3_step(st) == SQLITE_ROW) out = {0, 0, text(st, 0), text(st, 1), text(st, 2), 0};
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }
    static std::string text(sqlite3_stmt* st, int col) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
    }
    std::vector<int> childIds(int parentId) const {
        std::vector<int> out;
        for (const Row& r : rows()) {
            if (r.parent == parentId) out.push_back(r.id);
        }
        return out;
    }

    // Selects node and opens the text box with id, as the node-tap popup does.
    static void edit(HelloWorld* editor, SprtNode* node, int id) {
        editor->checkForSelecetedOpenNode();
        editor->nodeSelected(node);
        editor->open_keyboard_for_id(id);
    }
    static void tapAt(eng::Vec2 p) {
        eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(Phase::BEGAN, p);
        d->dispatchTouch(Phase::ENDED, p);
    }

    int map_ = 0;
};

TEST_F(TextInputTest, TitleGoesToTheNodeTheBoxWasOpenedFor) {
    // Whatever happens to the selection while the box is open, Done writes to the node it was
    // opened for, and only there.
    const std::vector<std::pair<const char*, std::function<void(HelloWorld*)>>> cases = {
        {"a touch on another node", [](HelloWorld* e) { tapAt(onScreen(byTitle(e, "B"))); }},
        {"a touch on empty canvas", [](HelloWorld*) { tapAt(eng::Vec2(100, 100)); }},
        {"the selection moved",
         [](HelloWorld* e) {
             e->checkForSelecetedOpenNode();
             e->nodeSelected(byTitle(e, "B"));
         }},
        {"the selection cleared", [](HelloWorld* e) { e->checkForSelecetedOpenNode(); }},
    };
    for (const auto& [name, interrupt] : cases) {
        SCOPED_TRACE(name);
        HelloWorld* editor = openMap(map_);
        SprtNode* a = byTitle(editor, "A");
        ASSERT_NE(a, nullptr);
        edit(editor, a, HelloWorld::kEditNodeTitle);
        ASSERT_TRUE(editor->isTextBoxOpen());
        EXPECT_EQ(editor->textBox->getText(), "A");
        EXPECT_FALSE(editor->appActive);

        const float widthBefore = a->nodeWidth;
        editor->textBox->insertText(" renamed");
        // Live on the node, not yet in the store.
        EXPECT_EQ(a->title, "A renamed");
        EXPECT_GT(a->nodeWidth, widthBefore);
        EXPECT_EQ(row(1).name, "A");

        interrupt(editor);
        editor->textBox->pressReturn();
        EXPECT_FALSE(editor->isTextBoxOpen());
        EXPECT_TRUE(editor->appActive);
        EXPECT_EQ(row(1).name, "A renamed");
        EXPECT_EQ(row(2).name, "B");
        EXPECT_EQ(byTitle(editor, "B")->title, "B");
        EXPECT_EQ(editor->textBox->getText(), "");
        // Put it back for the next case.
        edit(editor, a, HelloWorld::kEditNodeTitle);
        editor->textBox->setText("A");
        editor->textBox->pressReturn();
        ASSERT_EQ(row(1).name, "A");
    }
}

TEST_F(TextInputTest, PopupButtonsOpenTheBoxAndThePopupReturnsAfterDone) {
    HelloWorld* editor = openMap(map_);
    SprtNode* a = byTitle(editor, "A");
    // What a tap on A leaves: A selected, its popup over it.
    editor->setNodeOnTop(a);
    editor->showHideTappedOptions(true, a);
    Popup_NodeTap* popup = editor->nodeTapPopup;
    ASSERT_NE(popup, nullptr);
    auto tapOn = [](const eng::Node* n) {
        const eng::Rect r = n->getWorldBoundingBox();
        tapAt(eng::Vec2(r.getMidX(), r.getMidY()));
    };

    // Edit title, type, touch B, Done: A has the text; the popup is back over A.
    tapOn(popup->editTitleItem);
    ASSERT_TRUE(editor->isTextBoxOpen());
    EXPECT_EQ(editor->editId, HelloWorld::kEditNodeTitle);
    EXPECT_FALSE(popup->isVisible());
    editor->textBox->insertText("!");
    tapAt(onScreen(byTitle(editor, "B")));
    editor->textBox->pressReturn();
    EXPECT_EQ(row(1).name, "A!");
    EXPECT_EQ(row(2).name, "B");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(editor->tappedNode, a);
    EXPECT_TRUE(a->buttonsShown);

    // Add child from the popup: the child is A's, and the popup comes back for A.
    tapOn(popup->addChildItem);
    ASSERT_TRUE(editor->isTextBoxOpen());
    editor->textBox->insertText("Kid");
    editor->textBox->pressReturn();
    ASSERT_EQ(childIds(1).size(), 2u);
    EXPECT_EQ(row(childIds(1)[1]).name, "Kid");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(editor->tappedNode, a);
}

TEST_F(TextInputTest, CanvasTakesNoTouchesWhileTheBoxIsOpen) {
    HelloWorld* editor = openMap(map_);
    edit(editor, editor->rootNode, HelloWorld::kEditNewChildTitle);
    const eng::Vec2 rootAt = onScreen(editor->rootNode);
    eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
    d->dispatchTouch(Phase::BEGAN, {200, 200});
    d->dispatchTouch(Phase::MOVED, {300, 250});
    advance(0.1f);
    d->dispatchTouch(Phase::ENDED, {300, 250});
    EXPECT_EQ(onScreen(editor->rootNode), rootAt);

    // An alert answered meanwhile does not hand the canvas back either; Done does.
    editor->show_alert_popup(0);
    editor->hide_alert_popup();
    EXPECT_FALSE(editor->appActive);
    editor->textBox->pressReturn();
    EXPECT_TRUE(editor->appActive);
    d->dispatchTouch(Phase::BEGAN, {200, 200});
    d->dispatchTouch(Phase::MOVED, {300, 250});
    advance(0.1f);
    d->dispatchTouch(Phase::ENDED, {300, 250});
    EXPECT_NE(onScreen(editor->rootNode), rootAt);
}

TEST_F(TextInputTest, EscapeAndLostFocusShowTheStoredTextAgain) {
    struct Case {
        const char* name;
        bool root;
        int id;
        std::string SprtNode::*field;
    };
    const Case cases[] = {
        {"title", false, HelloWorld::kEditNodeTitle, &SprtNode::title},
        {"note", false, HelloWorld::kEditNote, &SprtNode::note},
        {"link", false, HelloWorld::kEditNodeLink, &SprtNode::link},
        {"root title", true, HelloWorld::kEditRootTitle, &SprtNode::title},
        {"root note", true, HelloWorld::kEditRootNote, &SprtNode::note},
        {"root link", true, HelloWorld::kEditRootLink, &SprtNode::link},
    };
    HelloWorld* editor = openMap(map_);
    for (const Case& c : cases) {
        for (bool viaFocus : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (viaFocus ? ", focus lost" : ", escape"));
            SprtNode* node = c.root ? editor->rootNode : byTitle(editor, "A");
            const std::string stored = (*node).*c.field;
            const Row before = c.root ? mapRow() : row(1);
            edit(editor, node, c.id);
            editor->textBox->insertText("ZZ");
            EXPECT_EQ((*node).*c.field, stored + "ZZ");
            if (viaFocus) {
                InputBar::focusLost();
            } else {
                editor->textBox->cancelEditing();
            }
            EXPECT_FALSE(editor->isTextBoxOpen());
            EXPECT_TRUE(editor->appActive);
            EXPECT_EQ((*node).*c.field, stored);
            const Row after = c.root ? mapRow() : row(1);
            EXPECT_EQ(after.name, before.name);
            EXPECT_EQ(after.note, before.note);
            EXPECT_EQ(after.link, before.link);
        }
    }
}

TEST_F(TextInputTest, AnyTextIsStoredAndShownVerbatim) {
    const std::string longText(5000, 'x');
    const std::vector<std::string> texts = {
        "It's",
        "say \"hi\" -- 'quoted'; drop table table_node;",
        "a~!#b",
        "emoji \xF0\x9F\x98\x80\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
        "\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",
        "line1\nline2\r\nline3",
        "broken \xFF\xFE bytes",
        longText,
    };
    struct Field {
        const char* name;
        bool root;
        int id;
        std::string SprtNode::*field;
        std::string Row::*column;
    };
    const Field fields[] = {
        {"title", false, HelloWorld::kEditNodeTitle, &SprtNode::title, &Row::name},
        {"note", false, HelloWorld::kEditNote, &SprtNode::note, &Row::note},
        {"link", false, HelloWorld::kEditNodeLink, &SprtNode::link, &Row::link},
        {"root title", true, HelloWorld::kEditRootTitle, &SprtNode::title, &Row::name},
        {"root note", true, HelloWorld::kEditRootNote, &SprtNode::note, &Row::note},
        {"root link", true, HelloWorld::kEditRootLink, &SprtNode::link, &Row::link},
    };
    for (const Field& f : fields) {
        for (const std::string& t : texts) {
            SCOPED_TRACE(std::string(f.name) + ": " + t.substr(0, 40));
            HelloWorld* editor = app()->screens.editor;
            if (!editor) editor = openMap(map_);
            SprtNode* node = f.root ? editor->rootNode : editor->getNodeWithID(1);
            edit(editor, node, f.id);
            // The platform's keyboard hands over the whole text at once.
            editor->textBox->setText(t);
            editor->textBox->pressReturn();
            EXPECT_EQ((*node).*f.field, t);
            EXPECT_EQ((f.root ? mapRow() : row(1)).*f.column, t);
            if (f.field == &SprtNode::title) {
                EXPECT_EQ(node->titleLabel->getString(), t);
            }
            // Opened again, the map shows what is stored. Titles with the comma code are the
            // hierarchy text's, turned into commas when a map is plotted.
            if (t.find("~!#") != std::string::npos && f.field == &SprtNode::title) continue;
            editor = openMap(map_);
            node = f.root ? editor->rootNode : editor->getNodeWithID(1);
            EXPECT_EQ((*node).*f.field, t);
        }
    }
}

TEST_F(TextInputTest, EmptyTitles) {
    HelloWorld* editor = openMap(map_);
    const size_t nodes = editor->allNodes.size();
    // A new child without a title is not made, whether Done or Escape ends the box.
    edit(editor, editor->rootNode, HelloWorld::kEditNewChildTitle);
    editor->textBox->pressReturn();
    edit(editor, editor->rootNode, HelloWorld::kEditNewChildTitle);
    editor->textBox->insertText("gone");
    editor->textBox->cancelEditing();
    EXPECT_EQ(editor->allNodes.size(), nodes);
    EXPECT_EQ(rows().size(), 3u);

    // An existing node's title may be empty; the root's becomes "Untitled".
    edit(editor, byTitle(editor, "B"), HelloWorld::kEditNodeTitle);
    editor->textBox->setText("");
    editor->textBox->pressReturn();
    EXPECT_EQ(row(2).name, "");
    edit(editor, editor->rootNode, HelloWorld::kEditRootTitle);
    editor->textBox->setText("");
    editor->textBox->pressReturn();
    EXPECT_EQ(editor->rootNode->title, "Untitled");
    EXPECT_EQ(mapRow().name, "Untitled");
}

TEST_F(TextInputTest, BoxDoesNotOpenForANodeWithoutOne) {
    HelloWorld* editor = openMap(map_);
    editor->checkForSelecetedOpenNode();
    for (int id = HelloWorld::kEditNewChildTitle; id <= HelloWorld::kEditRootLink; ++id) {
        editor->open_keyboard_for_id(id);
        EXPECT_FALSE(editor->isTextBoxOpen()) << id;
    }
    EXPECT_TRUE(editor->appActive);
}

TEST_F(TextInputTest, ColourChosenWhileAddingAChildStaysForTheNextChildren) {
    HelloWorld* editor = openMap(map_);
    ASSERT_EQ(app()->selectedColor, 12);
    edit(editor, editor->rootNode, HelloWorld::kEditNewChildTitle);
    EXPECT_TRUE(editor->canPlotKeyboardColorBtns());
    editor->keyboard_colorBtn_clicked(7);
    editor->textBox->insertText("Kid");
    editor->textBox->pressReturn();
    edit(editor, editor->rootNode, HelloWorld::kEditNewChildTitle);
    editor->textBox->insertText("Second");
    editor->textBox->pressReturn();

    EXPECT_EQ(settings()->getIntegerForKey("LAST_SLECTED_COLOR", 0), 7);
    const std::vector<int> kids = childIds(0);
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(row(kids[2]).name, "Kid");
    EXPECT_EQ(row(kids[2]).color, 7);
    EXPECT_EQ(row(kids[3]).name, "Second");
    EXPECT_EQ(row(kids[3]).color, 7);
    EXPECT_EQ(byTitle(editor, "Kid")->colorId, 7);
    // The root's own colour is not a stored choice.
    EXPECT_EQ(editor->rootNode->colorId, 0);
}

TEST_F(TextInputTest, ColourBarRepaintsAnExistingNodeOnly) {
    HelloWorld* editor = openMap(map_);
    SprtNode* a = byTitle(editor, "A");
    struct Case {
        int id;
        bool offered;
        bool repaints;
    };
    // Offered for a new child's and a node's title; a note or link edit still repaints when a
    // platform bar sends a colour.
    const Case cases[] = {
        {HelloWorld::kEditNodeTitle, true, true},   {HelloWorld::kEditNote, false, true},
        {HelloWorld::kEditNodeLink, false, true},   {HelloWorld::kEditNewChildTitle, true, false},
        {HelloWorld::kEditRootTitle, false, false},
    };
    int colour = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SprtNode* node = c.id == HelloWorld::kEditRootTitle ? editor->rootNode : a;
        const int before = a->colorId;
        edit(editor, node, c.id);
        EXPECT_EQ(editor->canPlotKeyboardColorBtns(), c.offered);
        editor->keyboard_colorBtn_clicked(++colour);
        EXPECT_EQ(app()->selectedColor, colour);
        EXPECT_EQ(a->colorId, c.repaints ? colour : before);
        EXPECT_EQ(row(1).color, c.repaints ? colour : before);
        if (c.repaints) {
            EXPECT_EQ(a->textureColorId, colour);
        }
        editor->textBox->cancelEditing();
    }
    EXPECT_EQ(editor->rootNode->colorId, 0);

    // Not a node colour, or no box open: nothing happens.
    edit(editor, a, HelloWorld::kEditNodeTitle);
    editor->keyboard_colorBtn_clicked(99);
    editor->keyboard_colorBtn_clicked(-2);
    editor->textBox->pressReturn();
    editor->keyboard_colorBtn_clicked(3);
    EXPECT_EQ(app()->selectedColor, colour);
    EXPECT_EQ(row(1).color, a->colorId);
}

TEST_F(TextInputTest, BarButtonsAddAnotherChildAndASibling) {
    HelloWorld* editor = openMap(map_);
    SprtNode* a = byTitle(editor, "A");

    // "add another child" while renaming A: the title is kept and the next texts are children of A.
    edit(editor, a, HelloWorld::kEditNodeTitle);
    editor->keyboardCustomButtonsClicked(HelloWorld::kBarAddChild, "A2");
    EXPECT_EQ(row(1).name, "A2");
    EXPECT_TRUE(editor->isTextBoxOpen());
    EXPECT_EQ(editor->editId, HelloWorld::kEditNewChildTitle);
    EXPECT_EQ(app()->keyboard.keyboardPurpose, HelloWorld::kEditNewChildTitle);
    EXPECT_EQ(editor->textBox->getText(), "");
    EXPECT_FALSE(editor->appActive);
    editor->keyboardCustomButtonsClicked(HelloWorld::kBarAddChild, "C1");
    editor->textBox->insertText("C2");
    editor->textBox->pressReturn();
    std::vector<int> kidsOfA = childIds(1);
    ASSERT_EQ(kidsOfA.size(), 3u);  // A1, C1, C2
    EXPECT_EQ(row(kidsOfA[1]).name, "C1");
    EXPECT_EQ(row(kidsOfA[2]).name, "C2");

    // "add a sibling" while renaming C1: the next text is a child of C1's parent.
    SprtNode* c1 = byTitle(editor, "C1");
    edit(editor, c1, HelloWorld::kEditNodeTitle);
    editor->keyboardCustomButtonsClicked(HelloWorld::kBarAddSibling, "C1b");
    EXPECT_EQ(c1->title, "C1b");
    EXPECT_EQ(editor->selectedNode, a);
    editor->textBox->insertText("S");
    editor->textBox->pressReturn();
    kidsOfA = childIds(1);
    ASSERT_EQ(kidsOfA.size(), 4u);
    EXPECT_EQ(row(kidsOfA[3]).name, "S");

    // A new child's text, then "add another child", then Escape: the escape adds nothing.
    edit(editor, a, HelloWorld::kEditNewChildTitle);
    editor->keyboardCustomButtonsClicked(HelloWorld::kBarAddChild, "C3");
    editor->textBox->insertText("Never");
    editor->textBox->cancelEditing();
    EXPECT_EQ(childIds(1).size(), 5u);
    EXPECT_EQ(byTitle(editor, "Never"), nullptr);

    // On the root the sibling button does nothing: the text stays in the box, nothing is stored.
    edit(editor, editor->rootNode, HelloWorld::kEditRootTitle);
    editor->textBox->setText("Root!");
    editor->keyboardCustomButtonsClicked(HelloWorld::kBarAddSibling, "Root!");
    EXPECT_TRUE(editor->isTextBoxOpen());
    EXPECT_EQ(editor->editId, HelloWorld::kEditRootTitle);
    EXPECT_EQ(editor->textBox->getText(), "Root!");
    EXPECT_EQ(mapRow().name, "Root");
    editor->textBox->cancelEditing();

    // Without a node (a new map's title) and with the box closed, the buttons do nothing.
    const size_t count = rows().size();
    editor->keyboardCustomButtonsClicked(HelloWorld::kBarAddChild, "x");
    editor->open_keyboard_for_id(HelloWorld::kEditNewMapTitle);
    editor->keyboardCustomButtonsClicked(HelloWorld::kBarAddChild, "x");
    editor->keyboardCustomButtonsClicked(HelloWorld::kBarAddSibling, "x");
    editor->keyboardCustomButtonsClicked(7, "x");
    EXPECT_EQ(editor->editId, HelloWorld::kEditNewMapTitle);
    editor->textBox->cancelEditing();
    EXPECT_EQ(rows().size(), count);
}

TEST_F(TextInputTest, NoteEditClosesThePanelAndMarksTheNode) {
    HelloWorld* editor = openMap(map_);
    SprtNode* b = byTitle(editor, "B");
    edit(editor, b, HelloWorld::kEditNote);
    b->showAssets_Notes();  // as the popup does after opening the box
    editor->textBox->insertText("Remember");
    EXPECT_EQ(b->noteLabel->getString(), "Remember");
    editor->textBox->pressReturn();
    EXPECT_FALSE(b->noteOpen);
    EXPECT_EQ(row(2).note, "Remember");
    // The selected node shows its buttons again, note marker included.
    EXPECT_TRUE(b->buttonsShown);
    EXPECT_TRUE(b->noteButton->isVisible());
}

}  // namespace
