#pragma once

#include <optional>
#include <string>

#include "map/MapCommand.h"
#include "map/MapRecord.h"

// A change of a node's own fields: title (the root's is the map's title), note, link, colour,
// icon. Fields left empty keep their values. The root's colour is the theme's and not stored:
// a colour for the root is refused.
class EditNodeCommand : public MapCommand {
public:
    struct Fields {
        std::optional<std::string> title = {}, note = {}, link = {};
        std::optional<int> color = {}, icon = {};
    };
    EditNodeCommand(int nodeId, Fields fields);
    std::string name() const override;

protected:
    bool prepare(MapCommandContext& context) override;
    bool writeStore(MapCommandContext& context, bool forward) override;
    void updateModel(MapModel& model, bool forward) override;

private:
    int nodeId_;
    Fields fields_;
    MapRecord before_, after_;
};
