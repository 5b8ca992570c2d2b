#pragma once

#include <string>
#include <string_view>

// Where the desktop puts exported maps and how it names them. The picture, PDF and CSV of an
// export are written to the writable directory (the picture as kPictureName, the others as
// "<map name>.pdf" and "<map name>.csv"); "Save To Gallery" copies the picture into the user's
// pictures folder as "<map name>.png", never over an existing file.
class ExportFiles {
public:
    static constexpr size_t kMaxNameBytes = 120;  // of a file name's stem, cut at whole characters
    static constexpr const char* kUntitled = "Untitled";
    static constexpr const char* kPictureName = "Arborix";
    static constexpr const char* kPngExtension = ".png";
    static constexpr const char* kPdfExtension = ".pdf";
    static constexpr const char* kCsvExtension = ".csv";
    static constexpr const char* kOpmlExtension = ".opml";
    static constexpr const char* kMindMapExtension = ".mm";
    // The three export kinds, as the editor numbers them.
    static constexpr int kKindImage = 0;
    static constexpr int kKindPdf = 1;
    static constexpr int kKindCsv = 2;
    static constexpr int kKindOpml = 3;
    static constexpr int kKindMindMap = 4;
    static constexpr int kMaxCopyNumber = 9999;  // "Name (9999).png" is the last name tried

    // A file name stem from a map name: control bytes become spaces, "/" becomes "-", leading
    // dots and blanks and trailing blanks go, the length is capped at kMaxNameBytes without
    // cutting a UTF-8 character; nothing left gives kUntitled.
    static std::string safeFileName(std::string_view mapName);
    // A map name as a one-line text (a mail subject): control bytes become spaces; empty gives
    // kUntitled.
    static std::string plainName(std::string_view mapName);

    // The user's pictures folder: $XDG_PICTURES_DIR, else XDG_PICTURES_DIR in
    // $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else ~/Pictures. No slash at
    // the end.
    static std::string picturesFolder();
    static std::string homeFolder();

    // The exported picture in the writable directory.
    static std::string picturePath();
    // writable directory + safeFileName(mapName) + extension.
    static std::string exportPath(std::string_view mapName, const char* extension);
    // The file the sharing targets hand on for an export of this kind (0 picture, 1 PDF, 2 CSV,
    // 3 OPML, 4 mind-map XML):
    // for the picture a copy named after the map beside it. Empty (and logged) when there is none.
    static std::string sharedFile(int kind, std::string_view mapName);
    // The kind of the open editor's last export (the picture when no editor is open).
    static int lastExportKind();

    // mkdir -p. False when the folder is not there afterwards.
    static bool ensureFolder(const std::string& path);
    // Written beside the target and renamed over it: a failure keeps the old file.
    static bool writeFileAtomically(const std::string& path, std::string_view content);
    static bool copyFileAtomically(const std::string& from, const std::string& to);
    // Copies from into folder as stem + extension, or stem + " (2)" + extension and so on when
    // that name is taken; never replaces a file. Returns the new file's path, empty on failure.
    static std::string copyWithoutOverwrite(const std::string& from, const std::string& folder,
                                            const std::string& stem, const char* extension);
};
