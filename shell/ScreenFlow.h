#pragma once

// What the layers below the app ask of its screens: changing scenes and asking the screens
// that are open. The app installs one at start-up; until then nothing changes scenes.
class ScreenFlow {
public:
    virtual ~ScreenFlow() = default;

    // A new home screen replaces the running scene.
    virtual void showHomeScreen() = 0;
    // A new editor scene replaces the running scene and imports AppManager's records.
    virtual void showImportingEditor() = 0;
    // The home screen is the running screen.
    virtual bool homeScreenShown() const = 0;
    // The home screen's question (delete a map) was answered.
    virtual void homeAlertAnswered(bool yes) = 0;
    // The open editor is building an imported map.
    virtual bool editorImporting() const = 0;
    // The open screen could take a file the user opened now.
    virtual bool screenCanTakeDocument() const = 0;
    // The open editor's menu bar lists the map names offered for import.
    virtual void showImportedMapNames() = 0;
    // The icon grid picked an icon for the editor's selected node.
    virtual void iconClickedOnSelectedNode(int iconId) = 0;

    static void install(ScreenFlow* flow);
    // The installed flow, or nullptr.
    static ScreenFlow* current();
};
