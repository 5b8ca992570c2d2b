/*
 * Paints a node icon as a disc with a pictogram, both sized from the canvas's shorter side. Ids 1
 * to 26 pick glyph and colour from the table. Other ids, 0 and 27 among them, get a white disc
 * with a grey ring, so the table is not read outside its bounds.
 */
#include "tools/assetgen/IconPainter.h"

#include <algorithm>
#include <array>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Shapes.h"

namespace {

// The table has kLastIcon entries, so raising that constant needs a new row too; a missing one
// would still compile and be filled with a default entry.
struct IconRow {
    Glyph glyph;
    Rgb colour;
};

// Icons 1..26 in id order.
constexpr std::array<IconRow, IconPainter::kLastIcon> kIcons{{
    {Glyph::Star, {240, 176, 40}},        {Glyph::Heart, {228, 80, 100}},   {Glyph::Flag, {226, 92, 72}},
    {Glyph::Check, {72, 168, 96}},        {Glyph::Cross, {212, 72, 72}},    {Glyph::Question, {92, 128, 220}},
    {Glyph::Exclamation, {236, 130, 48}}, {Glyph::Bulb, {230, 180, 30}},    {Glyph::Clock, {84, 150, 200}},
    {Glyph::Calendar, {200, 90, 90}},     {Glyph::Person, {110, 120, 200}}, {Glyph::Home, {64, 150, 140}},
    {Glyph::Mail, {70, 140, 220}},        {Glyph::Phone, {96, 110, 128}},   {Glyph::Money, {70, 160, 90}},
    {Glyph::Chart, {150, 100, 210}},      {Glyph::Lock, {120, 128, 140}},   {Glyph::Key, {196, 150, 60}},
    {Glyph::Gear, {110, 118, 132}},       {Glyph::Pin, {220, 80, 80}},      {Glyph::Cloud, {90, 170, 230}},
    {Glyph::Sun, {244, 160, 40}},         {Glyph::Moon, {80, 90, 170}},     {Glyph::Music, {210, 90, 170}},
    {Glyph::Camera, {70, 80, 96}},        {Glyph::Book, {150, 100, 70}},
}};

}  // namespace

void IconPainter::icon(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2, cy = c.height() / 2;
    const double r = std::min(c.width(), c.height()) / 2 - 1;
    if (job.id < kFirstIcon || job.id > kLastIcon) {
        const Rgb grey{150, 156, 166};
        Shapes::fillCircle(cr, cx, cy, r, Palette::kWhite);
        // The 2-unit stroke is centred on this circle, so a radius one unit smaller puts its outer
        // edge on the disc's edge, at 21 in a 44-unit box.
        Shapes::circle(cr, cx, cy, r - 1);
        Shapes::setColor(cr, Rgb{214, 218, 224});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        Pictogram::draw(cr, Glyph::NoIcon, cx, cy, r * 1.2, grey);
        return;
    }
    // Ids start at 1, the array at 0.
    const IconRow& row = kIcons[job.id - 1];
    Shapes::fillCircle(cr, cx, cy, r, row.colour);
    Pictogram::draw(cr, row.glyph, cx, cy, r * 1.15, Palette::kWhite);
}
