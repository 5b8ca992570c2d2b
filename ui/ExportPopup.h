#pragma once

#include "engine/Layer.h"
#include "shell/WindowMetrics.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace eng

class HelloWorld;

// The export sheet: it rises from the bottom edge with the kinds (mind map, image, PDF, CSV,
// OPML); after
// a choice it drops out of sight while the editor exports behind the busy indicator, then rises
// again with the saving targets (gallery, e-mail, Dropbox, open-in). Close drops it for good.
class ExportPopup : public eng::Layer {
public:
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kGap = 50;  // between neighbouring buttons, times scaleX
    static constexpr uint8_t kSheetOpacity = 230;
    static constexpr uint8_t kDimmedOpacity = 50;
    static constexpr uint8_t kFullOpacity = 255;
    static constexpr float kPhoneLabelSize = 16, kTabletLabelSize = 12;  // times scaleY
    static constexpr float kCornerLabelFactor = 1.5f;                    // Close and Back
    static constexpr float kKindRowRise = 1.8f;       // the rows' centre: sheet height / this
    static constexpr float kCornerButtonDrop = 1.4f;  // Close's centre: its height / this below the top
    static constexpr const char* kCategory = "Share";
    static constexpr float kSavedLineDrop = 3;  // its top: this many caption heights below the row

    ExportPopup(HelloWorld* editor, const WindowMetrics& windowMetrics);
    static eng::RefPtr<ExportPopup> create(HelloWorld* editor, const WindowMetrics& windowMetrics);

    void plotScreen();
    // A kind button: the sheet drops away and the editor exports that kind.
    void exportMap(eng::Ref* sender);
    void popupSentDown();
    // The export is ready: the sheet rises with the saving targets.
    void showSavingOptions();
    void hideSavingOptions();
    void showInitialOptions(eng::Ref* sender);
    void closeMe(eng::Ref* sender);
    // End of the closing drop: the editor becomes active again, then the sheet goes.
    void removeMe();
    void saveMapToPhotoRoll(eng::Ref* sender);
    void emailMap(eng::Ref* sender);
    void saveToDropBox(eng::Ref* sender);
    void openInCall(eng::Ref* sender);
    void onExit() override;

    WindowMetrics metrics;  // the window it is laid out for
    int exportKind = 0;     // the chosen kind (the pressed button's tag)
    eng::Sprite* sheet = nullptr;
    eng::Menu* menu = nullptr;  // child of the sheet
    eng::MenuItemImage* imageBtn = nullptr;
    eng::MenuItemImage* pdfBtn = nullptr;
    eng::MenuItemImage* csvBtn = nullptr;
    eng::MenuItemImage* opmlBtn = nullptr;
    eng::MenuItemImage* mindMapBtn = nullptr;
    eng::MenuItemImage* galleryBtn = nullptr;
    eng::MenuItemImage* mailBtn = nullptr;
    eng::MenuItemImage* dropboxBtn = nullptr;
    eng::MenuItemImage* openInBtn = nullptr;
    eng::MenuItemImage* closeBtn = nullptr;
    eng::MenuItemImage* backBtn = nullptr;
    eng::Label* savedLine = nullptr;  // under the saving targets: the file written and its folder

private:
    // The sheet's resting centre, fully out of sight below, and half out of sight.
    float restY() const;
    void slideSheet(float y, void (ExportPopup::*then)());
    void setSavingRowShown(bool shown);
    void track(const char* action) const;

    HelloWorld* editor_ = nullptr;  // owns this layer; not owned
    float savedLineTop_ = 0;
};
