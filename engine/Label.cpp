/*
 * Lays text out with pango and draws it through cairo. The setters that shape the text store their
 * value and call relayout, which looks in a process-wide cache under a key of everything that
 * affects the layout and builds one on a miss. Either way the content size follows from the
 * layout's box. draw and getTextRect then read that layout, whose offsets run downward from the
 * top of the box while node space has y up. Colour and opacity are applied at draw time and take
 * no part in the key.
 */
#include "Label.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "FontResolver.h"
#include "Renderer.h"

namespace eng {

namespace {

constexpr const char* kDefaultFont = "Arial";
// Wider boxes are laid out at this width (pango widths are ints of 1/1024 pixel).
constexpr float kMaxBoxWidth = 1e6f;

PangoAlignment toPango(TextHAlignment h) {
    switch (h) {
        case TextHAlignment::CENTER:
            return PANGO_ALIGN_CENTER;
        case TextHAlignment::RIGHT:
            return PANGO_ALIGN_RIGHT;
        case TextHAlignment::LEFT:
            break;
    }
    return PANGO_ALIGN_LEFT;
}

}  // namespace

// Not changed once a label or the cache holds it, because several labels may draw from the same
// one. The cache stores it as const void, since this type is private to Label.
struct Label::Layout {
    PangoLayoutPtr layout;
    // Top-left of the text in content space with y down, and its size, in pixels.
    double x = 0, y = 0, width = 0, height = 0;
    double boxWidth = 0, boxHeight = 0;  // the label's content size
};

namespace {

// Laid-out texts by everything that shapes them, most recently used first. A map repeats its
// titles (copies, pasted branches, the same word in many places), and a layout is drawn, never
// changed, once made, so labels that show the same text share one.
class LayoutCache {
public:
    static constexpr size_t kCapacity = 4096;

    // One cache for the whole process. It takes no lock, so labels must not be laid out on two
    // threads at once.
    static LayoutCache& get() {
        static LayoutCache cache;
        return cache;
    }
    std::shared_ptr<const void> find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        // A hit moves to the front, which makes it the last in line for eviction. Splicing keeps
        // the iterator stored in index_ valid.
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
    }
    void put(const std::string& key, std::shared_ptr<const void> layout) {
        if (auto it = index_.find(key); it != index_.end()) {
            it->second->second = std::move(layout);
            order_.splice(order_.begin(), order_, it->second);
            return;
        }
        order_.emplace_front(key, std::move(layout));
        index_[order_.front().first] = order_.begin();
        if (order_.size() > kCapacity) {
            // The index entry goes first, because its key is read from the list node that pop_back
            // destroys. Labels still showing the evicted layout keep it alive through their own
            // shared_ptr.
            index_.erase(order_.back().first);
            order_.pop_back();
        }
    }

private:
    std::list<std::pair<std::string, std::shared_ptr<const void>>> order_;
    std::unordered_map<std::string, decltype(order_)::iterator> index_;
};

}  // namespace

Label::Label() : font_(kDefaultFont) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Label::~Label() = default;

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                          Size dimensions, TextHAlignment h, TextVAlignment v) {
    auto label = makeRef<Label>();
    // Fields are set directly rather than through the setters, so creation costs one relayout
    // instead of one per property.
    label->text_ = text;
    label->font_ = font;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = h;
    label->vAlign_ = v;
    label->relayout();
    return label;
}

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   Size dimensions, TextHAlignment h, TextVAlignment v) {
    return createWithSystemFont(text, fontFile, fontSize, dimensions, h, v);
}

void Label::setString(const std::string& text) {
    // The layout_ test lets an unchanged value through on a default-constructed label, which has
    // no layout until its first relayout. The other setters guard themselves the same way.
    if (layout_ && text == text_) return;
    text_ = text;
    relayout();
}

void Label::setSystemFontName(const std::string& font) {
    if (layout_ && font == font_) return;
    font_ = font;
    relayout();
}

void Label::setSystemFontSize(float size) {
    if (layout_ && size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    if (layout_ && Size(width, height) == dimensions_) return;
    dimensions_ = Size(width, height);
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    setAlignment(h, vAlign_);
}

void Label::setVerticalAlignment(TextVAlignment v) {
    setAlignment(hAlign_, v);
}

// Both single-axis setters come through here; changing the two together costs one relayout.
void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (layout_ && h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::setTextColor(Color4B c) {
    setColor({c.r, c.g, c.b});
    setOpacity(c.a);
}

void Label::relayout() {
    // Counted before the cache lookup, so a hit adds one as well.
    ++layoutBuilds_;
    PangoContext* context = FontResolver::context();
    std::string key = text_;
    // The separator keeps text "ab" with font "c" apart from text "a" with font "bc".
    key.push_back('\0');
    key += font_;
    char params[160];
    // %a writes floats exactly, so sizes that differ only in their last bits get separate keys.
    // The serial changes when the pango context does, for example on a new language, so layouts
    // made under the old settings are no longer found.
    std::snprintf(params, sizeof params, "|%p|%u|%a|%a|%a|%d|%d", static_cast<void*>(context),
                  pango_context_get_serial(context), static_cast<double>(fontSize_),
                  static_cast<double>(dimensions_.width), static_cast<double>(dimensions_.height),
                  static_cast<int>(hAlign_), static_cast<int>(vAlign_));
    key += params;
    if (auto shared = LayoutCache::get().find(key)) {
        // The cast holds because relayout is the only caller of put and stores nothing but Layout
        // objects.
        layout_ = std::static_pointer_cast<const Layout>(shared);
        setContentSize(Size(static_cast<float>(layout_->boxWidth), static_cast<float>(layout_->boxHeight)));
        return;
    }
    auto made = std::make_shared<Layout>();
    made->layout.reset(pango_layout_new(context));
    PangoLayout* pl = made->layout.get();

    // pango refuses invalid UTF-8 (and warns); show the valid parts instead.
    gchar* valid = g_utf8_make_valid(text_.data(), static_cast<gssize>(text_.size()));
    pango_layout_set_text(pl, valid, -1);
    g_free(valid);

    FontDescriptionPtr desc = FontResolver::describe(font_, fontSize_);
    pango_layout_set_font_description(pl, desc.get());
    const bool boxed = dimensions_.width > 0;
    // At the cap the product is 1,000,000 * 1024 = 1,024,000,000, which still fits an int. A width
    // of -1 turns wrapping off.
    pango_layout_set_width(
        pl, boxed ? static_cast<int>(std::min(dimensions_.width, kMaxBoxWidth) * PANGO_SCALE) : -1);
    // Lines break between words, and inside a word only when it is too long for a line by itself.
    pango_layout_set_wrap(pl, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(pl, toPango(hAlign_));

    PangoRectangle logical;
    pango_layout_get_extents(pl, nullptr, &logical);
    const double textW = double(logical.width) / PANGO_SCALE, textH = double(logical.height) / PANGO_SCALE;
    const double boxW = boxed ? dimensions_.width : textW;
    const double boxH = dimensions_.height > 0 ? dimensions_.height : textH;

    // A boxed layout already places its lines within the width; an unboxed one starts at its
    // logical left edge.
    made->x = boxed ? 0 : -double(logical.x) / PANGO_SCALE;
    // Vertical placement is worked out here, as the layout is given only a width. In a box 100
    // high, text 40 high gets top 30 when centred and 60 at the bottom; text 120 high gets -10
    // when centred and spills out equally at both ends.
    double top = 0;
    if (vAlign_ == TextVAlignment::CENTER)
        top = (boxH - textH) / 2;
    else if (vAlign_ == TextVAlignment::BOTTOM)
        top = boxH - textH;
    made->y = top - double(logical.y) / PANGO_SCALE;
    made->width = textW;
    made->height = textH;
    made->boxWidth = boxW;
    made->boxHeight = boxH;
    layout_ = made;
    LayoutCache::get().put(key, made);
    setContentSize(Size(static_cast<float>(boxW), static_cast<float>(boxH)));
}

Rect Label::getTextRect() const {
    if (!layout_) return {};
    const Size cs = getContentSize();
    // Unboxed text fills its content width; boxed text keeps the box's width for culling.
    const double w = std::max<double>(cs.width, layout_->width);
    // Flips y: in a box 100 high, text 40 high placed 30 from the top has its lower edge at 100 -
    // 30 - 40 = 30.
    return Rect(0, static_cast<float>(cs.height - layout_->y - layout_->height), static_cast<float>(w),
                static_cast<float>(layout_->height));
}

void Label::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!layout_ || text_.empty() || getOpacity() == 0) return;
    const Size cs = getContentSize();
    const Rect text = getTextRect();
    // Culling covers box and text together, since text may spill out of the box. Text 120 high
    // centred in 100 gives the range -10 to 110; testing the box alone could hide lines still in
    // view.
    const float y0 = std::min(0.f, text.getMinY()), y1 = std::max(cs.height, text.getMaxY());
    if (!renderer.isVisible(nodeToWorld.applyRect(Rect(0, y0, std::max(cs.width, text.size.width), y1 - y0))))
        return;
    cairo_t* cr = renderer.context();
    if (!renderer.setTextMatrix(nodeToWorld, cs.height)) return;
    const Color3B c = getColor();
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, getOpacity() / 255.0);
    // pango puts the layout's top-left corner at cairo's current point, so the move must come
    // before the show.
    cairo_move_to(cr, layout_->x, layout_->y);
    pango_cairo_show_layout(cr, layout_->layout.get());
}

}  // namespace eng
