#pragma once

#include <vector>

#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace eng {
class EventListenerKeyboard;
class Label;
class MenuItemImage;
class Sprite;
}  // namespace eng

class AlertPopup;

// The home screen: every map newest first with its date and node count; open, delete or start
// a map. Built anew on every arrival; shows the cloud introduction while not logged in.
class Splash : public eng::Layer {
public:
    static eng::RefPtr<eng::Scene> createScene();
    static eng::RefPtr<Splash> create();
    bool init() override;

    void initVars();
    std::string getImg(const std::string& name);
    void plotScreen();
    void addMapToScroller(int mapId, const std::string& name, const std::string& date, int sourceId);
    void chkIfNoMaps();
    void replotAllMaps();
    void setProcessingText();
    void loadMapWithID(int mapId);

    // False while the cloud introduction or an alert is up: the list and add-new ignore taps.
    bool acceptsListTaps() const;
    void newMapButtonClicked(eng::Ref* sender);
    void openMapButtonClicked(eng::Ref* sender);
    void deleteMapButtonClicked(eng::Ref* sender);

    void openDeleteWarning();
    void show_alert_popup(int kind);
    void hide_alert_popup();

    void showIWCloudIntroScreen();
    void closeIWCloudPopup(eng::Ref* sender);
    void showIWCloudLoginPopup(eng::Ref* sender);
    void openIWCloudRegistrationLink(eng::Ref* sender);

    void addKeyPadEvent();
    void removeKeyPadEvent();
    void onKeyPressed(eng::KeyCode key, eng::Event* event);
    void onKeyReleased(eng::KeyCode key, eng::Event* event);
    void onExit() override;

    int windowWidth = 0, windowHeight = 0;
    float layoutScaleX = 1, layoutScaleY = 1;
    float textScaleX = 1.5f, textScaleY = 1.5f;
    bool inputEnabled = true;
    int rowCount = 0;
    std::vector<eng::RefPtr<eng::Sprite>> rows;  // each row's source badge
    eng::Label* headerLabel = nullptr;
    eng::Label* processingLabel = nullptr;
    eng::Label* noMapsLabel = nullptr;
    eng::MenuItemImage* addNewButton = nullptr;
    eng::Sprite* introPanel = nullptr;
    eng::Sprite* introShade = nullptr;
    eng::RefPtr<AlertPopup> alert;
    int mapIdToDelete = -1;

private:
    eng::RefPtr<eng::EventListenerKeyboard> keyListener_;
    // Overlays removed from inside their own callbacks, kept alive until this screen goes.
    std::vector<eng::RefPtr<eng::Node>> retired_;
};
