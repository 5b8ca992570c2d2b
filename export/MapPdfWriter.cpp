/*
 * Lays a map out as a paged PDF in two passes over its nodes. The first sends the texts through
 * one Pager, whose running height and page number decide where each line lands, and keeps the spot
 * of each title. The second turns those spots into bookmarks once the pages are out. Texts are
 * repaired to valid UTF-8 before pango sees them, and a picture with more pixels than the page can
 * use is scaled down first. Cairo writes to a partial file, which takes the final name only after
 * the surface has finished without an error.
 */
#include "export/MapPdfWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "export/PdfLinkUri.h"
#include "export/PdfTextLine.h"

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
constexpr const char* kDocumentTag = "Document";

// A PangoLayout is a GObject, so giving it up drops one reference, just as the two cairo deleters
// below do for theirs.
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
    // Counts the page being drawn, so the number is right before that page has been shown.
    int pages() const { return pages_; }
    double y() const { return y_; }
    // May move past the bottom margin: the page break is left to the next place(), so a gap after
    // the last entry adds no empty page.
    void skip(double dy) { y_ += dy; }
    // Cairo emits the finished page and starts a blank one; the count and the height must change
    // with it, or recorded spots would name the wrong place.
    void newPage() {
        cairo_show_page(cr_);
        ++pages_;
        y_ = MapPdfWriter::kMargin;
    }
    struct Spot {
        int page;
        double y;
    };
    // Draws text wrapped to the right margin; with linkAttributes each line is a link annotation.
    // Returns where its first line went.
    Spot place(const std::string& text, double x, double size, bool bold, double r, double g, double b,
               const std::string& linkAttributes = {}) {
        LayoutPtr layout(pango_cairo_create_layout(cr_));
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, kFontFamily);
        // An absolute size is in the surface's own units, here points, and does not depend on a
        // font resolution.
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(layout.get(), font);
        pango_font_description_free(font);
        // The floor of four font sizes keeps the wrap width positive however far right x is. A
        // note at the deepest indent starts at 48 + 12 * 18 + 10 = 274 and still has 273.28
        // points.
        const double width = std::max(MapPdfWriter::kPageWidth - MapPdfWriter::kMargin - x, size * 4);
        pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
        cairo_set_source_rgb(cr_, r, g, b);
        PangoLayoutIter* it = pango_layout_get_iter(layout.get());
        bool first = true;
        Spot spot{pages_, y_};
        // A layout has at least one line even for empty text, so the body may run before the
        // iterator is advanced.
        do {
            PangoRectangle logical{};
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            const double top = static_cast<double>(logical.y) / PANGO_SCALE;
            const double height = static_cast<double>(logical.height) / PANGO_SCALE;
            const double baseline = static_cast<double>(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
            if (y_ + height > MapPdfWriter::kPageHeight - MapPdfWriter::kMargin && y_ > MapPdfWriter::kMargin)
                newPage();
            // Taken after the possible page break, so that a bookmark leads to the page the first
            // line is really on.
            if (first) spot = Spot{pages_, y_};
            first = false;
            // One annotation per line, so that a link never spans a page break.
            if (!linkAttributes.empty()) cairo_tag_begin(cr_, CAIRO_TAG_LINK, linkAttributes.c_str());
            // Pango measures baseline and top from the start of the layout, while y_ is this
            // line's top on the page, so only their difference is added. With top 30 and baseline
            // 42 the text sits at y_ + 12.
            cairo_move_to(cr_, x, y_ + baseline - top);
            drawPdfTextLine(cr_, pango_layout_iter_get_line_readonly(it));
            if (!linkAttributes.empty()) cairo_tag_end(cr_, CAIRO_TAG_LINK);
            y_ += height;
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        return spot;
    }

private:
    // Borrowed from the caller, which keeps the context alive while anything is placed.
    cairo_t* cr_;
    double y_ = MapPdfWriter::kMargin;
    int pages_ = 1;  // the page being drawn
};

// The picture at the size it has on the page, kPicturePixelsPerPoint pixels to the point: a
// capture of thousands of pixels would otherwise go into the file whole.
SurfacePtr pagePicture(cairo_surface_t* picture, double pageWidth, double pageHeight) {
    // The result is a reference of its own in either case, a new surface or the picture itself, so
    // the caller releases it the same way. A 4000 by 2000 picture shown 499.28 by 249.64 points
    // large becomes 999 by 500 pixels.
    const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    const int pixelsW =
        std::max(1, static_cast<int>(std::ceil(pageWidth * MapPdfWriter::kPicturePixelsPerPoint)));
    const int pixelsH =
        std::max(1, static_cast<int>(std::ceil(pageHeight * MapPdfWriter::kPicturePixelsPerPoint)));
    // No gain in pixels means no resampling: the picture goes in as it is.
    if (pixelsW >= w || pixelsH >= h) return SurfacePtr(cairo_surface_reference(picture));
    SurfacePtr small(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsW, pixelsH));
    if (cairo_surface_status(small.get()) != CAIRO_STATUS_SUCCESS)
        return SurfacePtr(cairo_surface_reference(picture));
    ContextPtr cr(cairo_create(small.get()));
    cairo_scale(cr.get(), static_cast<double>(pixelsW) / w, static_cast<double>(pixelsH) / h);
    cairo_set_source_surface(cr.get(), picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    // Replaces the target's pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cr.reset();
    cairo_surface_flush(small.get());
    return small;
}

void drawPicture(cairo_t* cr, cairo_surface_t* picture, double top) {
    if (!picture) return;
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE) {
        eng::Log::info("pdf: the picture cannot be used");
        return;
    }
    // Drawing still pending on the picture must reach its pixels before they are read.
    cairo_surface_flush(picture);
    const double w = cairo_image_surface_get_width(picture);
    const double h = cairo_image_surface_get_height(picture);
    const double boxW = MapPdfWriter::kPageWidth - 2 * MapPdfWriter::kMargin;
    const double boxH = MapPdfWriter::kPageHeight - MapPdfWriter::kMargin - top;
    // A name that fills its page leaves no height for the picture, which is then left out.
    if (w <= 0 || h <= 0 || boxH <= 0) return;
    // The tighter side decides, and the 1.0 keeps a small picture from being enlarged beyond one
    // point per pixel.
    const double scale = std::min({boxW / w, boxH / h, 1.0});
    const SurfacePtr onPage = pagePicture(picture, w * scale, h * scale);
    cairo_save(cr);
    cairo_translate(cr, MapPdfWriter::kMargin + (boxW - w * scale) / 2, top);
    // Uses the real pixel size of the surface, because pagePicture() rounds up or may return the
    // original; the drawn size stays w * scale by h * scale either way.
    cairo_scale(cr, w * scale / cairo_image_surface_get_width(onPage.get()),
                h * scale / cairo_image_surface_get_height(onPage.get()));
    cairo_set_source_surface(cr, onPage.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

double titleSize(int depth) {
    return depth == 0 ? kRootTitleSize : depth == 1 ? kLevelOneTitleSize : kDeepTitleSize;
}

// Text from the store need not be valid UTF-8; pango and the PDF's own strings need it to be.
std::string validText(const std::string& text) {
    // Given a length, the check also fails on an embedded NUL, which would otherwise cut the text
    // short where it is passed on as a C string.
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string out(valid);
    g_free(valid);
    return out;
}

// Depth of each node below the root; a parent index that does not point back makes a root.
std::vector<int> depthsOf(const MapOutline& map) {
    std::vector<int> depth(map.nodes.size(), 0);
    for (size_t i = 0; i < map.nodes.size(); ++i) {
        const int parent = map.nodes[i].parent;
        // A parent must come before its child, since its depth has to be known already. Parents
        // -1, 0, 1 give depths 0, 1, 2; a node naming itself or a later one gets 0.
        if (parent >= 0 && static_cast<size_t>(parent) < i) depth[i] = depth[parent] + 1;
    }
    return depth;
}

}  // namespace

int MapPdfWriter::write(const std::string& path, const std::string& picturePath, const MapOutline& map) {
    if (picturePath.empty()) return write(path, static_cast<cairo_surface_t*>(nullptr), map);
    SurfacePtr picture(cairo_image_surface_create_from_png(picturePath.c_str()));
    // Cairo reports a missing or damaged file through the surface's status, not through a null
    // pointer.
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) {
        eng::Log::info("pdf: the picture %s cannot be read", picturePath.c_str());
        return write(path, static_cast<cairo_surface_t*>(nullptr), map);
    }
    return write(path, picture.get(), map);
}

int MapPdfWriter::write(const std::string& path, cairo_surface_t* picture, const MapOutline& map) {
    const std::string partial = path + kPartialSuffix;
    SurfacePtr surface(cairo_pdf_surface_create(partial.c_str(), kPageWidth, kPageHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        eng::Log::info("pdf: cannot create %s", path.c_str());
        return 0;
    }
    const std::string name = validText(map.name);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, name.c_str());
    ContextPtr cr(cairo_create(surface.get()));
    Pager pager(cr.get());
    // A structure tree around everything: without one, cairo leaves the link annotations'
    // structure entries unwritten and the file refers to missing objects.
    cairo_tag_begin(cr.get(), kDocumentTag, "");

    // Page one: the name over the picture.
    pager.place(name, kMargin, kNameSize, true, 0, 0, 0);
    // Uses the height after the name, so a name wrapped over several lines pushes the picture
    // down.
    drawPicture(cr.get(), picture, pager.y() + kNameGap);
    // The outline starts on a fresh page even if it has no nodes, so a successful export has at
    // least two pages.
    pager.newPage();

    // Then the outline, one entry per node, indented by depth, each with its bookmark.
    const std::vector<int> depth = depthsOf(map);
    std::vector<Pager::Spot> spots(map.nodes.size(), Pager::Spot{1, 0});
    std::vector<std::string> titles(map.nodes.size());
    for (size_t i = 0; i < map.nodes.size(); ++i) {
        const OutlineNode& node = map.nodes[i];
        // Depth 3 starts at 48 + 3 * 18 = 102; from depth 12 on, every title starts at 264.
        const double x = kMargin + kIndentPerLevel * std::min(depth[i], kMaxIndentLevels);
        // A blank keeps an untitled node's entry and its bookmark from having an empty text.
        const std::string title = node.title.empty() ? std::string(" ") : validText(node.title);
        spots[i] = pager.place(title, x, titleSize(depth[i]), true, 0, 0, 0);
        titles[i] = title;
        if (!node.note.empty())
            pager.place(validText(node.note), x + kDetailIndent, kDetailSize, false, kNoteGrey, kNoteGrey,
                        kNoteGrey);
        if (!node.link.empty())
            pager.place(validText(node.link), x + kDetailIndent, kDetailSize, false, kLinkRed, kLinkGreen,
                        kLinkBlue, pdf_link_uri::linkAttributes(node.link));
        pager.skip(kEntryGap);
    }
    cairo_tag_end(cr.get(), kDocumentTag);
    // Shows the last page directly, because newPage() would count one more that does not exist.
    cairo_show_page(cr.get());

    // The bookmarks go in once every page is out: cairo resolves a page destination only then.
    std::vector<int> bookmark(map.nodes.size(), CAIRO_PDF_OUTLINE_ROOT);
    std::vector<int> bookmarkDepth(map.nodes.size(), 0);
    for (size_t i = 0; i < map.nodes.size(); ++i) {
        // Beyond the deepest bookmark level a node hangs beside its nearest ancestor there.
        int parent = depth[i] > 0 ? map.nodes[i].parent : -1;
        while (parent >= 0 && bookmarkDepth[parent] >= kMaxBookmarkDepth) parent = map.nodes[parent].parent;
        // A node at depth 33 has a parent at bookmark depth 32, so the loop climbs to the ancestor
        // at 31 and the node gets 32. The ancestors' entries are already filled in, as parents
        // come before their children.
        bookmarkDepth[i] = parent >= 0 ? bookmarkDepth[parent] + 1 : 0;
        const double x = kMargin + kIndentPerLevel * std::min(depth[i], kMaxIndentLevels);
        char target[64];
        // Whole points are exact enough for a jump, and the integer format has no decimal mark
        // that could vary with the locale.
        std::snprintf(target, sizeof target, "page=%d pos=[%d %d]", spots[i].page, static_cast<int>(x),
                      static_cast<int>(spots[i].y));
        // The returned id is what later children pass as their parent. A folded branch starts
        // closed in the reader's outline.
        bookmark[i] = cairo_pdf_surface_add_outline(
            surface.get(), parent >= 0 ? bookmark[parent] : CAIRO_PDF_OUTLINE_ROOT, titles[i].c_str(), target,
            map.nodes[i].folded ? cairo_pdf_outline_flags_t(0) : CAIRO_PDF_OUTLINE_FLAG_OPEN);
    }
    const int pages = pager.pages();
    // The context lets go of the surface before it is finished. Finishing writes out what remains,
    // so a failed write may show only in the status read afterwards.
    cr.reset();
    cairo_surface_finish(surface.get());
    const cairo_status_t status = cairo_surface_status(surface.get());
    surface.reset();
    if (status != CAIRO_STATUS_SUCCESS) {
        eng::Log::info("pdf: cannot write %s (%s)", path.c_str(), cairo_status_to_string(status));
        std::remove(partial.c_str());
        return 0;
    }
    // Until this point a file already at path is untouched, so a failed export leaves it as it
    // was.
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        eng::Log::info("pdf: cannot write %s", path.c_str());
        std::remove(partial.c_str());
        return 0;
    }
    return pages;
}
