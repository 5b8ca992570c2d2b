/*
 * Draws the whole image table onto one labelled PNG. The images are rendered anew in memory, so no
 * written files are needed, and they are kept until the end because the sheet's height is known
 * only after the layout. The steps are render and measure, place, create the sheet, paint the
 * checkered ground, then images and labels over it.
 */
#include "tools/assetgen/ContactSheet.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/TextPainter.h"

namespace {

constexpr double kSheetWidth = 1800;
constexpr double kGap = 14;
constexpr double kLabelHeight = 16;
constexpr double kMaxCellWidth = 620;  // wider images are shown at half size
constexpr double kChecker = 8;

struct Cell {
    std::unique_ptr<Canvas> image;
    std::string name;
    double x = 0, y = 0, w = 0, h = 0, zoom = 1;
};

}  // namespace

bool ContactSheet::write(const std::string& path, AssetWriter::Device device) {
    std::vector<Cell> cells;
    for (const ImageSpec& spec : ImageList::all())
        for (int id = spec.first; id <= spec.last; ++id) {
            Cell cell;
            cell.image = AssetWriter::render(spec, id, device);
            cell.name = ImageList::nameFor(spec, id);
            const double pixels = cell.image->pixelWidth();
            // Shrinks an image wider than 620 pixels to that width, but not below a quarter: 1600
            // gives 0.3875, while 3200 would need 0.19 and stops at 0.25, which is 800 wide.
            cell.zoom = pixels > kMaxCellWidth ? std::max(0.25, kMaxCellWidth / pixels) : 1.0;
            cell.w = std::max(pixels * cell.zoom, 40.0);
            cell.h = cell.image->pixelHeight() * cell.zoom;
            cells.push_back(std::move(cell));
        }

    // Shelf layout: left to right, a new row when the next cell does not fit.
    double x = kGap, y = kGap, rowHeight = 0;
    for (Cell& cell : cells) {
        // Allows 8 units a character so that labels have room before the next cell; a 2-pixel line
        // with a 17-character name takes 136 units.
        const double cellWidth = std::max(cell.w, 8.0 * cell.name.size());
        if (x + cellWidth > kSheetWidth - kGap) {
            x = kGap;
            y += rowHeight + kLabelHeight + kGap;
            rowHeight = 0;
        }
        cell.x = x;
        cell.y = y;
        x += cellWidth + kGap;
        rowHeight = std::max(rowHeight, cell.h);
    }
    const double height = y + rowHeight + kLabelHeight + kGap;

    Canvas sheet(kSheetWidth, height, 1.0);
    cairo_t* cr = sheet.cr();
    for (double cy = 0; cy < height; cy += kChecker)
        for (double cx = 0; cx < kSheetWidth; cx += kChecker) {
            const bool dark = (static_cast<int>(cx / kChecker) + static_cast<int>(cy / kChecker)) % 2 == 0;
            cairo_rectangle(cr, cx, cy, kChecker, kChecker);
            Shapes::setColor(cr, dark ? Rgb{196, 200, 206} : Rgb{216, 220, 226});
            cairo_fill(cr);
        }
    for (const Cell& cell : cells) {
        cairo_save(cr);
        // Moving before scaling keeps the position in sheet units. The label comes after the
        // restore, so its size does not depend on the zoom.
        cairo_translate(cr, cell.x, cell.y);
        cairo_scale(cr, cell.zoom, cell.zoom);
        cairo_set_source_surface(cr, cell.image->surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        TextPainter::leftAligned(cr, cell.name, cell.x, cell.y + cell.h + kLabelHeight / 2 + 2, 11,
                                 Rgb{20, 20, 20});
    }
    std::string error;
    if (!sheet.writePng(path, error)) {
        std::cerr << "iw_assetgen: cannot write " << path << ": " << error << "\n";
        return false;
    }
    return true;
}
