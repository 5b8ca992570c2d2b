#include "FontResolver.h"

#include <pango/pangocairo.h>
#include <strings.h>

#include <array>
#include <string_view>

#include "Application.h"

namespace eng {

namespace {

constexpr std::string_view kSans = "Liberation Sans";
constexpr std::string_view kFallback = "sans-serif";

struct KnownFont {
    std::string_view name;
    std::string_view family;
    int weight;
};

constexpr std::array<KnownFont, 4> kKnownFonts{{
    {"fonts/arial.ttf", kSans, PANGO_WEIGHT_NORMAL},
    {"Arial", kSans, PANGO_WEIGHT_NORMAL},
    {"HelveticaNeue", kSans, PANGO_WEIGHT_NORMAL},
    {"HelveticaNeue-Medium", kSans, PANGO_WEIGHT_BOLD},
}};

// Platform language codes whose fontconfig language tag differs: Han text is drawn with the
// glyph forms of the region the tag names.
struct LanguageTag {
    std::string_view code;
    std::string_view tag;
};
constexpr std::array<LanguageTag, 2> kLanguageTags{{
    {"zh-Hans", "zh-cn"},
    {"zh-Hant", "zh-tw"},
}};

std::string languageTag(const std::string& code) {
    for (const LanguageTag& t : kLanguageTags)
        if (code == t.code) return std::string(t.tag);
    return code;
}

bool endsWithNoCase(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           strncasecmp(s.c_str() + s.size() - suffix.size(), suffix.data(), suffix.size()) == 0;
}

}  // namespace

FontResolver::Face FontResolver::resolve(const std::string& fontName) {
    for (const KnownFont& k : kKnownFonts) {
        if (k.name.size() == fontName.size() &&
            strncasecmp(k.name.data(), fontName.c_str(), k.name.size()) == 0)
            return {std::string(k.family) + "," + std::string(kFallback), k.weight};
    }
    std::string family = fontName;
    if (endsWithNoCase(family, ".ttf") || endsWithNoCase(family, ".otf")) {
        family.resize(family.size() - 4);
        if (const size_t slash = family.find_last_of('/'); slash != std::string::npos)
            family.erase(0, slash + 1);
    }
    // A comma would start a second family; keep the name one family.
    for (char& ch : family)
        if (ch == ',') ch = ' ';
    if (family.empty()) return {std::string(kFallback), PANGO_WEIGHT_NORMAL};
    return {family + "," + std::string(kFallback), PANGO_WEIGHT_NORMAL};
}

FontDescriptionPtr FontResolver::describe(const std::string& fontName, float pixelSize) {
    const Face face = resolve(fontName);
    FontDescriptionPtr desc(pango_font_description_new());
    pango_font_description_set_family(desc.get(), face.family.c_str());
    pango_font_description_set_weight(desc.get(), static_cast<PangoWeight>(face.weight));
    const float size = pixelSize > 0 ? pixelSize : 1.f;
    pango_font_description_set_absolute_size(desc.get(), size * PANGO_SCALE);
    return desc;
}

PangoContext* FontResolver::context() {
    // Our own font map, owned here, so that its caches are freed with it rather than kept by
    // the thread's default map.
    struct Shared {
        std::unique_ptr<PangoFontMap, GObjectDeleter> map{pango_cairo_font_map_new()};
        PangoContextPtr context{pango_font_map_create_context(map.get())};
        std::string languageCode;
        Shared() {
            cairo_font_options_t* options = cairo_font_options_create();
            // Unhinted metrics keep text the same size at every scale.
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
            cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
            pango_cairo_context_set_font_options(context.get(), options);
            cairo_font_options_destroy(options);
        }
    };
    static Shared shared;
    // Scripts that several languages share (Han above all) take the forms of the platform's
    // language; glyphs the named families lack come from whatever fontconfig finds.
    const std::string& code = Application::getLanguageCode();
    if (code != shared.languageCode) {
        shared.languageCode = code;
        const std::string tag = languageTag(code);
        pango_context_set_language(shared.context.get(), tag.empty()
                                                             ? pango_language_get_default()
                                                             : pango_language_from_string(tag.c_str()));
    }
    return shared.context.get();
}

}  // namespace eng

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps a few bytes of its parsed configuration unreachable for the life of the
// process; that is not ours to fix, so the leak checker is told to let it pass.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
