#pragma once

#include <string>
#include <vector>

#include "map/MapObserver.h"
#include "map/MapRecord.h"

class HelloWorld;

// How the editor follows its map's model. An edit the user makes is shown by the sprites
// themselves; what an undo or redo changes is collected while it runs and shown afterwards,
// node by node, by the editor (HelloWorld::showHistoryChanges); the settings by the pickers'
// own look.
class EditorMapObserver : public MapObserver {
public:
    struct Change {
        enum class Kind { Added, Removed, Changed };
        Kind kind;
        MapRecord record;  // a copy: the model's record may be gone by the time it is shown
    };

    explicit EditorMapObserver(HelloWorld& editor) : editor_(editor) {}

    // Between these, notices are collected (an undo or redo runs).
    void beginHistoryStep() {
        following_ = true;
        changes_.clear();
    }
    // What changed in the step, in the order the model told it.
    std::vector<Change> endHistoryStep() {
        following_ = false;
        return std::move(changes_);
    }

    void nodeAdded(const MapRecord& record) override { collect(Change::Kind::Added, record); }
    void nodeRemoved(const MapRecord& record) override { collect(Change::Kind::Removed, record); }
    void nodeChanged(const MapRecord& record) override { collect(Change::Kind::Changed, record); }
    void settingChanged(const std::string& key, int value) override;
    void mapReloaded() override {}

private:
    void collect(Change::Kind kind, const MapRecord& record) {
        if (following_) changes_.push_back({kind, record});
    }

    HelloWorld& editor_;
    bool following_ = false;
    std::vector<Change> changes_;
};
