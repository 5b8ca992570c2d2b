#include <algorithm>
#include <utility>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/NodeSize.h"
#include "engine/RenderTexture.h"
#include "export/MapPdfWriter.h"
#include "export/ModelOutline.h"
#include "hierarchy/SpreadsheetGuard.h"
#include "map/MapDocument.h"
#include "platform/ExportFiles.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "theme/ThemeTable.h"
#include "ui/ExportPopup.h"
#include "ui/HUD.h"

namespace {
namespace tt = theme_table;

constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kBlack{0, 0, 0};
constexpr float kCreditBoxWidth = 400, kCreditBoxHeight = 30;  // times scaleX, scaleY
constexpr const char* kExportCategory = "Export";

// The capture's pixels handed from the capture to the PDF that asked for it, so that the PDF
// draws them from memory rather than reading the picture file back. Held for that one PDF only.
struct PdfPicture {
    bool wanted = false;
    eng::RefPtr<eng::RenderTexture> capture;
};
PdfPicture& pdfPicture() {
    static PdfPicture picture;
    return picture;
}
}  // namespace

// --- export (picture, PDF, CSV) ---

void HelloWorld::plotExportPopup() {
    if (exportPopup) return;
    checkForSelecetedOpenNode();  // its note and popups are neither in the way nor in the picture
    auto popup = ExportPopup::create(this, AppManager::sharedAppManager()->metrics);
    exportPopup = popup.get();
    exportPopupHeld = popup;
    addChild(popup, kHudZOrder + 1);
    deActivateApp();
}

void HelloWorld::exportMap(int type) {
    exportStarted();
    exportType = type;
    exportFileWritten = false;
    AppManager* app = AppManager::sharedAppManager();
    if (type == kExportImage) {
        createMap_Image();
        app->track_GA_eventWithCategory(kExportCategory, "IMAGE", "");
    } else if (type == kExportPdf) {
        createMap_PDF();
        app->track_GA_eventWithCategory(kExportCategory, "PDF", "");
    } else if (type == kExportCsv) {
        createMap_CSV();
        app->track_GA_eventWithCategory(kExportCategory, "CSV", "");
    } else if (type == kExportOpml || type == kExportMindMap) {
        createMap_Outline(type);
        app->track_GA_eventWithCategory(kExportCategory, type == kExportOpml ? "OPML" : "MM", "");
    }
}

void HelloWorld::createMap_Image() {
    AppManager* app = AppManager::sharedAppManager();
    if (captureRestorePending) restoreAfterCapture(0);

    // Nothing may move the nodes between the capture and its restore: a glide, a centring move
    // or a growing child would otherwise be put back to the wrong place.
    if (inertiaRunning) stopMovingNodesOnScroll();
    cancelAutoRootNodeMove();
    for (const auto& n : allNodes) {
        if (n->isRoot || n->getNumberOfRunningActions() == 0) continue;
        n->stopAllActions();
        n->setScale(1.0f);
        setNodePos_RespToRoot(n.get(), false);
    }

    takeZoomOffForCapture();

    // 1. Bounds of the shown nodes, the root's position to start with.
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (!allNodes.empty()) {
        const eng::Vec2 r = allNodes.front()->getPosition();
        minX = maxX = r.x;
        minY = maxY = r.y;
    }
    for (const auto& n : allNodes) {
        if (!n->isShown) continue;
        const eng::Vec2 p = n->getPosition();
        const float w = n->width(), h = n->getContentSize().height;  // builds the look, picture too
        minX = std::min(minX, p.x - w);
        maxX = std::max(maxX, p.x + w);
        minY = std::min(minY, p.y - 2 * h);
        float top = p.y + 2 * h;
        if (n->hasImage && n->picture) top += eng::heightOf(n->picture);
        if (top > maxY) maxY = top + kCaptureTopMargin * scaleY;
    }

    // 2, 3. Size, capped at kCaptureMaxSide by scaling the whole layer down. The picture is the
    // scaled bounds: no band is left over on either side.
    // A band above the map holds the caption, so that it covers no node.
    const float captionBand = 2 * kTitleCaptionDrop * scaleY;
    float width = maxX - minX, height = maxY - minY;
    float layerScale = 1;
    if (width >= kCaptureScaleFrom || height + captionBand >= kCaptureScaleFrom) {
        layerScale = std::min(kCaptureMaxSide / std::max(width, 1.0f),
                              (kCaptureMaxSide - captionBand) / std::max(height, 1.0f));
        layerScale = std::min(layerScale, 1.0f);
    }
    width *= layerScale;
    height = height * layerScale + captionBand;
    captureMinX = minX;
    captureMinY = minY;
    captureOffsetX = 0;
    captureOffsetY = 0;
    captureWidth = width;
    captureHeight = height;
    captureScale = layerScale;
    setScale(layerScale);
    // The layer scales about its anchor: placed so that its local origin stays the picture's
    // corner, a local point p lands at p * scale.
    captureLayerPosition = getPosition();
    const eng::Vec2 anchor = getAnchorPointInPoints();
    setPosition(isIgnoreAnchorPointForPosition() ? anchor * (layerScale - 1) : anchor * layerScale);

    // 4. Captions: white on the night theme's black, black on every other theme's white.
    const bool night = currentTheme == tt::kNightMode;
    if (!titleCaption) {
        titleCaption = eng::Label::createWithSystemFont("", app->textures.secondaryFont,
                                                        kTitleCaptionSize * app->metrics.fontScaleY);
    }
    if (!creditCaption) {
        creditCaption = eng::Label::createWithSystemFont(
            "", app->textures.secondaryFont, kCreditCaptionSize * app->metrics.fontScaleY,
            eng::Size(kCreditBoxWidth * scaleX, kCreditBoxHeight * scaleY), eng::TextHAlignment::RIGHT);
    }
    for (eng::Label* caption : {titleCaption.get(), creditCaption.get()}) {
        if (caption->getParent() != this) addChild(caption, kCaptionZOrder);
        caption->setColor(night ? kWhite : kBlack);
    }

    // 5. The busy indicator is not part of the picture.
    hideWaitingPopup();

    // 6. Every node moves by one shift, recorded so that the restore undoes exactly this.
    captureShift = eng::Vec2(minX, minY);
    capturedNodes = allNodes;
    capturedPositions.clear();
    for (const auto& n : capturedNodes) {
        if (n->isShown && !n->isCollapsed) n->setVisible(true);  // culled nodes belong in the picture
        capturedPositions.push_back(n->getPosition());
        n->setPosition(n->getPosition() - captureShift);
    }
    captureRestorePending = true;

    // 7. All connectors, also those outside the window.
    cullLinesBeforeCapture = cullLinesToWindow;
    cullLinesToWindow = false;
    drawLines();

    // 8. The map's name centred at the top of the picture.
    // The captions are children of the scaled layer: placed and sized in picture points.
    titleCaption->setString(app->session.homeMapName);
    titleCaption->setScale(1 / layerScale);
    titleCaption->setPosition(width / 2 / layerScale, (height - kTitleCaptionDrop * scaleY) / layerScale);
    creditCaption->setString("");
    creditCaption->setScale(1 / layerScale);
    creditCaption->setPosition((width - kCreditBoxWidth * scaleX / 2) / layerScale,
                               kCreditBoxHeight * scaleY / 2 / layerScale);

    // 9, 10. White paper unless the night theme; no menu bar and no sheet in the picture.
    const eng::Color3B editorBackground = backgroundLayer ? backgroundLayer->getColor() : tt::kGreyBackground;
    if (!night && backgroundLayer) backgroundLayer->setColor(kWhite);
    // The paper covers the whole picture, whatever the scale.
    if (backgroundLayer) {
        captureBackgroundPosition = backgroundLayer->getPosition();
        captureBackgroundSize = backgroundLayer->getContentSize();
        backgroundLayer->setPosition(0, 0);
        backgroundLayer->setContentSize(eng::Size(width / layerScale, height / layerScale));
    }
    if (hud) hud->setVisible(false);
    if (exportPopup) exportPopup->setVisible(false);

    // 11. Draw and save. A size that cannot be made gives a texture that saves nothing.
    auto texture = eng::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
    texture->begin();
    texture->drawNode(this);
    texture->end();
    capturePictureSaved = texture->saveToFile(kExportPictureName);
    if (pdfPicture().wanted) pdfPicture().capture = texture;
    exportFileWritten = capturePictureSaved;
    if (!capturePictureSaved) {
        eng::Log::info("export: the picture of the map (%dx%d) could not be saved", static_cast<int>(width),
                       static_cast<int>(height));
    }

    // 12-14. The editor's look again now; the nodes go back on the next frame.
    if (!night && backgroundLayer) backgroundLayer->setColor(editorBackground);
    if (backgroundLayer) {
        backgroundLayer->setPosition(captureBackgroundPosition);
        backgroundLayer->setContentSize(captureBackgroundSize);
    }
    schedule(&HelloWorld::restoreAfterCapture, 0);
    if (hud) hud->setVisible(true);
    titleCaption->setString("");
    creditCaption->setString("");
}

void HelloWorld::restoreAfterCapture(float) {
    unschedule(&HelloWorld::restoreAfterCapture);
    if (!captureRestorePending) return;
    captureRestorePending = false;
    // The positions from before the shift, not position + shift, which need not round back.
    for (size_t i = 0; i < capturedNodes.size() && i < capturedPositions.size(); ++i)
        capturedNodes[i]->setPosition(capturedPositions[i]);
    capturedNodes.clear();
    capturedPositions.clear();
    cullLinesToWindow = cullLinesBeforeCapture;
    setScale(1.0f);
    setPosition(captureLayerPosition);
    if (titleCaption) titleCaption->setScale(1.0f);
    if (creditCaption) creditCaption->setScale(1.0f);
    putZoomBackAfterCapture();
    drawLines();
    // The capture built every node's look; what lies far from the window lets it go again.
    releaseFarVisuals(true);
    if (exportPopup) {
        exportPopup->setVisible(true);
        exportPopup->showSavingOptions();
    }
}

void HelloWorld::createMap_PDF() {
    eng::Log::info("createMap_PDF");
    feedHierachyNodesInArray("\n");  // also opens the model, when no edit has yet
    pdfPicture().wanted = true;
    createMap_Image();
    pdfPicture().wanted = false;
    const eng::RefPtr<eng::RenderTexture> capture = std::move(pdfPicture().capture);
    pdfPicture().capture = nullptr;
    const std::string name = AppManager::sharedAppManager()->session.homeMapName;
    // From the records themselves: the hierarchy text's comma code would turn a typed "~!#" into ",".
    const MapOutline outline = ModelOutline::of(document().model(), name, rootExtras());
    cairo_surface_t* picture = capture ? capture->getSurface() : nullptr;
    exportFileWritten =
        MapPdfWriter::write(ExportFiles::exportPath(name, ExportFiles::kPdfExtension), picture, outline) > 0;
    if (!exportFileWritten) {
        eng::Log::info("export: the PDF of the map could not be written");
    }
}

void HelloWorld::createMap_CSV() {
    eng::Log::info("createMap_CSV");
    feedHierachyNodesInArray("\n");
    const std::string name = AppManager::sharedAppManager()->session.homeMapName;
    // The file is also read by spreadsheets: no text field may start a formula there.
    exportFileWritten =
        ExportFiles::writeFileAtomically(ExportFiles::exportPath(name, ExportFiles::kCsvExtension),
                                         spreadsheet_guard::guardText(hierarchyText));
    if (!exportFileWritten) {
        eng::Log::info("export: the CSV text of the map could not be written");
    }
    if (exportPopup) exportPopup->showSavingOptions();
}

void HelloWorld::exportStarted() {
    deActivateApp();
}

void HelloWorld::exportDone() {
    hideWaitingPopup();
    activateApp();
    exportPopup = nullptr;
    exportPopupHeld.reset();
}

void HelloWorld::saveMapToPhotoRoll() {
    Gateway().saveMapToPhotoRoll();
}

void HelloWorld::emailMap() {
    Gateway().emailMap();
}

void HelloWorld::saveToDropBox() {
    Gateway().saveToDropBox();
}

void HelloWorld::saveToCloudKit() {
    Gateway().saveToCloudKit();
}

void HelloWorld::openInCall() {
    Gateway().openInCall();
}
