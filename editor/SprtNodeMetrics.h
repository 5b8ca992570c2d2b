#pragma once

#include "engine/NodeSize.h"
#include "engine/Types.h"

// Sizes, timings and small helpers shared by the node sprite's source files.
namespace sprt_node_metrics {

// Pill layout.
inline constexpr float kPlotScale = 0.4f;        // a new node's scale before it grows in
inline constexpr float kTitleMarginNoIcon = 20;  // label margin without an icon (phone points)
inline constexpr float kTitleMarginIconPhone = 50;
inline constexpr float kTitleMarginIconTablet = 30;
inline constexpr float kHighlightExtraScale = 0.26f;  // the highlight reaches a little past the pill
inline constexpr float kBodyUnderCap = 1;             // how far the body runs under each cap
inline constexpr float kIconLabelShift = 2.5f;        // the title moves right by icon width / this
inline constexpr float kIconScale = 0.8f;
inline constexpr float kIconGrowSeconds = 0.3f;

// Title fonts (sizes are multiplied by the font scale).
inline constexpr const char* kRootFont = "HelveticaNeue-Medium";
inline constexpr float kTitleSize = 16, kTitleSizePhone = 13;
inline constexpr float kRootTitleSize = 18, kRootTitleSizePhone = 15;

// Note panel.
inline constexpr float kNoteSize = 15;
inline constexpr float kNotePanelRaise = 1.3f;  // background sits above content height * this
inline constexpr float kNoteBoxWidthDiv = 1.05f, kNoteBoxHeightDiv = 1.15f;
inline constexpr float kNoteInset = 5;  // label inset from the panel's left edge
inline constexpr eng::Color3B kNoteColor{100, 42, 27};
inline constexpr int kButtonsZ = 2;

// Picture.
inline constexpr const char* kGalleryFile = "ArborixGalleryImage.png";
inline constexpr float kHolderDrop = 7;     // holder sits this far below the top (vertical scale)
inline constexpr float kPictureRaise = 24;  // picture above the holder (vertical scale)
inline constexpr float kPictureGrowSeconds = 0.5f;
inline constexpr float kPictureShrinkSeconds = 0.3f;
inline constexpr float kPictureTurnSeconds = 1.0f;
inline constexpr float kPictureSwapSeconds = 0.5f;

// Attention wobble.
inline constexpr float kWobbleStepSeconds = 0.07f;
inline constexpr float kWobbleScales[] = {0.9f, 1.1f, 1.0f, 0.9f, 1.15f, 1.0f};

// Analytics.
inline constexpr const char* kCategoryNode = "Node";

// Counts a node action for analytics.
void track(const char* action);

using eng::heightOf;
using eng::setShown;
using eng::widthOf;

}  // namespace sprt_node_metrics
