// The whole-map picture: its bounds and size cap, colours and caption, which nodes it shows,
// and putting the map back on the next frame.
#include "tests/export/ExportFixture.h"
#include "ui/Popup_NodeTap.h"

namespace {

// Builds small maps, opens them in the editor and calls exportMap, then inspects the editor's
// capture fields and the files it wrote. A picture lands in the writable folder under the name
// "Arborix", and exportMap has finished writing it when it returns. The editor stays scaled and
// shifted until advance(kFrame) runs a frame, so checks placed before and after that call see two
// different states. openSpanMap gives a map bounds of a chosen size, and positions() takes the
// snapshots that show whether the nodes came back.
class CaptureTest : public ExportTest {
protected:
    // Root at the centre, "Left" and "Right" on its row and "Low" and "High" on its column,
    // placed so that the bounds are spanW wide (when spanW > 0) and spanH high (when spanH > 0).
    void openSpanMap(float spanW, float spanH) {
        newMap();
        // In the addNode calls the number after map_ is the node's id and the next one its
        // parent's, 0 being the root. Here all four nodes hang directly from the root.
        const eng::Vec2 c = centre();
        addNode(map_, 1, 0, 1, c.x - 300, c.y, "Left");
        addNode(map_, 2, 0, 1, c.x + 300, c.y, "Right");
        addNode(map_, 3, 0, 1, c.x, c.y - 200, "Low");
        addNode(map_, 4, 0, 1, c.x, c.y + 200, "High");
        ASSERT_NE(open(), nullptr);
        SprtNode* left = byTitle(editor_, "Left");
        SprtNode* right = byTitle(editor_, "Right");
        SprtNode* low = byTitle(editor_, "Low");
        SprtNode* high = byTitle(editor_, "High");
        if (spanW > 0) {
            // The bounds reach one full nodeWidth beyond a node's position, not half of it. With
            // spanW 5000 and two nodes 100 wide, the positions must therefore be 4800 apart for
            // the bounds to come out at 5000.
            const float minX = std::floor(c.x - 1000);
            left->setPosition(minX + left->nodeWidth, c.y);
            right->setPosition(minX + spanW - right->nodeWidth, c.y);
        }
        if (spanH > 0) {
            const float minY = std::floor(c.y - 1000);
            const float hl = low->getContentSize().height, hh = high->getContentSize().height;
            // Vertically the bounds reach two node heights beyond the position, and at the top
            // another 20 scaled units. Low and High are measured separately because each one's own
            // height counts at its end.
            low->setPosition(c.x, minY + 2 * hl);
            high->setPosition(c.x, minY + spanH - 20 * app()->metrics.layoutScaleY - 2 * hh);
        }
    }

    // The order is that of allNodes, so comparing two snapshots also fails if the nodes were
    // reordered in between.
    std::vector<eng::Vec2> positions() const {
        std::vector<eng::Vec2> out;
        for (const auto& n : editor_->allNodes) out.push_back(n->getPosition());
        return out;
    }
};

TEST_F(CaptureTest, LargeMapsAreScaledToTheLongestSideCapAndPutBackOnTheNextFrame) {
    struct Case {
        float spanW, spanH;
        float width, height;  // of the picture; 0: not checked
        float scale;
    };
    // The picture is the scaled bounds and a band for the caption above them.
    const float band = 2 * HelloWorld::kTitleCaptionDrop * app()->metrics.layoutScaleY;
    // The caption band counts towards the cap but is not scaled itself, so it is taken off before
    // dividing: 5000 * tall + band gives 3950 again.
    const float tall = (3950 - band) / 5000;
    // The limit and the target differ: a side of 3999 is kept at scale 1, while 4000 is already
    // reduced, and to 3950. In the 5000 x 4500 case the width decides, 3950 / 5000 = 0.79, so the
    // height becomes 4500 * 0.79 = 3555 plus the band.
    const Case cases[] = {
        {5000, 0, 3950, 0, 0.79f},          {3999, 0, 3999, 0, 1},
        {0, 5000, 0, 3950, tall},           {5000, 4500, 3950, 4500 * 0.79f + band, 0.79f},
        {4000, 0, 3950, 0, 3950 / 4000.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.spanW << " x " << k.spanH);
        openSpanMap(k.spanW, k.spanH);
        ExportPopup* sheet = openSheet();
        ASSERT_NE(sheet, nullptr);
        // Taken after the sheet is open and just before the export, so that the comparisons below
        // measure the capture alone.
        const std::vector<eng::Vec2> before = positions();
        // A picture left by the previous case could otherwise pass the file checks even if this
        // export wrote nothing.
        std::filesystem::remove(writable() + "Arborix");

        editor_->exportMap(HelloWorld::kExportImage);
        if (k.width > 0) {
            EXPECT_NEAR(editor_->captureWidth, k.width, 0.01);
        }
        if (k.height > 0) {
            EXPECT_NEAR(editor_->captureHeight, k.height, 0.01);
        }
        EXPECT_NEAR(editor_->captureScale, k.scale, 1e-5);
        // During its frame the layer is scaled and every node shifted by the same amount.
        EXPECT_FLOAT_EQ(editor_->getScale(), editor_->captureScale);
        // Taking the lower left corner off each position moves the bounds to the origin: with
        // captureMinX 250, a node at x 300 goes to 50. The positions stay in unscaled units, since
        // the reduction comes from the layer's own scale.
        const eng::Vec2 shift(editor_->captureMinX, editor_->captureMinY);
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(editor_->allNodes[i]->getPosition().x, before[i].x - shift.x, 0.01);
            EXPECT_NEAR(editor_->allNodes[i]->getPosition().y, before[i].y - shift.y, 0.01);
        }

        // The file's size is the picture's, fractions cut off.
        const Png png = readPng(writable() + "Arborix");
        ASSERT_TRUE(isPng(png));
        EXPECT_EQ(width(png), static_cast<int>(editor_->captureWidth));
        EXPECT_EQ(height(png), static_cast<int>(editor_->captureHeight));

        advance(kFrame);
        EXPECT_FLOAT_EQ(editor_->getScale(), 1.0f);
        // The comparison is exact, without the tolerance used above. Adding the shift back to each
        // position could leave a float rounding error and fail here.
        EXPECT_EQ(positions(), before);  // exactly where they were
        EXPECT_TRUE(editor_->cullLinesToWindow);
        EXPECT_TRUE(sheet->galleryBtn->isVisible());  // the saving options follow
        EXPECT_FALSE(editor_->busyShown);
    }
}

TEST_F(CaptureTest, PaperAndCaptionFollowTheThemeAndTheEditorsBackgroundComesBack) {
    // Only theme 3 is expected to be dark. The other three share one set of light colours,
    // whatever else differs between them.
    for (const int theme : {3, 0, 2, 5}) {
        SCOPED_TRACE(theme);
        newMap("Themed");
        const eng::Vec2 c = centre();
        addNode(map_, 1, 0, 1, c.x + 250, c.y + 120, "Alpha");
        ASSERT_NE(open(), nullptr);
        editor_->changeTheme(theme);
        const bool night = theme == 3;
        // Read after changeTheme and before the export, because the capture may recolour this
        // layer while it draws and has to return it to this value.
        const eng::Color3B editorColour = editor_->backgroundLayer->getColor();
        EXPECT_EQ(editorColour, night ? eng::Color3B(0, 0, 0) : eng::Color3B(230, 230, 230));

        editor_->exportMap(HelloWorld::kExportImage);
        const eng::Color3B captionColour = night ? eng::Color3B(255, 255, 255) : eng::Color3B(0, 0, 0);
        EXPECT_EQ(editor_->titleCaption->getColor(), captionColour);
        EXPECT_EQ(editor_->creditCaption->getColor(), captionColour);
        // The name can be read in the picture below, yet both captions are empty once exportMap
        // returns. Their text is there for the drawing only, while the colour set for it stays.
        EXPECT_EQ(editor_->titleCaption->getString(), "");
        EXPECT_EQ(editor_->creditCaption->getString(), "");
        EXPECT_EQ(editor_->backgroundLayer->getColor(), editorColour);  // right after the capture
        EXPECT_TRUE(editor_->hud->isVisible());

        const Png png = readPng(writable() + "Arborix");
        ASSERT_TRUE(isPng(png));
        // The light paper is pure white although the editor's own light background is 230 grey, so
        // the picture cannot simply take over the editor's colour. For the dark theme both are
        // black.
        const Rgba paper = night ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
        const Rgba ink = night ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
        EXPECT_EQ(pixelsOtherThan(png, 0, 0, 4, 4, paper), 0);
        EXPECT_EQ(pixelsOtherThan(png, width(png) - 4, height(png) - 4, width(png), height(png), paper), 0);
        // The map's name is written in the caption colour, centred at the top.
        const int w = width(png), h = height(png);
        // Rows count from the bottom here, so the caption sits at the height less its drop. With a
        // height of 800 and a drop of 40 the rows searched run from 745 to 774.
        const int captionY =
            h - static_cast<int>(HelloWorld::kTitleCaptionDrop * app()->metrics.layoutScaleY);
        int inked = 0;
        for (int y = captionY - 15; y < captionY + 15; ++y)
            for (int x = w / 2 - 60; x < w / 2 + 60; ++x) {
                const Rgba p = pixel(png, x, y);
                // Only exact matches count, which leaves out the blended pixels at the edges of
                // the letters. That is why 50 of the 3600 pixels searched are enough.
                if (p.r == ink.r && p.g == ink.g && p.b == ink.b && p.a == 255) ++inked;
            }
        EXPECT_GT(inked, 50);
        advance(kFrame);
    }
}

TEST_F(CaptureTest, HiddenBranchesStayOutWhileCulledNodesAreDrawn) {
    newMap();
    const eng::Vec2 c = centre();
    addNode(map_, 1, 0, 1, c.x + 500, c.y, "East");
    addNode(map_, 2, 1, 2, c.x + 1600, c.y, "Far east");  // hidden: East is collapsed
    addNode(map_, 3, 0, 1, c.x - 500, c.y, "West");
    // Its parent is West, which is collapsed below. As its place lies inside the picture, it would
    // show up there if hidden nodes were drawn.
    addNode(map_, 4, 3, 2, c.x - 420, c.y + 160, "Hid");  // hidden, inside the bounds
    addNode(map_, 5, 0, 1, c.x - 300, c.y + 320, "North");
    addNode(map_, 6, 0, 1, c.x, c.y - 1400, "Deep south");  // off the window: culled
    ASSERT_NE(open(), nullptr);
    SprtNode* east = byTitle(editor_, "East");
    SprtNode* west = byTitle(editor_, "West");
    SprtNode* hid = byTitle(editor_, "Hid");
    SprtNode* south = byTitle(editor_, "Deep south");
    east->collapseNodes(nullptr);
    west->collapseNodes(nullptr);
    ASSERT_FALSE(byTitle(editor_, "Far east")->isShown);
    ASSERT_FALSE(hid->isShown);
    // Culling and collapsing are told apart by two flags: a culled node has isVisible() false but
    // isShown still true, while a collapsed branch has isShown false. The capture has to go by
    // isShown, or nodes outside the window would be missing from the picture.
    ASSERT_FALSE(south->isVisible());
    ASSERT_TRUE(south->isShown);
    // Noted before the export, which shifts the nodes and so makes getPosition() useless for
    // finding their map places.
    const eng::Vec2 hidAt = hid->getPosition(), southAt = south->getPosition();

    // This map is far below the size cap, so the scale is 1 and captureWidth can be compared
    // directly with node positions and widths.
    editor_->exportMap(HelloWorld::kExportImage);
    // East ends the bounds, not the hidden node beyond it.
    EXPECT_FLOAT_EQ(editor_->captureMinX + editor_->captureWidth,
                    east->getPosition().x + editor_->captureShift.x + east->nodeWidth);
    EXPECT_TRUE(south->isVisible());
    const Png png = readPng(writable() + "Arborix");
    ASSERT_TRUE(isPng(png));
    const Rgba white{255, 255, 255, 255};
    const eng::Vec2 h = inPicture(hidAt), s = inPicture(southAt);
    // Half the width and height, so the box tested around the node's centre covers the node
    // itself.
    const int hw = static_cast<int>(hid->nodeWidth / 2),
              hh = static_cast<int>(hid->getContentSize().height / 2);
    EXPECT_EQ(pixelsOtherThan(png, int(h.x) - hw, int(h.y) - hh, int(h.x) + hw, int(h.y) + hh, white), 0);
    const int sw = static_cast<int>(south->nodeWidth / 2),
              sh = static_cast<int>(south->getContentSize().height / 2);
    EXPECT_GT(pixelsOtherThan(png, int(s.x) - sw, int(s.y) - sh, int(s.x) + sw, int(s.y) + sh, white), 100);
    advance(kFrame);
    EXPECT_EQ(south->getPosition(), southAt);
}

TEST_F(CaptureTest, AGlideOrACentringMoveIsStoppedSoTheMapComesBackWhereItWas) {
    for (const bool glide : {true, false}) {
        SCOPED_TRACE(glide ? "glide" : "centring move");
        newMap();
        const eng::Vec2 c = centre();
        addNode(map_, 1, 0, 1, c.x + 300, c.y + 100, "Alpha");
        ASSERT_NE(open(), nullptr);
        openSheet();
        if (glide) {
            // A drag of 400 to the right is faked through the two touch points, from which the
            // glide is started.
            editor_->touchStartPoint = c;
            editor_->touchEndPoint = c + eng::Vec2(400, 0);
            editor_->startMovingNodesOnScroll();
        } else {
            editor_->start_autoRootNodeMove(c + eng::Vec2(-300, 0));
        }
        advance(3 * kFrame);
        // Without this check the test would prove nothing if the movement had already ended or had
        // never begun.
        ASSERT_TRUE(glide ? editor_->inertiaRunning : editor_->autoMoveRunning);

        editor_->exportMap(HelloWorld::kExportImage);
        EXPECT_FALSE(editor_->inertiaRunning);
        EXPECT_FALSE(editor_->autoMoveRunning);
        advance(kFrame);
        // Three frames of movement have already carried the map along, so its first positions
        // cannot serve as the reference. The snapshot is taken after the restore, and Alpha is
        // checked by its distance from the root.
        const std::vector<eng::Vec2> restored = positions();
        // The nodes keep their places relative to the root and nothing moves them any more.
        EXPECT_EQ(editor_->allNodes[1]->getPosition() - editor_->rootNode->getPosition(),
                  eng::Vec2(300, 100));
        // A full second gives a movement that was merely paused the time to show itself.
        advance(1.0f);
        EXPECT_EQ(positions(), restored);
        EXPECT_FALSE(editor_->nodeTapPopup->isVisible());
    }
}

TEST_F(CaptureTest, AFailedSaveIsLoggedAndTheMapStillComesBackWithTheSavingOptions) {
    newMap();
    addNode(map_, 1, 0, 1, centre().x + 300, centre().y, "Alpha");
    ASSERT_NE(open(), nullptr);
    ExportPopup* sheet = openSheet();
    const std::vector<eng::Vec2> before = positions();
    // The folder does not exist, which makes the write fail. The path is put right again straight
    // after the export, before the frame that restores the map.
    eng::FileUtils::getInstance()->setWritablePath(dir_ + "/no-such-folder/");
    editor_->exportMap(HelloWorld::kExportImage);
    eng::FileUtils::getInstance()->setWritablePath(writable());
    EXPECT_FALSE(editor_->capturePictureSaved);
    EXPECT_TRUE(logged("export: the picture of the map"));
    advance(kFrame);
    EXPECT_EQ(positions(), before);
    EXPECT_FLOAT_EQ(editor_->getScale(), 1.0f);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->galleryBtn->isVisible());
}

TEST_F(CaptureTest, CsvMakesNoPictureAndOffersTheTargetsAtOnce) {
    newMap("Plan, with commas");
    addNode(map_, 1, 0, 1, centre().x + 300, centre().y, "Alpha");
    ASSERT_NE(open(), nullptr);
    ExportPopup* sheet = openSheet();
    editor_->exportMap(HelloWorld::kExportCsv);
    EXPECT_FALSE(exists(writable() + "Arborix"));
    EXPECT_FALSE(editor_->captureRestorePending);
    EXPECT_TRUE(sheet->galleryBtn->isVisible());  // no frame has passed
    EXPECT_FALSE(sheet->galleryBtn->isEnabled());
    EXPECT_EQ(sheet->galleryBtn->getOpacity(), ExportPopup::kDimmedOpacity);
    EXPECT_EQ(editor_->exportType, HelloWorld::kExportCsv);
    const std::string csv = readAll(writable() + "Plan, with commas.csv");
    EXPECT_EQ(csv, editor_->hierarchyText);
    // Commas in a title are written as ~!# so that they cannot be taken for column separators:
    // "Plan, with commas" stays one field. Searching backwards from position 0 matches at the very
    // start only, and the root comes first with ID 1.
    EXPECT_EQ(csv.rfind("ID,Items,Notes,Link,Color,PosX,PosY\n1,Plan~!# with commas,", 0), 0u) << csv;
    EXPECT_TRUE(logged("createMap_CSV"));
}

TEST_F(CaptureTest, PdfHasThePictureThenTheOutlineOnFurtherPages) {
    newMap("Big plan");
    const eng::Vec2 c = centre();
    for (int i = 1; i <= 90; ++i) {
        const float a = static_cast<float>(i) * 0.07f;
        // The first ten steps hang from the root and the others are spread over those ten as
        // second-level nodes: step 11 gets parent 2, step 20 gets parent 1.
        addNode(map_, i, i <= 10 ? 0 : 1 + i % 10, i <= 10 ? 1 : 2, c.x + 600 * std::cos(a) * (1 + i / 30.0f),
                c.y + 400 * std::sin(a), numbered("Step ", i));
    }
    // Inserted through the database directly so that it can carry a note and a link, which the
    // addNode calls do not pass.
    db()->insertNodeToDB(91, map_, 0, 1, false, c.x - 500, c.y - 300, "With note",
                         "A note that is long enough to wrap onto a second line of the outline, so that "
                         "wrapping is drawn as well as single lines.",
                         "https://example.org/plan", 5, 0);
    ASSERT_NE(open(), nullptr);
    ExportPopup* sheet = openSheet();
    editor_->exportMap(HelloWorld::kExportPdf);
    EXPECT_TRUE(logged("createMap_PDF"));
    EXPECT_TRUE(exists(writable() + "Arborix"));
    const std::string pdf = writable() + "Big plan.pdf";
    ASSERT_TRUE(exists(pdf));
    EXPECT_EQ(readAll(pdf).rfind("%PDF-", 0), 0u);
    advance(kFrame);
    EXPECT_FALSE(sheet->galleryBtn->isEnabled());
    EXPECT_EQ(sheet->galleryBtn->getOpacity(), ExportPopup::kDimmedOpacity);

    // The checks above have already run by now, so a machine without pdfinfo loses only the page
    // count and the name lookup.
    if (std::system("command -v pdfinfo > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo is not installed";
    const std::string info = dir_ + "/info.txt";
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "' 2>&1").c_str()), 0) << readAll(info);
    const std::string text = readAll(info);
    const size_t at = text.find("Pages:");
    ASSERT_NE(at, std::string::npos) << text;
    // The offset 6 steps over "Pages:", and atoi skips the blanks before the number. The 92
    // entries are the root, the 90 steps and the node with the note.
    EXPECT_GE(std::atoi(text.c_str() + at + 6), 3) << text;  // picture, then 92 entries
    EXPECT_NE(text.find("Big plan"), std::string::npos) << text;
}

TEST_F(CaptureTest, AnUnknownKindOnlyDeactivatesTheEditor) {
    newMap();
    ASSERT_NE(open(), nullptr);
    ExportPopup* sheet = openSheet();
    for (const int kind : {5, -1, 42}) {
        editor_->exportMap(kind);
        // Half a second instead of one frame, so that a delayed restore or a late change to the
        // sheet would be noticed too.
        advance(0.5f);
        EXPECT_FALSE(editor_->appActive);
        EXPECT_FALSE(exists(writable() + "Arborix"));
        EXPECT_FALSE(editor_->captureRestorePending);
        EXPECT_FALSE(sheet->galleryBtn->isVisible());
        EXPECT_TRUE(editor_->hierarchyText.empty());
    }
}

}  // namespace
