#pragma once

#include "shell/ScreenFlow.h"

// Changes scenes for the layers below and asks the open home screen or editor.
class AppScreenFlow : public ScreenFlow {
public:
    void showHomeScreen() override;
    void showImportingEditor() override;
    bool homeScreenShown() const override;
    void homeAlertAnswered(bool yes) override;
    bool editorImporting() const override;
    bool screenCanTakeDocument() const override;
    void showImportedMapNames() override;
    void iconClickedOnSelectedNode(int iconId) override;
};
