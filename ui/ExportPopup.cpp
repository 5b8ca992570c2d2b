/*
 * Draws the export sheet, one sprite carrying two rows of buttons at the same height, and hands
 * each choice to the editor. plotScreen builds it all in the constructor and starts the first
 * rise. A kind button disables the menu and drops the sheet; the end of that drop starts the
 * export, and showSavingOptions brings the sheet back with the other row and a working menu. Back
 * swaps the rows in place, while Close drops the sheet and then runs removeMe.
 */
#include "ui/ExportPopup.h"

#include "editor/HelloWorld.h"
#include "engine/CallFunc.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MoveTo.h"
#include "engine/NodeSize.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "platform/ExportFiles.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "ui/SavedFileLine.h"

namespace {
constexpr eng::Color3B kLabelColor{50, 50, 50};
constexpr eng::Color3B kCornerLabelColor{0, 150, 240};
constexpr const char* kCornerFont = "Arial";
}  // namespace

ExportPopup::ExportPopup(HelloWorld* editor, const WindowMetrics& windowMetrics) : editor_(editor) {
    metrics = windowMetrics;
    plotScreen();
}

eng::RefPtr<ExportPopup> ExportPopup::create(HelloWorld* editor, const WindowMetrics& windowMetrics) {
    return eng::makeRef<ExportPopup>(editor, windowMetrics);
}

float ExportPopup::restY() const {
    return eng::heightOf(sheet) / 2;
}

void ExportPopup::plotScreen() {
    AppManager* app = AppManager::sharedAppManager();
    Gateway gateway;
    const float gap = kGap * metrics.layoutScaleX;
    const float w = static_cast<float>(metrics.windowWidth);

    sheet = addChild(eng::Sprite::create(app->getImg("export_popup_BG")));
    sheet->setOpacity(kSheetOpacity);
    const float sw = eng::widthOf(sheet), sh = eng::heightOf(sheet);
    // Starts centred with its top edge on the window's bottom edge, so a sheet 300 high rises from
    // y -150 to 150.
    sheet->setPosition(w / 2, -sh / 2);
    slideSheet(sh / 2, nullptr);

    auto item = [&](const char* image, void (ExportPopup::*handler)(eng::Ref*)) {
        return eng::MenuItemImage::create(app->getImg(image), this, handler);
    };
    auto image = item("btn_image_export", &ExportPopup::exportMap);
    auto pdf = item("btn_pdf_export", &ExportPopup::exportMap);
    auto csv = item("btn_csv_export", &ExportPopup::exportMap);
    auto opml = item("btn_opml_export", &ExportPopup::exportMap);
    auto mindMap = item("btn_mindmap_export", &ExportPopup::exportMap);
    auto gallery = item("btn_savetogallery", &ExportPopup::saveMapToPhotoRoll);
    auto mail = item("btn_mail", &ExportPopup::emailMap);
    auto dropbox = item("btn_dropbox", &ExportPopup::saveToDropBox);
    auto openIn = item("btn_openIN", &ExportPopup::openInCall);
    auto close = item("btn_export_bk", &ExportPopup::closeMe);
    auto back = item("btn_export_bk", &ExportPopup::showInitialOptions);
    // The RefPtr locals keep the buttons alive until the menu below takes them. The members are
    // plain pointers that own nothing.
    imageBtn = image.get();
    pdfBtn = pdf.get();
    csvBtn = csv.get();
    opmlBtn = opml.get();
    mindMapBtn = mindMap.get();
    galleryBtn = gallery.get();
    mailBtn = mail.get();
    dropboxBtn = dropbox.get();
    openInBtn = openIn.get();
    closeBtn = close.get();
    backBtn = back.get();

    // Kind row: PDF in the middle, Image and CSV a gap beyond its edges.
    const float rowY = sh / kKindRowRise;
    imageBtn->setTag(HelloWorld::kExportImage);
    pdfBtn->setTag(HelloWorld::kExportPdf);
    csvBtn->setTag(HelloWorld::kExportCsv);
    pdfBtn->setPosition(sw / 2, rowY);
    imageBtn->setPosition(sw / 2 - eng::widthOf(pdfBtn) / 2 - gap - eng::widthOf(imageBtn) / 2, rowY);
    csvBtn->setPosition(sw / 2 + eng::widthOf(pdfBtn) / 2 + gap + eng::widthOf(csvBtn) / 2, rowY);
    // The outline kinds a gap beyond them: OPML after CSV, Mind map before Image.
    opmlBtn->setTag(HelloWorld::kExportOpml);
    mindMapBtn->setTag(HelloWorld::kExportMindMap);
    opmlBtn->setPosition(csvBtn->getPositionX() + eng::widthOf(csvBtn) / 2 + gap + eng::widthOf(opmlBtn) / 2,
                         rowY);
    mindMapBtn->setPosition(
        imageBtn->getPositionX() - eng::widthOf(imageBtn) / 2 - gap - eng::widthOf(mindMapBtn) / 2, rowY);

    // Saving row at the same height: Email left of the middle, the others a gap apart.
    const auto beside = [gap](const eng::MenuItemImage* from, const eng::MenuItemImage* next, float dir) {
        // dir is 1 for a place to the right and -1 for one to the left. From x 100 and width 40, a
        // gap of 50 and a next width of 60 give 200 or 0.
        return from->getPositionX() + dir * (eng::widthOf(from) / 2 + gap + eng::widthOf(next) / 2);
    };
    mailBtn->setPosition(sw / 2 - eng::widthOf(mailBtn), rowY);
    galleryBtn->setPosition(beside(mailBtn, galleryBtn, -1), rowY);
    dropboxBtn->setPosition(beside(mailBtn, dropboxBtn, 1), rowY);
    openInBtn->setPosition(beside(dropboxBtn, openInBtn, 1), rowY);

    // Close against the window's right edge, Back against its left edge.
    const float cornerY = sh - eng::heightOf(closeBtn) / kCornerButtonDrop;
    // The sheet is centred in the window, so in sheet coordinates the window's edges are sw / 2
    // plus and minus w / 2. A sheet 1200 wide in a window of 1000 has them at 100 and 1100.
    closeBtn->setPosition(sw / 2 + w / 2 - eng::widthOf(closeBtn) / 2, cornerY);
    backBtn->setPosition(sw / 2 - w / 2 + eng::widthOf(backBtn) / 2, cornerY);

    auto allItems = eng::Menu::create({imageBtn, pdfBtn, csvBtn, opmlBtn, mindMapBtn, galleryBtn, mailBtn,
                                       dropboxBtn, openInBtn, closeBtn, backBtn});
    // With the menu at the sheet's origin, the button positions above count in sheet coordinates.
    allItems->setPosition(0, 0);
    menu = sheet->addChild(allItems);

    const float labelSize = (metrics.isPhone ? kPhoneLabelSize : kTabletLabelSize) * metrics.layoutScaleY;
    const auto caption = [&](eng::MenuItemImage* button, const char* text) {
        eng::Label* l = button->addChild(eng::Label::createWithSystemFont(
            gateway.getLocalizedString(text), app->textures.secondaryFont, labelSize));
        l->setColor(kLabelColor);
        l->setPosition(eng::widthOf(button) / 2, -eng::heightOf(l));
    };
    caption(imageBtn, "Image");
    caption(pdfBtn, "PDF");
    caption(csvBtn, "CSV");
    caption(opmlBtn, "OPML");
    caption(mindMapBtn, "Mind map");
    caption(galleryBtn, "Save To Gallery");
    caption(mailBtn, "Email Map");
    caption(dropboxBtn, "Save To Dropbox");
    caption(openInBtn, "Save To iCloud");
    const auto cornerCaption = [&](eng::MenuItemImage* button, const char* text) {
        eng::Label* l = button->addChild(eng::Label::createWithSystemFont(
            gateway.getLocalizedString(text), kCornerFont, kCornerLabelFactor * labelSize));
        l->setColor(kCornerLabelColor);
        l->setPosition(eng::widthOf(button) / 2, eng::heightOf(button) / 2);
    };
    cornerCaption(closeBtn, "Close");
    cornerCaption(backBtn, "Back");

    savedLine = sheet->addChild(eng::Label::createWithSystemFont(
        "", app->textures.secondaryFont, labelSize, eng::Size(w - 2 * gap, 0), eng::TextHAlignment::CENTER));
    savedLine->setColor(kLabelColor);
    // Only the top is fixed here, as the height depends on the text. A row at 200, an Email button
    // 80 high and a label size of 12 give 200 - 40 - 36 = 124.
    savedLineTop_ = rowY - eng::heightOf(mailBtn) / 2 - kSavedLineDrop * labelSize;

    hideSavingOptions();
}

// Sends the sheet to height y and calls then on arrival, if one is given. Stopping the running
// actions also discards the callback of an unfinished slide, so a slide whose callback matters
// must not be interrupted.
void ExportPopup::slideSheet(float y, void (ExportPopup::*then)()) {
    if (!sheet) return;
    sheet->stopAllActions();
    const eng::Vec2 to(sheet->getPositionX(), y);
    if (!then) {
        sheet->runAction(eng::MoveTo::create(kSlideSeconds, to));
        return;
    }
    sheet->runAction(eng::Sequence::create(
        {eng::MoveTo::create(kSlideSeconds, to), eng::CallFunc::create([this, then] { (this->*then)(); })}));
}

void ExportPopup::exportMap(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::MenuItemImage*>(sender);
    if (!item) return;
    AppManager::playButtonAnimation(item);
    if (editor_) editor_->showWaitingPopup();
    // No second choice (or Close) until the export has come back.
    if (menu) menu->setEnabled(false);
    // The editor is not asked to export here but at the end of the slide, so the drop can play out
    // before that work begins.
    slideSheet(-eng::heightOf(sheet), &ExportPopup::popupSentDown);
    // Set in time although the slide has already been started, because popupSentDown runs only at
    // its end.
    exportKind = item->getTag();
}

void ExportPopup::popupSentDown() {
    if (editor_) editor_->exportMap(exportKind);
}

// Counterpart of exportMap: it raises the sheet, enables the menu again and takes away the waiting
// popup that exportMap put up.
void ExportPopup::showSavingOptions() {
    slideSheet(restY(), nullptr);
    setSavingRowShown(true);
    const bool picture = editor_ && editor_->exportType == HelloWorld::kExportImage;
    // Only an image export can go to the gallery; for the other kinds the button stays visible but
    // dimmed. Its own disabled state still holds after the whole menu is enabled below.
    if (galleryBtn) {
        galleryBtn->setOpacity(picture ? kFullOpacity : kDimmedOpacity);
        galleryBtn->setEnabled(picture);
    }
    if (savedLine && editor_) {
        const std::string file =
            editor_->exportFileWritten
                ? ExportFiles::sharedFile(editor_->exportType,
                                          AppManager::sharedAppManager()->session.homeMapName)
                : std::string();
        savedLine->setString(SavedFileLine::text(file, ExportFiles::homeFolder()));
        // Placed after setString, since the height follows the new text: with the top at 124, a
        // label 30 high is centred at 109, and longer texts grow downwards.
        savedLine->setPosition(eng::widthOf(sheet) / 2, savedLineTop_ - eng::heightOf(savedLine) / 2);
    }
    if (menu) menu->setEnabled(true);
    if (editor_) editor_->hideWaitingPopup();
}

// The rows share one height, so one is hidden whenever the other is shown. Close is in neither
// list and therefore stays on show with both.
void ExportPopup::setSavingRowShown(bool shown) {
    for (eng::MenuItemImage* b : {galleryBtn, mailBtn, dropboxBtn, openInBtn, backBtn})
        eng::setShown(b, shown);
    for (eng::MenuItemImage* b : {imageBtn, pdfBtn, csvBtn, opmlBtn, mindMapBtn}) eng::setShown(b, !shown);
    eng::setShown(savedLine, shown);
}

void ExportPopup::hideSavingOptions() {
    setSavingRowShown(false);
}

void ExportPopup::showInitialOptions(eng::Ref*) {
    hideSavingOptions();
}

void ExportPopup::closeMe(eng::Ref*) {
    // A kind button pressed during the drop would start another slide, which would discard the
    // call to removeMe and leave the sheet in place.
    if (menu) menu->setEnabled(false);
    slideSheet(-eng::heightOf(sheet) / 2, &ExportPopup::removeMe);
}

void ExportPopup::removeMe() {
    // The editor lets go of this sheet in exportDone; it stays alive until this call returns.
    eng::RefPtr<ExportPopup> self(this);
    if (editor_) editor_->exportDone();
    removeFromParentAndCleanup(true);
}

void ExportPopup::track(const char* action) const {
    AppManager::sharedAppManager()->track_GA_eventWithCategory(kCategory, action, "");
}

void ExportPopup::saveMapToPhotoRoll(eng::Ref*) {
    if (editor_) editor_->saveMapToPhotoRoll();
    track("PhotoRoll");
}

void ExportPopup::emailMap(eng::Ref*) {
    if (editor_) editor_->emailMap();
    track("Mail");
}

void ExportPopup::saveToDropBox(eng::Ref*) {
    if (editor_ && Gateway().isNetworkAvailable()) editor_->saveToDropBox();
    track("Dropbox");
}

void ExportPopup::openInCall(eng::Ref*) {
    if (editor_ && Gateway().isNetworkAvailable()) editor_->saveToCloudKit();
    track("CloudKit");
}

void ExportPopup::onExit() {
    eng::Layer::onExit();
    // Removal may destroy the children, so the plain pointers are cleared right after it. The null
    // tests in slideSheet, closeMe and showSavingOptions depend on this.
    removeAllChildrenWithCleanup(true);
    sheet = nullptr;
    menu = nullptr;
    imageBtn = pdfBtn = csvBtn = opmlBtn = mindMapBtn = nullptr;
    galleryBtn = mailBtn = dropboxBtn = openInBtn = nullptr;
    closeBtn = backBtn = nullptr;
    savedLine = nullptr;
}
