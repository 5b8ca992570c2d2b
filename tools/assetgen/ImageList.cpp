/*
 * Holds the images to draw as a compile-time table and turns a row and an id into a file name. A
 * row stands for one image or, through first and last, for a numbered family such as popup_icon_%d
 * with ids 0 to 27. Callers walk that inclusive range, pass the id to nameFor, and have
 * AssetWriter::render call the row's painter. glyph, tone and variant are only passed through, so
 * a variant means what the painter makes of it: 1 is a white rim for ButtonPainter::disc but a
 * wider margin for ButtonPainter::outlined.
 */
#include "tools/assetgen/ImageList.h"

#include <array>

#include "tools/assetgen/ButtonPainter.h"
#include "tools/assetgen/IconPainter.h"
#include "tools/assetgen/PanelPainter.h"
#include "tools/assetgen/PillPainter.h"

namespace {

// Both ends of the colour range go into the four oval_node families: body and cap, outlined and
// filled. The range is inclusive, and since all four rows share these two names, a colour added to
// the palette's range gets its four images together. A literal in one of the rows could leave a
// colour with a body but no matching cap.
constexpr int kMinColor = Palette::kFirstColorId;
constexpr int kMaxColor = Palette::kLastColorId;
// These short names go into the variant field, which render hands to the pill painters in the
// PaintJob. The body and cap rows of one look have to carry the same value and the same height of
// 44, because the pieces are put together into one pill. The cap's width of 22 is half that
// height.
constexpr auto kOutline = PillPainter::kOutline;
// The filled rows repeat the outlined ones with _Fill at the end of the name. It follows the id,
// so an id of 3 gives oval_node_3_Fill, and the two looks do not share a file.
constexpr auto kFilled = PillPainter::kFilled;
// Grey has just one body and one cap. Their names carry a fixed 0 instead of %d, so nameFor
// returns them unchanged whatever the id.
constexpr auto kGrey = PillPainter::kGrey;

// Sizes are phone pixels; tablets get twice the size unless a row gives a tablet form.
// Images stretched across the window (bars, row lines, the shade) are made as wide as the
// widest window of their device, so they are shrunk rather than blown up; side panels are
// taller than the window for the same reason.
// clang-format off
constexpr std::array kImages = std::to_array<ImageSpec>({
    // --- node pills (body slices are stretched, caps are mirrored for the left end) ---
    {.name = "oval_node_%d", .first = kMinColor, .last = kMaxColor, .w = 20, .h = 44,
     .paint = &PillPainter::body, .variant = kOutline},
    {.name = "oval_node_%d_Fill", .first = kMinColor, .last = kMaxColor, .w = 20, .h = 44,
     .paint = &PillPainter::body, .variant = kFilled},
    {.name = "oval_node_halfCircle_%d", .first = kMinColor, .last = kMaxColor, .w = 22, .h = 44,
     .paint = &PillPainter::cap, .variant = kOutline},
    {.name = "oval_node_halfCircle_%d_Fill", .first = kMinColor, .last = kMaxColor, .w = 22, .h = 44,
     .paint = &PillPainter::cap, .variant = kFilled},
    {.name = "oval_node_0_GRAY", .w = 20, .h = 44, .paint = &PillPainter::body, .variant = kGrey},
    {.name = "oval_node_halfCircle_0_GRAY", .w = 22, .h = 44, .paint = &PillPainter::cap, .variant = kGrey},
    {.name = "node_highlightDotted", .w = 230, .h = 60, .paint = &PillPainter::highlight},
    // --- node buttons, note panel, picture and cross-links ---
    {.name = "btn_node_collapse", .w = 30, .h = 30, .paint = &ButtonPainter::nodeBadge, .glyph = Glyph::Minus,
     .tone = Tone::Ink},
    {.name = "btn_node_expand", .w = 30, .h = 30, .paint = &ButtonPainter::nodeBadge, .glyph = Glyph::Plus,
     .tone = Tone::Ink},
    {.name = "btn_node_note_open", .w = 30, .h = 30, .paint = &ButtonPainter::nodeBadge, .glyph = Glyph::Note,
     .tone = Tone::Amber},
    {.name = "btn_node_link_open", .w = 30, .h = 30, .paint = &ButtonPainter::nodeBadge, .glyph = Glyph::Link,
     .tone = Tone::Sky},
    {.name = "btn_node_link_delete", .w = 30, .h = 30, .paint = &ButtonPainter::nodeBadge,
     .glyph = Glyph::Close, .tone = Tone::Danger},
    {.name = "btn_node_link_arrow", .w = 24, .h = 24, .paint = &ButtonPainter::glyph,
     .glyph = Glyph::ArrowRight, .tone = Tone::Slate},
    {.name = "notes_bg", .w = 300, .h = 190, .paint = &PanelPainter::notePaper},
    {.name = "delete_note_btn", .w = 32, .h = 32, .paint = &ButtonPainter::nodeBadge, .glyph = Glyph::Close,
     .tone = Tone::Danger},
    {.name = "btn_imageHolder", .w = 80, .h = 34, .paint = &PanelPainter::imageHolder},
    {.name = "blackPatch", .w = 256, .h = 256, .paint = &PanelPainter::solidRect, .variant = 1},
    // --- node-tap popup, icon grid, long-press popup ---
    {.name = "Btn_bg_small", .w = 316, .h = 56, .paint = &PanelPainter::darkStrip},
    {.name = "btn_node_delete", .w = 36, .h = 36, .paint = &ButtonPainter::nodeBadge, .glyph = Glyph::Trash,
     .tone = Tone::Danger},
    {.name = "add_node_btn", .w = 52, .h = 52, .paint = &ButtonPainter::glyph, .glyph = Glyph::AddChild,
     .tone = Tone::Light},
    {.name = "add_node_sybling_btn", .w = 52, .h = 52, .paint = &ButtonPainter::glyph,
     .glyph = Glyph::AddSibling, .tone = Tone::Light},
    {.name = "btn_node_note", .w = 52, .h = 52, .paint = &ButtonPainter::glyph, .glyph = Glyph::Note,
     .tone = Tone::Light},
    {.name = "add_link_btn", .w = 52, .h = 52, .paint = &ButtonPainter::glyph, .glyph = Glyph::Link,
     .tone = Tone::Light},
    {.name = "add_image_btn", .w = 52, .h = 52, .paint = &ButtonPainter::glyph, .glyph = Glyph::Image,
     .tone = Tone::Light},
    {.name = "add_icon_btn", .w = 52, .h = 52, .paint = &ButtonPainter::glyph, .glyph = Glyph::Smiley,
     .tone = Tone::Light},
    {.name = "popup_icon_bg", .w = 504, .h = 168, .paint = &PanelPainter::panel},
    {.name = "selectedIcon_BG", .w = 54, .h = 54, .paint = &PanelPainter::highlight, .tone = Tone::Brand},
    {.name = "popup_icon_%d", .first = 0, .last = IconPainter::kNoIconCell, .w = 44, .h = 44,
     .paint = &IconPainter::icon},
    {.name = "ccp_bg", .w = 290, .h = 66, .paint = &PanelPainter::darkStrip, .variant = 1},
    {.name = "btn_node_cut_copy", .w = 92, .h = 46, .paint = &ButtonPainter::segment, .tone = Tone::Slate},
    // --- editor menu bar, pickers, search (the phone's bar is a side column, the tablet's a top bar) ---
    {.name = "hud_top_menu_bar", .w = 120, .h = 1000, .paint = &PanelPainter::sidePanel,
     .tablet = {.w = 2732, .h = 160, .paint = &PanelPainter::topBar}},
    {.name = "btn_hud_home", .w = 64, .h = 64, .paint = &ButtonPainter::disc, .glyph = Glyph::Home},
    {.name = "btn_hud_export", .w = 64, .h = 64, .paint = &ButtonPainter::disc, .glyph = Glyph::Export},
    {.name = "btn_hud_line", .w = 64, .h = 64, .paint = &ButtonPainter::disc, .glyph = Glyph::LineStyle},
    {.name = "btn_hud_themes", .w = 64, .h = 64, .paint = &ButtonPainter::disc, .glyph = Glyph::Palette},
    {.name = "btn_help_btn", .w = 64, .h = 64, .paint = &ButtonPainter::disc, .glyph = Glyph::Help},
    {.name = "arborix_btn", .w = 64, .h = 64, .paint = &ButtonPainter::disc, .glyph = Glyph::StarTree,
     .tone = Tone::Accent},
    {.name = "btn_reset", .w = 64, .h = 64, .paint = &ButtonPainter::disc, .glyph = Glyph::Centre},
    {.name = "search-btn", .w = 64, .h = 64, .paint = &ButtonPainter::disc, .glyph = Glyph::Search},
    {.name = "menu_btn", .w = 64, .h = 64, .paint = &ButtonPainter::disc, .glyph = Glyph::Menu},
    {.name = "menu_divider", .w = 90, .h = 2, .paint = &PanelPainter::solidRect, .variant = 2},
    {.name = "sprt_search_box", .w = 260, .h = 50, .paint = &PanelPainter::searchBox},
    {.name = "magnifyglass", .w = 30, .h = 30, .paint = &ButtonPainter::glyph, .glyph = Glyph::Search,
     .tone = Tone::Muted},
    {.name = "sprt_search_box_option", .w = 260, .h = 44, .paint = &PanelPainter::searchRow},
    {.name = "selectionBG_Themes", .w = 120, .h = 1000, .paint = &PanelPainter::sidePanel,
     .tablet = {.w = 652, .h = 398, .paint = &PanelPainter::panel}},
    {.name = "selectionBG_Lines", .w = 120, .h = 1000, .paint = &PanelPainter::sidePanel,
     .tablet = {.w = 652, .h = 218, .paint = &PanelPainter::panel}},
    {.name = "select_btn_bg", .w = 84, .h = 84, .paint = &PanelPainter::highlight, .tone = Tone::Brand,
     .tablet = {.w = 120, .h = 12, .paint = &PanelPainter::highlight}},
    {.name = "btn_theme_%d", .first = -1, .last = 5, .w = 70, .h = 70, .paint = &ButtonPainter::themeTile},
    {.name = "btn_Line_%d", .first = -1, .last = 2, .w = 70, .h = 70, .paint = &ButtonPainter::lineTile},
    {.name = "starTree_tooltip_bg", .w = 180, .h = 70, .paint = &PanelPainter::tooltip},
    {.name = "btns_node_BG", .w = 260, .h = 48, .paint = &ButtonPainter::solid},
    // --- export sheet ---
    {.name = "export_popup_BG", .w = 1600, .h = 280, .paint = &PanelPainter::bottomSheet},
    {.name = "btn_image_export", .w = 96, .h = 96, .paint = &ButtonPainter::tile, .glyph = Glyph::Image,
     .tone = Tone::Sky},
    {.name = "btn_pdf_export", .w = 96, .h = 96, .paint = &ButtonPainter::tile, .glyph = Glyph::PdfDocument,
     .tone = Tone::Rose},
    {.name = "btn_csv_export", .w = 96, .h = 96, .paint = &ButtonPainter::tile, .glyph = Glyph::CsvDocument,
     .tone = Tone::Green},
    {.name = "btn_opml_export", .w = 96, .h = 96, .paint = &ButtonPainter::tile, .glyph = Glyph::Menu,
     .tone = Tone::Teal},
    {.name = "btn_mindmap_export", .w = 96, .h = 96, .paint = &ButtonPainter::tile, .glyph = Glyph::StarTree,
     .tone = Tone::Accent},
    {.name = "btn_savetogallery", .w = 96, .h = 96, .paint = &ButtonPainter::tile, .glyph = Glyph::Download,
     .tone = Tone::Teal},
    {.name = "btn_mail", .w = 96, .h = 96, .paint = &ButtonPainter::tile, .glyph = Glyph::Mail},
    {.name = "btn_dropbox", .w = 96, .h = 96, .paint = &ButtonPainter::tile, .glyph = Glyph::ArchiveBox,
     .tone = Tone::Violet},
    {.name = "btn_openIN", .w = 96, .h = 96, .paint = &ButtonPainter::tile, .glyph = Glyph::CloudUpload,
     .tone = Tone::Sky},
    // Close and Back sit on the sheet's upper corners; the margin keeps them off the edges.
    {.name = "btn_export_bk", .w = 150, .h = 64, .paint = &ButtonPainter::outlined, .tone = Tone::Muted,
     .variant = 1},
    // --- alerts and busy indicator ---
    {.name = "warning_popup_bg", .w = 560, .h = 300, .paint = &PanelPainter::panel},
    {.name = "warning_popup_btn", .w = 200, .h = 60, .paint = &ButtonPainter::solid},
    {.name = "loading_box", .w = 220, .h = 180, .paint = &PanelPainter::panel},
    {.name = "rotate_waiticon", .w = 64, .h = 64, .paint = &PanelPainter::spinner},
    // --- opening screen and home screen ---
    {.name = "openingscreen_logo", .w = 440, .h = 260, .paint = &PanelPainter::logo},
    {.name = "hs_topBar_strip", .w = 1600, .h = 90, .paint = &PanelPainter::homeTopBar},
    // The add-new button is drawn smaller than its box: the first row is placed from the box's
    // height and must clear the button.
    {.name = "hs_btn_addNew", .w = 96, .h = 96, .paint = &ButtonPainter::disc, .glyph = Glyph::Plus,
     .tone = Tone::Accent, .variant = 2},
    {.name = "map_source_%d", .first = 0, .last = 5, .w = 70, .h = 70, .paint = &PanelPainter::sourceBadge},
    {.name = "hs_mapSepLine", .w = 1600, .h = 2, .paint = &PanelPainter::solidRect, .variant = 2},
    {.name = "hs_noOfNodes_Line", .w = 2, .h = 40, .paint = &PanelPainter::solidRect, .variant = 2},
    {.name = "homescreen_btn_open", .w = 1600, .h = 90, .paint = &PanelPainter::solidRect},
    {.name = "homescreen_btn_delete", .w = 50, .h = 50, .paint = &ButtonPainter::disc, .glyph = Glyph::Trash,
     .tone = Tone::Danger},
    {.name = "cloudIntro_iphone_bg", .w = 880, .h = 520, .paint = &PanelPainter::cloudIntroPanel},
    {.name = "cloudIntro_signup_btn_bg", .w = 170, .h = 56, .paint = &ButtonPainter::solid,
     .tone = Tone::Danger},
    {.name = "cloudIntro_signin_btn_bg", .w = 170, .h = 56, .paint = &ButtonPainter::outlined,
     .tone = Tone::Danger},
    {.name = "cloudIntro_close_btn", .w = 44, .h = 44, .paint = &ButtonPainter::disc, .glyph = Glyph::Close,
     .tone = Tone::Muted},
    // --- Star Tree ---
    {.name = "sprt_node", .w = 170, .h = 40, .paint = &PillPainter::starTreeNode},
    {.name = "starTree_btn_back", .w = 64, .h = 64, .paint = &ButtonPainter::disc, .glyph = Glyph::Back},
    {.name = "starTree_btn_theme", .w = 64, .h = 64, .paint = &ButtonPainter::disc, .glyph = Glyph::Palette},
    {.name = "starTree_btn_center", .w = 64, .h = 64, .paint = &ButtonPainter::disc, .glyph = Glyph::Centre},
    {.name = "btn_OpenSearch", .w = 64, .h = 64, .paint = &ButtonPainter::disc, .glyph = Glyph::Search},
    {.name = "starTree_btn_close", .w = 40, .h = 40, .paint = &ButtonPainter::disc, .glyph = Glyph::Close,
     .tone = Tone::Muted},
    {.name = "Fshare_btn", .w = 170, .h = 56, .paint = &ButtonPainter::solid, .glyph = Glyph::Share},
    {.name = "starTree_themeBG", .w = 300, .h = 200, .paint = &PanelPainter::panel},
    {.name = "StarTree_detailNodeBG", .w = 760, .h = 120, .paint = &PanelPainter::panel},
    {.name = "arrow_XAxis", .w = 48, .h = 40, .paint = &ButtonPainter::glyph, .glyph = Glyph::ArrowRight,
     .tone = Tone::Danger},
    {.name = "arrow_YAxis", .w = 40, .h = 48, .paint = &ButtonPainter::glyph, .glyph = Glyph::ArrowUp,
     .tone = Tone::Danger},
    {.name = "FBprofile_icon", .w = 30, .h = 30, .paint = &ButtonPainter::nodeBadge, .glyph = Glyph::Person,
     .tone = Tone::Violet},
    // --- asked for by file name, without device folder or suffix ---
    {.name = "blackPatch", .w = 256, .h = 256, .paint = &PanelPainter::solidRect, .variant = 1,
     .place = Place::Root},
    {.name = "Icon", .w = 32, .h = 32, .paint = &PanelPainter::nineSliceBox, .place = Place::Root},
    {.name = "ideaweave", .w = 256, .h = 256, .paint = &PanelPainter::appIcon, .place = Place::AppIcon},
});
// clang-format on

}  // namespace

// The span points into the constexpr table, which has static storage, so it stays valid for the
// whole run and no row is copied. Rows come in table order, which is also the order of writing and
// of the cells on the contact sheet. Two rows with the same name and place would write to the same
// path, the later replacing the earlier; the second blackPatch row is set apart by Place::Root,
// which is written without folder or suffix.
std::span<const ImageSpec> ImageList::all() {
    // The table's length is deduced by to_array, so a new row needs no count changed. Its fields
    // must be named in the order ImageSpec declares them, as C++20 demands of designated
    // initializers. A tablet form is given in tablet pixels, unlike w and h: select_btn_bg is 84 x
    // 84 on the phone and would double to 168 x 168, but its tablet form makes it 120 x 12.
    return kImages;
}

// Gives the bare name for one id; AssetWriter adds the device suffix and .png, and the contact
// sheet uses it as the label. The id is not checked against first and last, so callers keep to the
// range themselves. btn_theme_%d with id -1 becomes btn_theme_-1, the picker's back button.
std::string ImageList::nameFor(const ImageSpec& spec, int id) {
    // Works on a copy, since the row's text belongs to the shared constant table.
    std::string name = spec.name;
    // A row for a single image has no placeholder, so find returns npos and the name is used as it
    // is. The test is needed because replace with npos as its position throws std::out_of_range.
    const std::size_t at = name.find("%d");
    // The 2 is the length of the placeholder, not of the number: popup_icon_%d gives popup_icon_7
    // and popup_icon_27. Only the first %d is replaced and no printf formatting takes place, so a
    // form such as %02d would not be recognised and its whole family would get one name.
    if (at != std::string::npos) name.replace(at, 2, std::to_string(id));
    // Within a family each id must lead to a different name, or its images would overwrite each
    // other on disk; that holds as long as the row's name keeps its %d.
    return name;
}
