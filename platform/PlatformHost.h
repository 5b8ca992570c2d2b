#pragma once

#include <string>

// What the platform bridge asks of the app above it and tells it. The app installs one at
// start-up; until then (and in tests of the bridge alone) the bridge gets neutral answers.
class PlatformHost {
public:
    virtual ~PlatformHost() = default;

    // The open map's name as the menu bar shows it (shared files are named after it).
    virtual std::string openMapName() const = 0;
    // The kind of the last export (ExportFiles::kKindImage, kKindPdf or kKindCsv).
    virtual int lastExportKind() const = 0;
    // The platform reported a login with this user id.
    virtual void userLoggedIn(int userId) = 0;
    // A hierarchy text to import as a new map (a file the user opened, or the platform's).
    virtual void importHierarchyText(const std::string& text) = 0;
    // A file that cannot be a hierarchy text (too large) was offered for import.
    virtual void refuseImport() = 0;
    // A node's stored picture is wanted: shown on the node, or with big in the big-picture view.
    virtual void nodePictureWanted(int nodeId, bool big) {
        (void)nodeId;
        (void)big;
    }
    // A copied node takes the pictures of the node it was copied from.
    virtual void nodePictureCopied(int fromNodeId, int toNodeId) {
        (void)fromNodeId;
        (void)toNodeId;
    }
    // The user chose this file as the picture of the node asked for.
    virtual void pictureChosen(const std::string& path) { (void)path; }

    static void install(PlatformHost* host);
    // The installed host, or nullptr.
    static PlatformHost* current();
};
