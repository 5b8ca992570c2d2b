// The export sheet: its layout on phones and tablets, the flow from the kinds to the saving
// targets and back, and closing it.
#include "engine/NodeSize.h"
#include "tests/export/ExportFixture.h"
#include "ui/Popup_NodeTap.h"
#include "ui/SavedFileLine.h"

namespace {

// Drives the export sheet through taps and simulated time, then checks what the sheet, the editor
// and the recorded launches and messages show. A test opens a small map with openSampleSheet,
// which leaves the risen sheet in sheet_; picking a kind sends the sheet down, the export runs,
// and it rises again with the saving targets. Since these steps are animated, each tap that moves
// the sheet needs enough advance() before the outcome is checked. The last test needs no editor
// and checks the wording of the saved file line alone.
class ExportPopupTest : public ExportTest {
protected:
    // On a phone the Export button is reached through the side panel, so the menu button is tapped
    // first and a second is given for the panel to open; a tablet has the button in reach at once.
    // The function returns void because the ASSERT macros require it, and a failed one ends this
    // helper only.
    void openSampleSheet(Window window) {
        ASSERT_NE(openSmallMap(window), nullptr);
        tapOn(hud_->isPhone ? hud_->menuBtn : hud_->exportBtn);
        if (hud_->isPhone) {
            advance(1.0f);
            tapOn(hud_->exportBtn);
        }
        sheet_ = editor_->exportPopup;
        ASSERT_NE(sheet_, nullptr);
        // Two frames more than the slide itself, so the sheet is at rest before a test measures it
        // or taps one of its buttons.
        advance(ExportPopup::kSlideSeconds + 2 * kFrame);
    }
    static eng::Rect box(const eng::Node* n) { return n->getWorldBoundingBox(); }
    // Looks at direct children only and gives the first label found, or null when the button has
    // none.
    static eng::Label* labelOf(const eng::MenuItemImage* item) {
        for (const auto& c : item->getChildren())
            if (auto* l = dynamic_cast<eng::Label*>(c)) return l;
        return nullptr;
    }
    // In left to right order. The OPML and mind map buttons are not in this list; the test of the
    // saved file line reaches them by name.
    std::vector<eng::MenuItemImage*> kinds() const {
        return {sheet_->imageBtn, sheet_->pdfBtn, sheet_->csvBtn};
    }
    std::vector<eng::MenuItemImage*> targets() const {
        return {sheet_->galleryBtn, sheet_->mailBtn, sheet_->dropboxBtn, sheet_->openInBtn};
    }
    // True only when the whole row is visible. A false result may mean just one hidden button, so
    // tests that need the row gone check each button themselves.
    bool kindRowShown() const {
        for (auto* b : kinds())
            if (!b->isVisible()) return false;
        return true;
    }
    // Back belongs to this row, as it has a use only once a kind was chosen. Visibility is all
    // that counts here: a dimmed and disabled Gallery button still passes.
    bool targetRowShown() const {
        for (auto* b : targets())
            if (!b->isVisible()) return false;
        return sheet_->backBtn->isVisible();
    }

    // Not owned. Once the sheet is closed this pointer may dangle, so a test that looks at a
    // closed sheet holds its own reference.
    ExportPopup* sheet_ = nullptr;
};

TEST_F(ExportPopupTest, TheSheetRisesOntoTheBottomEdgeWithItsButtonsPlacedByTheRules) {
    for (const Window& window : kAllWindows) {
        SCOPED_TRACE(window.name);
        openSampleSheet(window);
        EXPECT_EQ(sheet_->getParent(), editor_);
        EXPECT_EQ(sheet_->getLocalZOrder(), HelloWorld::kHudZOrder + 1);
        EXPECT_FALSE(editor_->appActive);
        EXPECT_FALSE(hud_->exportBtn->isEnabled());

        const float w = static_cast<float>(window.width), s = app()->metrics.layoutScaleX;
        // The gap between neighbours is a design value scaled with the window's width, so the same
        // rule can be checked in every window of the loop.
        const float gap = ExportPopup::kGap * s;
        const eng::Rect sheet = box(sheet_->sheet);
        EXPECT_NEAR(sheet.getMinY(), 0, 0.01);  // rests on the bottom edge
        EXPECT_NEAR(sheet.getMidX(), w / 2, 0.01);
        EXPECT_EQ(sheet_->sheet->getOpacity(), ExportPopup::kSheetOpacity);

        // Button positions are relative to the sheet and are compared with its size, while box()
        // gives world coordinates for gaps and window edges. With a sheet 360 high, the rows sit
        // at 360 / 1.8 = 200.
        const float sw = eng::widthOf(sheet_->sheet), sh = eng::heightOf(sheet_->sheet);
        EXPECT_NEAR(sheet_->pdfBtn->getPositionX(), sw / 2, 0.01);
        EXPECT_NEAR(sheet_->pdfBtn->getPositionY(), sh / 1.8f, 0.01);
        EXPECT_NEAR(box(sheet_->pdfBtn).getMinX() - box(sheet_->imageBtn).getMaxX(), gap, 0.01);
        EXPECT_NEAR(box(sheet_->csvBtn).getMinX() - box(sheet_->pdfBtn).getMaxX(), gap, 0.01);
        // Four targets have no middle button, so Email is set one button width left of the centre
        // and the others follow from it by the gap. In a sheet 600 wide with buttons of 100, Email
        // is at 300 - 100 = 200.
        EXPECT_NEAR(sheet_->mailBtn->getPositionX(), sw / 2 - eng::widthOf(sheet_->mailBtn), 0.01);
        EXPECT_NEAR(box(sheet_->mailBtn).getMinX() - box(sheet_->galleryBtn).getMaxX(), gap, 0.01);
        EXPECT_NEAR(box(sheet_->dropboxBtn).getMinX() - box(sheet_->mailBtn).getMaxX(), gap, 0.01);
        EXPECT_NEAR(box(sheet_->openInBtn).getMinX() - box(sheet_->dropboxBtn).getMaxX(), gap, 0.01);
        for (auto* b : targets()) EXPECT_FLOAT_EQ(b->getPositionY(), sheet_->pdfBtn->getPositionY());
        for (auto* b : kinds()) EXPECT_FLOAT_EQ(b->getPositionY(), sheet_->pdfBtn->getPositionY());
        EXPECT_NEAR(box(sheet_->closeBtn).getMaxX(), w, 0.01);  // touches the window's right edge
        EXPECT_NEAR(box(sheet_->backBtn).getMinX(), 0, 0.01);   // and Back its left edge
        // Measured down from the sheet's top: a sheet 280 high with a button of 70 puts it at 280
        // - 70 / 1.4 = 230.
        EXPECT_NEAR(sheet_->closeBtn->getPositionY(), sh - eng::heightOf(sheet_->closeBtn) / 1.4f, 0.01);
        EXPECT_FLOAT_EQ(sheet_->backBtn->getPositionY(), sheet_->closeBtn->getPositionY());

        // Labels: under the kind and target buttons, on Close and Back.
        const std::pair<eng::MenuItemImage*, const char*> labels[] = {{sheet_->imageBtn, "Image"},
                                                                      {sheet_->pdfBtn, "PDF"},
                                                                      {sheet_->csvBtn, "CSV"},
                                                                      {sheet_->galleryBtn, "Save To Gallery"},
                                                                      {sheet_->mailBtn, "Email Map"},
                                                                      {sheet_->dropboxBtn, "Save To Dropbox"},
                                                                      {sheet_->openInBtn, "Save To iCloud"},
                                                                      {sheet_->closeBtn, "Close"},
                                                                      {sheet_->backBtn, "Back"}};
        // At a vertical scale of 1 this gives 16 on a phone and 12 on a tablet; Close and Back use
        // one and a half times that, 24 and 18.
        const float size = (app()->metrics.isPhone ? 16.0f : 12.0f) * app()->metrics.layoutScaleY;
        for (const auto& [button, text] : labels) {
            SCOPED_TRACE(text);
            eng::Label* l = labelOf(button);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->getString(), text);
            EXPECT_NEAR(l->getPositionX(), eng::widthOf(button) / 2, 0.01);
            const bool corner = button == sheet_->closeBtn || button == sheet_->backBtn;
            EXPECT_FLOAT_EQ(l->getSystemFontSize(), corner ? 1.5f * size : size);
            if (corner) {
                EXPECT_EQ(l->getColor(), eng::Color3B(0, 150, 240));
                EXPECT_NEAR(l->getPositionY(), eng::heightOf(button) / 2, 0.01);
            } else {
                EXPECT_EQ(l->getColor(), eng::Color3B(50, 50, 50));
                // Children are placed from the button's bottom left corner, so a negative y hangs
                // the caption below the picture: a label 20 high is at -20.
                EXPECT_NEAR(l->getPositionY(), -eng::heightOf(l), 0.01);
            }
        }
        EXPECT_TRUE(kindRowShown());
        for (auto* b : targets()) EXPECT_FALSE(b->isVisible());
        EXPECT_FALSE(sheet_->backBtn->isVisible());
        EXPECT_TRUE(sheet_->closeBtn->isVisible());
    }
}

TEST_F(ExportPopupTest, OpeningTheSheetClosesTheSelectedNodesPopupAndNote) {
    ASSERT_NE(openSmallMap(kPhone), nullptr);
    SprtNode* alpha = byTitle(editor_, "Alpha");
    editor_->nodeSelected(alpha);
    editor_->showHideTappedOptions(true, alpha);
    // Without this check the expectations below would also hold if the popup had never been shown.
    ASSERT_TRUE(editor_->nodeTapPopup->isVisible());
    editor_->plotExportPopup();
    EXPECT_FALSE(editor_->nodeTapPopup->isVisible());
    EXPECT_EQ(editor_->selectedNode, nullptr);
    EXPECT_FALSE(alpha->buttonsShown);
    editor_->plotExportPopup();  // a second press while it is up adds nothing
    // Counts the editor's children instead of comparing exportPopup, because a second sheet could
    // be added while that pointer still named a single one.
    int sheets = 0;
    for (const auto* c : editor_->getChildren()) sheets += dynamic_cast<const ExportPopup*>(c) ? 1 : 0;
    EXPECT_EQ(sheets, 1);
}

TEST_F(ExportPopupTest, KindsLeadToTheTargetsGalleryOnlyForPicturesAndCloseGivesTheEditorBack) {
    openSampleSheet(kPhone);

    // CSV: the sheet drops behind the busy indicator and comes back with the targets.
    tapOn(sheet_->csvBtn);
    EXPECT_TRUE(editor_->busyShown);
    // The sheet notes the kind at the tap; the editor's exportType is checked only after the slide
    // down, when the export has run.
    EXPECT_EQ(sheet_->exportKind, HelloWorld::kExportCsv);
    advance(ExportPopup::kSlideSeconds + 2 * kFrame);
    EXPECT_EQ(editor_->exportType, HelloWorld::kExportCsv);
    EXPECT_FALSE(editor_->busyShown);
    EXPECT_TRUE(targetRowShown());
    for (auto* b : kinds()) EXPECT_FALSE(b->isVisible());
    // The targets are already switched on while the sheet is still below, so a second slide must
    // pass before its resting place can be checked.
    advance(ExportPopup::kSlideSeconds);
    EXPECT_NEAR(box(sheet_->sheet).getMinY(), 0, 0.01);
    // A CSV is no picture, so Gallery stays in the row but is dimmed and takes no taps.
    EXPECT_EQ(sheet_->galleryBtn->getOpacity(), ExportPopup::kDimmedOpacity);
    EXPECT_FALSE(sheet_->galleryBtn->isEnabled());
    tapOn(sheet_->galleryBtn);  // ignored
    EXPECT_TRUE(messages_.empty());

    // Back to the kinds; the picture then makes Gallery usable again.
    tapOn(sheet_->backBtn);
    EXPECT_TRUE(kindRowShown());
    EXPECT_FALSE(sheet_->galleryBtn->isVisible());
    tapOn(sheet_->imageBtn);
    advance(ExportPopup::kSlideSeconds + 3 * kFrame);
    EXPECT_EQ(editor_->exportType, HelloWorld::kExportImage);
    EXPECT_TRUE(exists(writable() + "Arborix"));
    advance(ExportPopup::kSlideSeconds);
    EXPECT_TRUE(targetRowShown());
    EXPECT_EQ(sheet_->galleryBtn->getOpacity(), ExportPopup::kFullOpacity);
    EXPECT_TRUE(sheet_->galleryBtn->isEnabled());

    // A target pressed twice acts twice; the sheet stays.
    tapOn(sheet_->mailBtn);
    tapOn(sheet_->mailBtn);
    // The fixture's hook records each command line and starts nothing, so both presses can be
    // counted and compared.
    ASSERT_EQ(launches_.size(), 2u);
    EXPECT_EQ(launches_[0], launches_[1]);
    EXPECT_EQ(launches_[0].front(), "xdg-email");
    EXPECT_EQ(editor_->exportPopup, sheet_);

    // Close: the sheet drops, the editor works again and the sheet is gone.
    eng::RefPtr<ExportPopup> watch(sheet_);
    tapOn(sheet_->closeBtn);
    // The editor stays inactive during the slide down and is given back only when the sheet has
    // gone.
    EXPECT_FALSE(editor_->appActive);
    advance(ExportPopup::kSlideSeconds + 2 * kFrame);
    EXPECT_EQ(editor_->exportPopup, nullptr);
    EXPECT_EQ(watch->getParent(), nullptr);
    EXPECT_TRUE(editor_->appActive);
    EXPECT_TRUE(hud_->exportBtn->isEnabled());
    EXPECT_FALSE(editor_->busyShown);
    // The Export button opens a fresh sheet.
    tapOn(hud_->menuBtn);
    advance(1.0f);
    tapOn(hud_->exportBtn);
    EXPECT_NE(editor_->exportPopup, nullptr);
    EXPECT_NE(editor_->exportPopup, watch.get());
}

TEST_F(ExportPopupTest, NoSecondChoiceOrCloseWhileTheExportIsUnderWay) {
    openSampleSheet(kPhone);
    // Taken while the sheet is at rest, as the button moves away with the sheet once a kind is
    // tapped.
    const eng::Vec2 close = middleOf(sheet_->closeBtn);
    tapOn(sheet_->pdfBtn);
    tapAt(close);  // the sheet is on its way down; Close must not cut the export short
    tapOn(sheet_->imageBtn);
    advance(ExportPopup::kSlideSeconds + 3 * kFrame);
    // Still PDF: the later tap on Image neither replaced the running export nor queued another.
    EXPECT_EQ(editor_->exportType, HelloWorld::kExportPdf);
    EXPECT_NE(editor_->exportPopup, nullptr);
    EXPECT_TRUE(targetRowShown());
}

TEST_F(ExportPopupTest, DropboxKeepsTheComingSoonMessageAndOpenInOpensTheExport) {
    openSampleSheet(kTablet);
    tapOn(sheet_->csvBtn);
    // One slide down and one up, as the targets can be tapped only when the sheet is back.
    advance(2 * ExportPopup::kSlideSeconds + 2 * kFrame);
    tapOn(sheet_->dropboxBtn);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].second, "Coming soon.. Check for updates.");
    tapOn(sheet_->openInBtn);
    ASSERT_EQ(launches_.size(), 1u);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(launches_[0], (std::vector<std::string>{"xdg-open", writable() + "Root map.csv"}));
}

TEST_F(ExportPopupTest, ALineUnderTheTargetsNamesTheFileWrittenAndItsFolder) {
    openSampleSheet(kPhone);
    const std::string folder = dir_;  // the writable directory
    const struct {
        eng::MenuItemImage* button;
        const char* file;
    } cases[] = {{sheet_->imageBtn, "Root map.png"},
                 {sheet_->pdfBtn, "Root map.pdf"},
                 {sheet_->csvBtn, "Root map.csv"},
                 {sheet_->opmlBtn, "Root map.opml"},
                 {sheet_->mindMapBtn, "Root map.mm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(sheet_->savedLine->isVisible());
        tapOn(c.button);
        advance(2 * ExportPopup::kSlideSeconds + 3 * kFrame);
        ASSERT_TRUE(targetRowShown());
        EXPECT_TRUE(sheet_->savedLine->isVisible());
        EXPECT_EQ(sheet_->savedLine->getString(), std::string("Saved as \"") + c.file + "\" in " + folder);
        EXPECT_TRUE(exists(writable() + c.file));
        // Under the targets' captions, inside the window.
        const eng::Rect line = box(sheet_->savedLine);
        // World y grows upwards, so the line's top edge must be lower than the caption's bottom
        // edge.
        EXPECT_LT(line.getMaxY(), box(labelOf(sheet_->mailBtn)).getMinY());
        EXPECT_GE(line.getMinY(), 0);
        EXPECT_GE(line.getMinX(), 0);
        EXPECT_LE(line.getMaxX(), static_cast<float>(kPhone.width));
        // Back hides the line and brings the kinds back, which the next round needs for its first
        // check and its tap.
        tapOn(sheet_->backBtn);
        EXPECT_FALSE(sheet_->savedLine->isVisible());
    }
    EXPECT_TRUE(exists(writable() + "Arborix"));  // the picture the targets hand on stays

    // A file that cannot be written is said so, not named.
    std::filesystem::remove(writable() + "Root map.csv");
    // A directory with something in it now holds the file's name, so it can neither be opened for
    // writing nor be replaced by a file moved over it.
    std::filesystem::create_directories(writable() + "Root map.csv/in the way");
    tapOn(sheet_->csvBtn);
    advance(2 * ExportPopup::kSlideSeconds + 3 * kFrame);
    EXPECT_EQ(sheet_->savedLine->getString(), "The file could not be written.");
}

// The home folder is shortened only where it ends at a folder boundary: /home/anna begins with
// /home/ann but stays whole. A home of "/" or an empty one shortens nothing, and a file directly
// in the root names "/" as its folder.
TEST(SavedFileLineTest, TheHomeFolderShowsAsATilde) {
    const struct {
        const char *folder, *home, *shown;
    } cases[] = {
        {"/home/ann/.local/share/ideaweave", "/home/ann", "~/.local/share/ideaweave"},
        {"/home/ann", "/home/ann", "~"},
        {"/home/anna/maps", "/home/ann", "/home/anna/maps"},
        {"/srv/maps", "/", "/srv/maps"},
        {"/srv/maps", "", "/srv/maps"},
    };
    for (const auto& c : cases) EXPECT_EQ(SavedFileLine::shownFolder(c.folder, c.home), c.shown) << c.folder;
    EXPECT_EQ(SavedFileLine::text("/home/ann/x/Plan.pdf", "/home/ann"), "Saved as \"Plan.pdf\" in ~/x");
    EXPECT_EQ(SavedFileLine::text("/Plan.pdf", "/home/ann"), "Saved as \"Plan.pdf\" in /");
}

}  // namespace
