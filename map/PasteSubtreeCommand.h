#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map/DeleteSubtreeCommand.h"
#include "map/MapCommand.h"
#include "map/MapRecord.h"
#include "map/StoredNodeRow.h"

// Re-creates a subtree under another node with new ids: a copy's paste, or with the source
// deleted afterwards, a cut's paste and a drop of a node onto another. The copies keep titles,
// notes, links, colours, icons and pictures; they start without cross-links. Undo takes the
// copies away and, when the source went, writes the original rows back with their ids.
class PasteSubtreeCommand : public MapCommand {
public:
    struct Spot {
        float x, y;
    };
    // Spots: where each copy goes, one per node of the subtree in its depth-first order (each
    // node before its children); with any other count the copies keep the source's places.
    PasteSubtreeCommand(std::string name, int sourceId, int targetId, bool deleteSource,
                        std::vector<Spot> spots = {});
    ~PasteSubtreeCommand() override;
    std::string name() const override { return name_; }
    // The new ids, in the source's depth-first order (after the first apply).
    std::vector<int> copyIds() const;

protected:
    bool prepare(MapCommandContext& context) override;
    bool writeStore(MapCommandContext& context, bool forward) override;
    void updateModel(MapModel& model, bool forward) override;

private:
    std::string name_;
    int sourceId_, targetId_;
    bool deleteSource_;
    std::vector<Spot> spots_;
    std::vector<MapRecord> copies_;
    std::vector<std::optional<StoredPicture>> pictures_;  // per copy, when the source had one
    std::unique_ptr<DeleteSubtreeCommand> deletion_;
};
