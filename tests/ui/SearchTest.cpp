// Search in the map: matching, the result rows under the search box, scrolling and picking
// them, the end of typing, and results that go stale.
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/TextBox.h"
#include "platform/Gateway.h"
#include "tests/ui/HudFixture.h"

namespace {

// Drives the map's search as a user would, by tapping the search control, feeding text to the open
// text box and touching the result rows, then compares the editor's result ids, the rows built
// from them and the look of the box. The fixture's map_, editor_ and hud_ are the state the
// helpers share: openTitles fills them, startTyping needs them and opens the text box, and type
// needs that open box. Tests that build their own tree set the three themselves. Time moves only
// through advance, so a check on something animated or delayed has to come after enough of it.
class SearchTest : public HudTest {
protected:
    // A root with the titles the matching cares about; returns the editor.
    HelloWorld* openTitles(Window window, const std::vector<std::string>& titles) {
        // The window comes first because the centre and the layout scale read below are those of
        // the window just set up.
        setUpWindow(window.width, window.height);
        map_ = addMap("Root");
        const eng::Vec2 c = centre();
        const float s = app()->metrics.layoutScaleX;
        // Ids count up from 1 in the order of the titles, under parent 0 at level 1, so tests can
        // expect results in the order they passed the titles.
        int id = 1;
        for (const std::string& t : titles) {
            // Steps of 0.7 radians spread the nodes on an ellipse around the centre. Nine steps
            // make 6.3, just over a full turn, so the tenth title lands almost on the first; a
            // test that taps nodes should stay below ten titles.
            const float angle = static_cast<float>(id) * 0.7f;
            addNode(map_, id, 0, 1, c.x + std::cos(angle) * 320 * s, c.y + std::sin(angle) * 250 * s, t);
            ++id;
        }
        editor_ = openMap(map_, 1.5f);
        hud_ = editor_->hud;
        return editor_;
    }
    // The search control the user taps: the box on tablets, the magnifier button on phones.
    void startTyping() {
        tapOn(app()->metrics.isPhone ? hud_->searchBtn : hud_->searchBox);
        // A failing ASSERT returns from this helper only, not from the test that called it, so the
        // caller's next lines still run.
        ASSERT_TRUE(editor_->isTextBoxOpen());
        ASSERT_EQ(editor_->editId, HelloWorld::kEditSearchText);
    }
    // The string goes in as one insertion after the text already there, so successive calls build
    // up one query.
    void type(const std::string& text) { editor_->textBox->insertText(text); }
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> out;
        for (eng::Sprite* row : hud_->searchRows) {
            // The label is taken to be the row's last child, so a row must have at least one
            // child. If the last child is no label, "?" makes the comparison fail instead of
            // crashing the test.
            auto* label = dynamic_cast<eng::Label*>(row->getChildren().back());
            out.push_back(label ? label->getString() : "?");
        }
        return out;
    }
    // Full titles, looked up from the result ids at the moment of the call, whereas rowTexts gives
    // the possibly shortened text on screen. An id that no longer leads to a node reads as "?".
    std::vector<std::string> resultTitles() const {
        std::vector<std::string> out;
        for (int id : editor_->searchResults) {
            const SprtNode* n = editor_->searchResultNode(id);
            out.push_back(n ? n->title : "?");
        }
        return out;
    }
    // The ids of the nodes on the canvas whose titles match, in allNodes order: the list the
    // search gave when it walked the sprites.
    static std::vector<int> canvasMatches(HelloWorld* editor, const std::string& typed) {
        std::vector<int> out;
        for (const auto& n : editor->allNodes) {
            // Dead and cut nodes are passed over here, so a search that still listed one would
            // differ from this list. The typed text is lowered before the call, as
            // titleMatchesQuery is given a lowered query throughout.
            if (n->isAlive && !n->isCut &&
                HelloWorld::titleMatchesQuery(n->title, HelloWorld::lowerAscii(typed)))
                out.push_back(n->nodeId);
        }
        return out;
    }
    static float heightOf(const eng::Node* n) { return n->getContentSize().height; }
    static float widthOf(const eng::Node* n) { return n->getContentSize().width; }
};

TEST_F(SearchTest, QueryMatchesTheStartOfAnyWordIgnoringAsciiCaseOnly) {
    struct Case {
        const char* title;
        const char* typed;
        bool matches;
    };
    // A match needs the whole query at the start of the title or right after a space. In "a  b"
    // the text after the first space is " b", which equals the query; in "map " nothing follows
    // the space, so the query " " finds no room.
    const Case cases[] = {
        {"Map", "ma", true},
        {"My map", "ma", true},
        {"road MAP", "ma", true},
        {"Roadmap", "ma", false},
        {"MAP", "MA", true},
        {"\xC3\x89mile", "\xC3\xA9mile", false},  // "Émile" typed as "émile": only ASCII is folded
        {"\xC3\xA9mile", "\xC3\xA9mi", true},
        {"x a bc", "a b", true},  // the test resumes after each space with the whole query
        {"x a bc", "a bcd", false},
        {"x    map", "ma", true},  // a run of spaces before the word
        {"map ", " ", false},
        {"a  b", " b", true},
        {"ma", "map", false},
        {"", "m", false},
        {"tab\tmap", "map", false},  // only spaces start words
    };
    for (const Case& c : cases) {
        // The title is passed in its own case while the query is lowered, so "road MAP" matching
        // "ma" shows that the matcher folds the title itself. EXPECT lets the remaining cases run
        // after a failure, and the message names the pair.
        EXPECT_EQ(HelloWorld::titleMatchesQuery(c.title, HelloWorld::lowerAscii(c.typed)), c.matches)
            << '"' << c.title << "\" / \"" << c.typed << '"';
    }
    // Bytes outside ASCII must pass through untouched: "É" stays C3 89 and does not become C3 A9,
    // which is why "Émile" and "émile" differ in the table above.
    EXPECT_EQ(HelloWorld::lowerAscii("AbC \xC3\x89Z"), "abc \xC3\x89z");
    // Very many spaces cost neither stack nor a crash.
    EXPECT_TRUE(HelloWorld::titleMatchesQuery(std::string(200000, ' ') + "map", "ma"));
    EXPECT_FALSE(HelloWorld::titleMatchesQuery(std::string(200000, ' '), "ma"));
}

TEST_F(SearchTest, RowsFollowTheTypedTextInNodeOrderEachNodeOnce) {
    const std::string longTitle =
        "Maps of a very long title that goes on";  // 25 bytes: "Maps of a very long title"
    // 2 + 22 bytes come before the "é", so a cut at 25 bytes would fall inside the letter. The row
    // has to drop the whole letter and show 24 bytes.
    const std::string straddling = "Ma" + std::string(22, 'x') + "\xC3\xA9" + "z";  // "é" at bytes 25-26
    for (Window window : {kPhone, kTablet}) {
        SCOPED_TRACE(window.name);
        // "Roadmap" has the query only inside a word and must stay out. "map of maps" fits at two
        // words and must still be listed once.
        openTitles(window, {"Map", "Roadmap", "My map", "road MAP", "map of maps", longTitle, straddling});
        startTyping();
        EXPECT_TRUE(app()->session.keepSearch);
        EXPECT_EQ(hud_->searchBoxLabel->getString(), "");
        EXPECT_FALSE(hud_->searchBox->isEnabled());

        // The same six titles match "M" and "Ma", so rows left over from the first letter would
        // show up as duplicates in the lists compared below.
        type("M");
        type("a");
        EXPECT_EQ(hud_->searchBoxLabel->getString(), "Ma");
        EXPECT_EQ(resultTitles(), (std::vector<std::string>{"Map", "My map", "road MAP", "map of maps",
                                                            longTitle, straddling}));
        EXPECT_EQ(rowTexts(),
                  (std::vector<std::string>{"Map", "My map", "road MAP", "map of maps",
                                            "Maps of a very long title", "Ma" + std::string(22, 'x')}));
        ASSERT_TRUE(hud_->searchRowsShown);

        // A column under the box, each row one gap below the one before.
        const float s = app()->metrics.layoutScaleX, gap = 0.8f * s;
        const float boxH = heightOf(hud_->searchBox);
        for (size_t i = 0; i < hud_->searchRows.size(); ++i) {
            eng::Sprite* row = hud_->searchRows[i];
            EXPECT_EQ(row->getParent(), hud_);
            EXPECT_EQ(row->getTag(), static_cast<int>(i));
            const float rowH = heightOf(row), k = static_cast<float>(i);
            // On phones the column hangs from the search box's own position. With a box and rows
            // 40 high and a gap of 0.8, the rows lie 40.8, 81.6 and 122.4 below it.
            if (app()->metrics.isPhone) {
                EXPECT_FLOAT_EQ(row->getPositionX(), hud_->searchBox->getPositionX());
                EXPECT_FLOAT_EQ(row->getPositionY(), hud_->searchBox->getPositionY() - rowH / 2 - boxH / 2 -
                                                         gap - k * (gap + rowH));
            } else {
                // On tablets the heights count from the top bar instead: half the bar, half the
                // box and one gap down to the first row, then a row and a gap for each further
                // one. Only the x comes from the box, through middleOf.
                EXPECT_FLOAT_EQ(row->getPositionX(), middleOf(hud_->searchBox).x);
                EXPECT_FLOAT_EQ(row->getPositionY(), hud_->topBar->getPositionY() -
                                                         heightOf(hud_->topBar) / 2 - boxH / 2 - gap -
                                                         k * (gap + rowH));
            }
            auto* label = dynamic_cast<eng::Label*>(row->getChildren().back());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getColor(), (eng::Color3B{0, 0, 0}));
            EXPECT_FLOAT_EQ(label->getSystemFontSize(), 15 * app()->metrics.fontScaleY);
            EXPECT_EQ(label->getPosition(), eng::Vec2(widthOf(row) / 2, rowH / 2));
        }

        // Narrower, then nothing: the rows follow; a query with no match shows none.
        type("p o");
        // The text is now "Map o". The long title begins "Maps", so it fails at the fourth byte,
        // and only "map of maps" still fits.
        EXPECT_EQ(resultTitles(), (std::vector<std::string>{"map of maps"}));
        type("x");
        EXPECT_TRUE(hud_->searchRows.empty());
        EXPECT_FALSE(hud_->searchRowsShown);
        // "Map ox" has six characters, so six deletions empty the text. An empty query must list
        // nothing, even though an empty string is a prefix of every title.
        for (int i = 0; i < 6; ++i) editor_->textBox->deleteBackward();
        EXPECT_TRUE(hud_->searchRows.empty());
        EXPECT_EQ(hud_->searchBoxLabel->getString(), "");

        // Done with an empty text: idle again, placeholder back, the magnifier to the right.
        editor_->textBox->pressReturn();
        EXPECT_EQ(hud_->searchBoxLabel->getString(), "Search node here");
        // Ending with an empty text is not a failed search, so no message may appear, unlike
        // ending with a text that matches nothing.
        EXPECT_TRUE(messages_.empty());
        advance(0.55f);
        const float boxW = widthOf(hud_->searchBox);
        EXPECT_FLOAT_EQ(hud_->magnifier->getPositionX(), boxW - widthOf(hud_->magnifier) / 2 - 5);
        EXPECT_FLOAT_EQ(hud_->searchBoxLabel->getPositionX(), 10 * s);
        EXPECT_TRUE(hud_->searchBox->isEnabled());
        EXPECT_EQ(hud_->searchBox->isVisible(), !app()->metrics.isPhone);
        if (app()->metrics.isPhone) {
            EXPECT_TRUE(hud_->searchBtn->isVisible());
        }
    }
}

TEST_F(SearchTest, TypingLookOfTheBoxAndTheTwentyByteLabel) {
    for (Window window : {kPhone, kTablet}) {
        SCOPED_TRACE(window.name);
        openTitles(window, {"Alpha"});
        const float s = app()->metrics.layoutScaleX;
        startTyping();
        EXPECT_TRUE(hud_->searchBox->isVisible());
        if (app()->metrics.isPhone) {
            EXPECT_FALSE(hud_->searchBtn->isVisible());
        }
        // The magnifier and the label slide to their typing places, so their positions are read
        // only after the slide has had time to end.
        advance(0.35f);
        EXPECT_FLOAT_EQ(hud_->magnifier->getPositionX(), widthOf(hud_->magnifier) / 2 + 5);
        EXPECT_FLOAT_EQ(hud_->searchBoxLabel->getPositionX(), 35 * s);

        const std::string digits = "1234567890123456789";
        type(digits + "\xC3\xA9");  // 21 bytes: the "é" does not fit in 20
        EXPECT_EQ(hud_->searchBoxLabel->getString(), digits);
        // Only the label is shortened; searchStr keeps the whole text, so matching is not limited
        // to what fits in the box.
        EXPECT_EQ(hud_->searchStr, digits + "\xC3\xA9");
        // 19 digits and one "é" make 20 characters in 21 bytes. Twenty deletions empty the text
        // because one deletion takes a whole character, not a byte.
        for (int i = 0; i < 20; ++i) editor_->textBox->deleteBackward();
        type(
            "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // 22 bytes
        // Ten two-byte letters fill the 20 bytes exactly, so the limit itself is allowed and only
        // the eleventh letter is dropped.
        EXPECT_EQ(hud_->searchBoxLabel->getString(),
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
        editor_->textBox->cancelEditing();
        advance(0.6f);
    }
}

TEST_F(SearchTest, DoneWithNoMatchTellsSoAndEndsTheSearch) {
    openTitles(kPhone, {"Alpha", "Beta"});
    startTyping();
    type("zeta");
    editor_->textBox->pressReturn();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].first, "No Match Found");
    EXPECT_EQ(messages_[0].second,
              "The node you are trying to search is not available. Try seaching another node.");
    EXPECT_EQ(hud_->searchBoxLabel->getString(), "Search node here");
    EXPECT_FALSE(hud_->searchBox->isVisible());
    EXPECT_TRUE(hud_->searchBtn->isVisible());
    EXPECT_EQ(editor_->textBox->getText(), "");
    // The editor takes touches again half a second later.
    EXPECT_FALSE(editor_->appActive);
    advance(0.55f);
    EXPECT_TRUE(editor_->appActive);
}

TEST_F(SearchTest, DoneWithOneMatchCentresItAtOnceAndUnfoldsItsAncestors) {
    for (Window window : {kPhone, kTablet}) {
        SCOPED_TRACE(window.name);
        setUpWindow(window.width, window.height);
        map_ = addMap("Root");
        const eng::Vec2 c = centre();
        const float s = app()->metrics.layoutScaleX;
        addNode(map_, 1, 0, 1, c.x + 300 * s, c.y + 100 * s, "Alpha");
        addNode(map_, 2, 1, 2, c.x + 500 * s, c.y + 200 * s, "Alpha deep");
        addNode(map_, 3, 2, 3, c.x + 700 * s, c.y + 300 * s, "Hidden gem");
        addNode(map_, 4, 0, 1, c.x - 300 * s, c.y, "Beta");
        editor_ = openMap(map_, 1.5f);
        hud_ = editor_->hud;
        SprtNode* alpha = byTitle(editor_, "Alpha");
        SprtNode* deep = byTitle(editor_, "Alpha deep");
        SprtNode* gem = byTitle(editor_, "Hidden gem");
        deep->collapseNodes(nullptr);
        // Both ancestors are folded on their own, the inner one first. Unfolding only the direct
        // parent of "Hidden gem" would leave it hidden under "Alpha", so the search has to open
        // the whole chain.
        alpha->collapseNodes(nullptr);
        ASSERT_FALSE(gem->isShown);

        startTyping();
        type("gem");
        ASSERT_EQ(hud_->searchRows.size(), 1u);
        // With a single result, ending the typing picks it without a tap on its row. The selection
        // and the unfolding are checked at once, the centring only after the view has had time to
        // move.
        editor_->textBox->pressReturn();
        EXPECT_EQ(editor_->selectedNode, gem);
        EXPECT_FALSE(alpha->isCollapsed);
        EXPECT_FALSE(deep->isCollapsed);
        EXPECT_TRUE(gem->isShown);
        advance(0.3f);
        EXPECT_NEAR(onScreen(gem).x, c.x, 1e-3);
        EXPECT_NEAR(onScreen(gem).y, c.y, 1e-3);
        EXPECT_TRUE(gem->isVisible());
        // The row stays, grey, until the search ends.
        ASSERT_EQ(hud_->searchRows.size(), 1u);
        EXPECT_EQ(hud_->searchRows[0]->getColor(), (eng::Color3B{166, 166, 166}));
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_F(SearchTest, RowsScrollOnlyWithinTheirLimits) {
    for (Window window : {kPhone, kTablet}) {
        SCOPED_TRACE(window.name);
        openTitles(window, {"Item 1", "Item 2", "Item 3", "Item 4", "Item 5", "Item 6", "Item 7", "Item 8"});
        startTyping();
        type("item");
        editor_->textBox->pressReturn();
        ASSERT_EQ(hud_->searchRows.size(), 8u);
        const bool phone = app()->metrics.isPhone;
        const float rowH = heightOf(hud_->searchRows.front());
        const float boxY = hud_->searchBox->getPositionY(), barY = hud_->topBar->getPositionY();
        // The first row comes down no further than just below where it was listed.
        const float lowestFirst = phone
                                      ? boxY - 1.2f * rowH
                                      : barY - heightOf(hud_->topBar) / 2 - heightOf(hud_->searchBox) / 2 - 5;
        const float highestLast = (phone ? boxY : barY) - 200;
        const float first0 = hud_->searchRows.front()->getPositionY();
        const float last0 = hud_->searchRows.back()->getPositionY();
        // The steps below need room in both directions: the first row must start above its lowest
        // place and the last row below its highest one.
        ASSERT_GT(first0, lowestFirst);
        ASSERT_LT(first0 - lowestFirst, 6);
        ASSERT_LT(last0, highestLast);

        struct Step {
            float dy;
            bool moves;
        };
        // With down = 4 and up = 100, the steps are -5 refused, -3 and +3 taken, +99 taken, +2
        // refused because only 1 is left, then -99 and 0 taken. The accepted steps add up to zero,
        // which the check after the loop relies on.
        const float down = first0 - lowestFirst, up = highestLast - last0;
        const Step steps[] = {
            {-(down + 1), false},
            {-(down - 1), true},
            {down - 1, true},  // back where they were
            {up - 1, true},
            {2, false},
            {-(up - 1), true},  // and back again
            {0, true},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.dy);
            std::vector<float> before;
            for (eng::Sprite* row : hud_->searchRows) before.push_back(row->getPositionY());
            hud_->moveSearchBtnsWithDiff(step.dy);
            for (size_t i = 0; i < before.size(); ++i) {
                // A step that would pass a limit is refused whole and not shortened to fit, and
                // the rows move together or not at all.
                EXPECT_FLOAT_EQ(hud_->searchRows[i]->getPositionY(), before[i] + (step.moves ? step.dy : 0));
            }
        }
        EXPECT_NEAR(hud_->searchRows.front()->getPositionY(), first0, 1e-3);
        // Typing left keepSearch set, so the first call spends it and the second one ends the
        // search and removes the rows.
        hud_->checkForOpenMenus();  // keepSearch
        hud_->checkForOpenMenus();
        ASSERT_TRUE(hud_->searchRows.empty());
        advance(0.6f);
    }
}

// Many results: only the rows in view (and a window's height below) are built; dragging the
// list builds the next ones, down to the last result, which stops where a short list's would.
TEST_F(SearchTest, RowsOfManyResultsAreBuiltAsTheyComeIntoView) {
    std::vector<std::string> titles;
    for (int i = 1; i <= 300; ++i) titles.push_back("Item " + std::to_string(i));
    openTitles(kPhone, titles);
    startTyping();
    type("item");
    editor_->textBox->pressReturn();
    ASSERT_EQ(editor_->searchResults.size(), 300u);
    const size_t built = hud_->searchRows.size();
    ASSERT_GT(built, 5u);
    ASSERT_LT(built, 100u);
    EXPECT_GE(hud_->searchRows.back()->getPositionY(), -2.0f * static_cast<float>(hud_->windowHeight));
    const float rowH = heightOf(hud_->searchRows.front());
    // The step count is capped so that a list which stops growing fails the size check below
    // instead of looping forever. A positive step moves the rows up, bringing later results into
    // view.
    for (int step = 0; step < 2000 && hud_->searchRows.size() < 300; ++step)
        hud_->moveSearchBtnsWithDiff(rowH);
    ASSERT_EQ(hud_->searchRows.size(), 300u);
    // Rows built during the drag must carry on the numbering of those built at the start, with no
    // gap and no index used twice.
    for (size_t i = 0; i < hud_->searchRows.size(); ++i)
        ASSERT_EQ(hud_->searchRows[i]->getTag(), static_cast<int>(i));
    // At the end the last row stays below the box, as the short list's limit has it.
    for (int step = 0; step < 50; ++step) hud_->moveSearchBtnsWithDiff(rowH);
    EXPECT_LE(hud_->searchRows.back()->getPositionY(), hud_->searchBox->getPositionY() - 200);
    EXPECT_EQ(rowTexts().back(), "Item 300");
}

TEST_F(SearchTest, TouchesOnTheRowsDragAndPickAndACanvasTouchEndsTheSearch) {
    for (Window window : {kPhone, kTablet}) {
        SCOPED_TRACE(window.name);
        openTitles(window, {"Item 1", "Item 2", "Item 3", "Item 4", "Item 5", "Item 6"});
        const float s = app()->metrics.layoutScaleX;
        startTyping();
        type("item");
        editor_->textBox->pressReturn();
        // Touches are not taken until half a second after typing ends, so the wait has to come
        // before the first touch.
        advance(0.55f);
        ASSERT_EQ(hud_->searchRows.size(), 6u);
        ASSERT_TRUE(app()->session.keepSearch);

        // A drag on the rows scrolls them and picks nothing.
        eng::Sprite* third = hud_->searchRows[2];
        const eng::Vec2 at = middleOf(third);
        const float y0 = third->getPositionY();
        touch(Phase::BEGAN, at);
        EXPECT_FALSE(app()->session.keepSearch);
        EXPECT_TRUE(editor_->searchDrag);
        touch(Phase::MOVED, at + eng::Vec2(0, 30));
        // The second move ends 60 above the start, and the row must have moved 60 in all, not 30 +
        // 60: a move adds only its distance from the previous one.
        touch(Phase::MOVED, at + eng::Vec2(0, 60));
        advance(kFrame);
        EXPECT_FLOAT_EQ(third->getPositionY(), y0 + 60);
        touch(Phase::ENDED, at + eng::Vec2(0, 60));
        EXPECT_FALSE(editor_->searchDrag);
        EXPECT_EQ(editor_->selectedNode, nullptr);
        for (eng::Sprite* row : hud_->searchRows) EXPECT_EQ(row->getColor(), (eng::Color3B{255, 255, 255}));

        // A tap (less than 5 points of travel) picks the row under the finger.
        const eng::Vec2 on = middleOf(hud_->searchRows[1]);
        // The point was read after the drag, since the rows now lie 60 higher than where they were
        // listed. Index 1 is the second title, "Item 2".
        touch(Phase::BEGAN, on);
        touch(Phase::MOVED, on + eng::Vec2(4 * s, 0));
        touch(Phase::ENDED, on + eng::Vec2(4 * s, 0));
        EXPECT_EQ(hud_->searchRows[1]->getColor(), (eng::Color3B{166, 166, 166}));
        EXPECT_EQ(hud_->searchRows[0]->getColor(), (eng::Color3B{255, 255, 255}));
        ASSERT_NE(editor_->selectedNode, nullptr);
        EXPECT_EQ(editor_->selectedNode->title, "Item 2");
        advance(0.3f);
        EXPECT_NEAR(onScreen(editor_->selectedNode).x, centre().x, 1e-3);
        EXPECT_NEAR(onScreen(editor_->selectedNode).y, centre().y, 1e-3);

        // The rows stay until a touch on the canvas ends the search.
        tapAt(emptyCanvas());
        // One canvas tap is enough here because the earlier touch on the rows had already cleared
        // keepSearch. Without such a touch it takes two, as the next test shows.
        EXPECT_TRUE(hud_->searchRows.empty());
        EXPECT_EQ(hud_->searchBoxLabel->getString(), "Search node here");
    }
}

TEST_F(SearchTest, FirstCanvasTouchAfterTypingKeepsTheRowsTheNextEndsTheSearch) {
    openTitles(kTablet, {"Item 1", "Item 2"});
    startTyping();
    type("item");
    editor_->textBox->pressReturn();
    advance(0.55f);
    ASSERT_EQ(hud_->searchRows.size(), 2u);
    tapAt(emptyCanvas());
    // The first tap only clears keepSearch, which typing had set; the rows survive it, and the
    // following tap finds the flag down and ends the search.
    EXPECT_FALSE(app()->session.keepSearch);
    EXPECT_EQ(hud_->searchRows.size(), 2u);
    tapAt(emptyCanvas());
    EXPECT_TRUE(hud_->searchRows.empty());
    EXPECT_FALSE(hud_->searchRowsShown);
}

TEST_F(SearchTest, DeletedAndCutNodesLeaveTheResults) {
    openTitles(kPhone, {"Alpha", "Apex", "Beta"});
    startTyping();
    type("a");
    editor_->textBox->pressReturn();
    advance(0.55f);
    // "Beta" has an "a" only inside the word, so it is no result for "a".
    ASSERT_EQ(resultTitles(), (std::vector<std::string>{"Alpha", "Apex"}));

    // Deleting a listed leaf ends the search before its row can be picked.
    SprtNode* apex = byTitle(editor_, "Apex");
    eng::RefPtr<SprtNode> keep(apex);
    // The extra reference held in keep outlasts the deletion, so the node object is still there
    // while the editor clears it from the results. The rows are checked one frame later.
    editor_->deleteNode(apex);
    advance(kFrame);
    EXPECT_TRUE(hud_->searchRows.empty());
    EXPECT_EQ(hud_->searchBoxLabel->getString(), "Search node here");

    // A cut node waits hidden for its paste: it is not found, and cutting a listed one ends
    // the search.
    startTyping();
    type("al");
    editor_->textBox->pressReturn();
    advance(0.55f);
    ASSERT_EQ(hud_->searchRows.size(), 1u);
    SprtNode* alpha = byTitle(editor_, "Alpha");
    // The long-press options are opened for the node before Cut is chosen, so the cut takes the
    // same path as a user's.
    editor_->showHideLogPressOptions(true, alpha);
    editor_->longPressOptionClicked(HelloWorld::kClipboardCut);
    ASSERT_TRUE(alpha->isCut);
    advance(kFrame);
    EXPECT_TRUE(hud_->searchRows.empty());
    startTyping();
    type("al");
    // "Alpha" still exists and its title still fits "al", so an empty list here can only come from
    // leaving cut nodes out.
    EXPECT_TRUE(editor_->searchResults.empty());
    EXPECT_TRUE(hud_->searchRows.empty());
    editor_->textBox->cancelEditing();
}

// The results come in the canvas's order, which is not the tree's: nodes added, moved (copied
// and the source deleted), deleted and brought back by undo, renamed, and a map imported.
TEST_F(SearchTest, ResultsKeepTheCanvasOrderThroughEditsMovesUndoAndImports) {
    setUpWindow(kPhone.width, kPhone.height);
    map_ = addMap("Root");
    const eng::Vec2 c = centre();
    const float s = app()->metrics.layoutScaleX;
    addNode(map_, 1, 0, 1, c.x + 300 * s, c.y + 100 * s, "Item a");
    addNode(map_, 2, 0, 1, c.x - 300 * s, c.y - 100 * s, "Item b");
    addNode(map_, 3, 1, 2, c.x + 500 * s, c.y + 250 * s, "Item c");
    editor_ = openMap(map_, 1.5f);
    hud_ = editor_->hud;
    const auto check = [&](const char* step, const std::vector<std::string>& titles) {
        SCOPED_TRACE(step);
        // Calls the search directly, without the text box. The result ids are held against a walk
        // over allNodes and the titles against a written list, so neither a wrong order nor a
        // wrong canvas passes. Clearing the query at the end makes the next step start without
        // rows.
        editor_->searchTextChanged("Item");
        EXPECT_EQ(editor_->searchResults, canvasMatches(editor_, "Item"));
        EXPECT_EQ(resultTitles(), titles);
        EXPECT_EQ(rowTexts(), titles);
        editor_->searchTextChanged("");
    };
    check("opened", {"Item a", "Item b", "Item c"});

    editor_->addNewNode(byTitle(editor_, "Item a"), "Item d");
    advance(1.0f);
    // "Item d" is a child of "Item a" but comes last, because a new node joins the end of the
    // canvas order whatever its parent.
    check("added", {"Item a", "Item b", "Item c", "Item d"});

    // The long-press popup's cut and paste.
    const auto clipboard = [&](const char* title, int option) {
        SprtNode* n = byTitle(editor_, title);
        editor_->selectedNode = n;
        editor_->showHideLogPressOptions(true, n);
        editor_->longPressOptionClicked(option);
        editor_->showHideLogPressOptions(false, n);
        advance(1.0f);
    };
    clipboard("Item c", HelloWorld::kClipboardCut);
    check("cut", {"Item a", "Item b", "Item d"});
    // "Item c" was a child of "Item a" and now goes under "Item b". The paste makes a new node, so
    // it moves behind "Item d" in the order.
    clipboard("Item b", HelloWorld::kClipboardPaste);
    check("moved", {"Item a", "Item b", "Item d", "Item c"});

    editor_->deleteNode(byTitle(editor_, "Item a"));
    advance(kFrame);
    // Deleting "Item a" takes its child "Item d" along, while "Item c" stays because it was moved
    // to "Item b" before.
    check("deleted", {"Item b", "Item c"});
    ASSERT_TRUE(editor_->undoEdit());
    advance(1.0f);
    check("undone", {"Item b", "Item c", "Item a", "Item d"});  // back on the canvas last

    SprtNode* b = byTitle(editor_, "Item b");
    b->updateTitle("Other b");
    editor_->storeNodeText(b);
    check("renamed", {"Item c", "Item a", "Item d"});
    // The new title must count at once in both directions: "Item" no longer finds the node, and
    // "oth" does.
    editor_->searchTextChanged("oth");
    EXPECT_EQ(resultTitles(), (std::vector<std::string>{"Other b"}));
    editor_->searchTextChanged("");

    Gateway().parseCSVStringAndPlotMap(
        "ID,Items,Notes,Link,Color,PosX,PosY\n1,Imported,,,0,640,360\n1.1,Item x,,,2,800,400\n"
        "1.2,Item y,,,2,500,300\n1.1.1,Item z,,,2,900,500\n");
    advance(1.5f);
    // The import opens its map in the editor now on screen, so editor_ and hud_ are fetched again
    // before use. The check lambda reads these members when called and so follows the change.
    editor_ = app()->screens.editor;
    ASSERT_NE(editor_, nullptr);
    hud_ = editor_->hud;
    // The order is that of the CSV rows. Walking the tree would give "Item x", "Item z", "Item y",
    // as 1.1.1 lies under 1.1. The root "Imported" does not start with "Item" and stays out.
    check("imported", {"Item x", "Item y", "Item z"});
}

}  // namespace
