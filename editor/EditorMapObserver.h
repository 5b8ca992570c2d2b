#pragma once

#include <string>

#include "map/MapObserver.h"

class HelloWorld;

// How the editor follows its map's model. An edit the user makes is shown by the sprites
// themselves; what an undo or redo changes is collected while it runs and shown afterwards:
// the nodes by showing the map again as stored, the settings by the pickers' own look.
class EditorMapObserver : public MapObserver {
public:
    explicit EditorMapObserver(HelloWorld& editor) : editor_(editor) {}

    // Between these, notices are collected (an undo or redo runs).
    void beginHistoryStep() {
        following_ = true;
        nodesChanged_ = false;
    }
    // True when nodes changed in the step.
    bool endHistoryStep() {
        following_ = false;
        return nodesChanged_;
    }

    void nodeAdded(const MapRecord&) override { nodesChanged_ = nodesChanged_ || following_; }
    void nodeRemoved(const MapRecord&) override { nodesChanged_ = nodesChanged_ || following_; }
    void nodeChanged(const MapRecord&) override { nodesChanged_ = nodesChanged_ || following_; }
    void settingChanged(const std::string& key, int value) override;
    void mapReloaded() override {}

private:
    HelloWorld& editor_;
    bool following_ = false;
    bool nodesChanged_ = false;
};
