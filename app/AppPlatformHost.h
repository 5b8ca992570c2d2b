#pragma once

#include "platform/PlatformHost.h"

// Answers the platform bridge from the app's state and starts what it reports.
class AppPlatformHost : public PlatformHost {
public:
    std::string openMapName() const override;
    int lastExportKind() const override;
    void userLoggedIn(int userId) override;
    // Tests the text's header and, when it is accepted, starts a new editor scene importing it.
    void importHierarchyText(const std::string& text) override;
    void refuseImport() override;
    // Node pictures, answered from the open editor and the store (AppPlatformHostPictures.cpp).
    void nodePictureWanted(int nodeId, bool big) override;
    void nodePictureCopied(int fromNodeId, int toNodeId) override;
    void pictureChosen(const std::string& path) override;
};
