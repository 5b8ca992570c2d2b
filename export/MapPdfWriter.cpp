#include "export/MapPdfWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "engine/Log.h"
#include "hierarchy/HierarchyRecord.h"
#include "hierarchy/HierarchyText.h"

namespace {

constexpr const char* kFontFamily = "Sans";
constexpr double kNameSize = 20;
constexpr double kNameGap = 16;  // between the name and the picture
constexpr double kRootTitleSize = 15, kLevelOneTitleSize = 13, kDeepTitleSize = 11;
constexpr double kDetailSize = 9.5;
constexpr double kDetailIndent = 10;  // notes and links under their title
constexpr double kEntryGap = 6;
constexpr double kNoteGrey = 0.35;
constexpr double kLinkRed = 0.05, kLinkGreen = 0.3, kLinkBlue = 0.75;
constexpr const char* kPartialSuffix = ".part";

struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// Places text line by line from the top of the page down, starting a new page where a line
// would run past the bottom margin.
class Pager {
public:
    explicit Pager(cairo_t* cr) : cr_(cr) {}
    int pages() const { return pages_; }
    double y() const { return y_; }
    void skip(double dy) { y_ += dy; }
    void newPage() {
        cairo_show_page(cr_);
        ++pages_;
        y_ = MapPdfWriter::kMargin;
    }
    void place(const std::string& text, double x, double size, bool bold, double r, double g, double b) {
        LayoutPtr layout(pango_cairo_create_layout(cr_));
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, kFontFamily);
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(layout.get(), font);
        pango_font_description_free(font);
        const double width = std::max(MapPdfWriter::kPageWidth - MapPdfWriter::kMargin - x, size * 4);
        pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
        cairo_set_source_rgb(cr_, r, g, b);
        PangoLayoutIter* it = pango_layout_get_iter(layout.get());
        do {
            PangoRectangle logical{};
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            const double top = static_cast<double>(logical.y) / PANGO_SCALE;
            const double height = static_cast<double>(logical.height) / PANGO_SCALE;
            const double baseline = static_cast<double>(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
            if (y_ + height > MapPdfWriter::kPageHeight - MapPdfWriter::kMargin && y_ > MapPdfWriter::kMargin)
                newPage();
            cairo_move_to(cr_, x, y_ + baseline - top);
            pango_cairo_show_layout_line(cr_, pango_layout_iter_get_line_readonly(it));
            y_ += height;
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
    }

private:
    cairo_t* cr_;
    double y_ = MapPdfWriter::kMargin;
    int pages_ = 1;  // the page being drawn
};

void drawPicture(cairo_t* cr, const std::string& picturePath, double top) {
    if (picturePath.empty()) return;
    SurfacePtr picture(cairo_image_surface_create_from_png(picturePath.c_str()));
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) {
        eng::Log::info("pdf: the picture %s cannot be read", picturePath.c_str());
        return;
    }
    const double w = cairo_image_surface_get_width(picture.get());
    const double h = cairo_image_surface_get_height(picture.get());
    const double boxW = MapPdfWriter::kPageWidth - 2 * MapPdfWriter::kMargin;
    const double boxH = MapPdfWriter::kPageHeight - MapPdfWriter::kMargin - top;
    if (w <= 0 || h <= 0 || boxH <= 0) return;
    const double scale = std::min({boxW / w, boxH / h, 1.0});
    cairo_save(cr);
    cairo_translate(cr, MapPdfWriter::kMargin + (boxW - w * scale) / 2, top);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

double titleSize(int depth) {
    return depth == 0 ? kRootTitleSize : depth == 1 ? kLevelOneTitleSize : kDeepTitleSize;
}

}  // namespace

int MapPdfWriter::write(const std::string& path, const std::string& picturePath, const std::string& mapName,
                        const std::string& hierarchyText) {
    const std::string partial = path + kPartialSuffix;
    SurfacePtr surface(cairo_pdf_surface_create(partial.c_str(), kPageWidth, kPageHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        eng::Log::info("pdf: cannot create %s", path.c_str());
        return 0;
    }
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, mapName.c_str());
    ContextPtr cr(cairo_create(surface.get()));
    Pager pager(cr.get());

    // Page one: the name over the picture.
    pager.place(mapName, kMargin, kNameSize, true, 0, 0, 0);
    drawPicture(cr.get(), picturePath, pager.y() + kNameGap);
    pager.newPage();

    // Then the outline, one entry per record, indented by depth.
    const std::vector<std::string_view> lines = hierarchy_text::splitLines(hierarchyText);
    for (size_t i = 1; i < lines.size(); ++i) {  // the first line is the header
        const HierarchyRecord record = parseRecord(lines[i]);
        const int depth = static_cast<int>(std::count(record.id.begin(), record.id.end(), '.'));
        const double x = kMargin + kIndentPerLevel * std::min(depth, kMaxIndentLevels);
        pager.place(record.title.empty() ? std::string(" ") : record.title, x, titleSize(depth), true, 0, 0,
                    0);
        if (!record.note.empty())
            pager.place(record.note, x + kDetailIndent, kDetailSize, false, kNoteGrey, kNoteGrey, kNoteGrey);
        if (!record.link.empty())
            pager.place(record.link, x + kDetailIndent, kDetailSize, false, kLinkRed, kLinkGreen, kLinkBlue);
        pager.skip(kEntryGap);
    }
    const int pages = pager.pages();
    cr.reset();
    cairo_surface_finish(surface.get());
    const cairo_status_t status = cairo_surface_status(surface.get());
    surface.reset();
    if (status != CAIRO_STATUS_SUCCESS) {
        eng::Log::info("pdf: cannot write %s (%s)", path.c_str(), cairo_status_to_string(status));
        std::remove(partial.c_str());
        return 0;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        eng::Log::info("pdf: cannot write %s", path.c_str());
        std::remove(partial.c_str());
        return 0;
    }
    return pages;
}
