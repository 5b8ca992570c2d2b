#pragma once

#include <cairo.h>

#include "tools/assetgen/Rgb.h"

// The pictograms on buttons and icons, drawn from paths (a few from font glyphs).
enum class Glyph {
    None,
    // actions
    Home,
    Export,
    Palette,
    LineStyle,
    Search,
    Centre,
    AddChild,
    AddSibling,
    Note,
    Link,
    Image,
    Smiley,
    Trash,
    Minus,
    Plus,
    Cut,
    Copy,
    Paste,
    Close,
    Back,
    Help,
    Menu,
    StarTree,
    Share,
    Download,
    ArchiveBox,
    CloudUpload,
    PdfDocument,
    CsvDocument,
    ArrowRight,
    ArrowUp,
    NoIcon,
    // node icons
    Star,
    Heart,
    Flag,
    Check,
    Cross,
    Question,
    Exclamation,
    Bulb,
    Clock,
    Calendar,
    Person,
    Mail,
    Phone,
    Money,
    Chart,
    Lock,
    Key,
    Gear,
    Pin,
    Cloud,
    Sun,
    Moon,
    Music,
    Camera,
    Book,
};

class Pictogram {
public:
    // Draws `glyph` into the square of side `size` centred on (cx, cy). Holes in the
    // pictogram are real holes (transparent), whatever lies below.
    static void draw(cairo_t* cr, Glyph glyph, double cx, double cy, double size, Rgb colour,
                     double alpha = 1.0);

private:
    static void drawUnit(cairo_t* cr, Glyph glyph, Rgb colour);
};
