#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "map/MapCommand.h"
#include "map/MapRecord.h"
#include "map/StoredNodeRow.h"

// Deletes a node with everything under it, and every cross-link into it from the rest of the
// map. Undo writes the rows back as they were (ids, rowids, pictures, links) and puts the
// links back. The root is refused: deleting it deletes the map, which closes the history.
class DeleteSubtreeCommand : public MapCommand {
public:
    explicit DeleteSubtreeCommand(int nodeId) : nodeId_(nodeId) {}
    std::string name() const override { return records_.size() > 1 ? "delete branch" : "delete node"; }

    // Used by a command that deletes a subtree as part of its edit: the same steps in order.
    bool prepareWith(MapCommandContext& context) { return prepare(context); }
    bool writeStoreWith(MapCommandContext& context, bool forward) { return writeStore(context, forward); }
    void updateModelWith(MapModel& model, bool forward) { updateModel(model, forward); }

protected:
    bool prepare(MapCommandContext& context) override;
    bool writeStore(MapCommandContext& context, bool forward) override;
    void updateModel(MapModel& model, bool forward) override;

private:
    struct Linker {
        int id;
        std::vector<int> before, after;
        std::optional<std::string> storedBefore;  // the column as it was
    };

    int nodeId_;
    int childIndex_ = -1;
    std::vector<MapRecord> records_;  // each before its children
    std::vector<StoredNodeRow> rows_;
    std::vector<Linker> linkers_;  // nodes outside the subtree that link into it
};
