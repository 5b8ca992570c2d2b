#pragma once

#include "tools/assetgen/PaintJob.h"

// Bars, panels, sheets, dialogs and the other large or plain images.
class PanelPainter {
public:
    // Plain fills.
    static void solidRect(Canvas& c, const PaintJob& job);  // job.variant: 0 white, 1 black, 2 hairline grey
    static void homeTopBar(Canvas& c, const PaintJob& job);
    static void sourceBadge(Canvas& c, const PaintJob& job);
    static void logo(Canvas& c, const PaintJob& job);
    static void appIcon(Canvas& c, const PaintJob& job);
    static void cloudIntroPanel(Canvas& c, const PaintJob& job);

    // Menu bar and pickers.
    static void sidePanel(Canvas& c, const PaintJob& job);  // the phone's slide-in column
    static void topBar(Canvas& c, const PaintJob& job);     // the tablet's bar along the top
    static void panel(Canvas& c, const PaintJob& job);      // white rounded panel with a shadow
    static void highlight(Canvas& c, const PaintJob& job);  // rounded block of job.tone
    static void searchBox(Canvas& c, const PaintJob& job);
    static void searchRow(Canvas& c, const PaintJob& job);
    static void tooltip(Canvas& c, const PaintJob& job);

    // Node extras and popups.
    static void notePaper(Canvas& c, const PaintJob& job);
    static void imageHolder(Canvas& c, const PaintJob& job);
    static void darkStrip(Canvas& c, const PaintJob& job);    // job.variant 1: with a pointer below
    static void bottomSheet(Canvas& c, const PaintJob& job);  // rests on the window's lower edge
    static void spinner(Canvas& c, const PaintJob& job);
    static void nineSliceBox(Canvas& c, const PaintJob& job);
};
