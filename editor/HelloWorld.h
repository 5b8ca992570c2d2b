#pragma once

#include <string>

#include "engine/Layer.h"
#include "engine/Scene.h"

class SprtNode;

// The map editor layer. (Placeholder interface; the editor fills it in.)
class HelloWorld : public eng::Layer {
public:
    static eng::RefPtr<eng::Scene> createScene();
    static eng::RefPtr<HelloWorld> create();
    bool init() override;

    void plotRootNode(std::string title, std::string note, std::string link, int iconId,
                      std::string linkedIdsString);
    void plotNode(float x, float y, bool isRoot, int nodeId, int level, SprtNode* parent,
                  bool imported, bool isNew, std::string title, std::string note, std::string link,
                  int colorId, int iconId, std::string linkedIdsString);
    SprtNode* getNodeWithID(int id);
};
