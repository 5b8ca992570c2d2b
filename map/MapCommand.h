#pragma once

#include <string>

class DatabaseManager;
class MapModel;
class MapSettings;

// What a command works on: the open map's model, the store and the settings.
struct MapCommandContext {
    MapModel& model;
    DatabaseManager& store;
    MapSettings& settings;
    // Set when the last command run failed in the store (not merely refused as unfitting).
    bool storeFailed = false;
};

// One user edit of the open map. It applies itself to the store (in one transaction scope) and
// then to the model, and keeps what it needs to revert: the rows and values it replaced, never
// a copy of the map. The first apply decides the edit (new ids, the rows a delete takes);
// later applies (redo) repeat exactly that.
class MapCommand {
public:
    virtual ~MapCommand() = default;
    // A short name for logs ("add child", "delete branch").
    virtual std::string name() const = 0;

    // False (and nothing changed) when the edit does not fit the map, or the store refused it.
    bool apply(MapCommandContext& context);
    // Undoes the last apply; false (and nothing changed) when the store refused.
    bool revert(MapCommandContext& context);

protected:
    // Runs before the first apply, in its transaction scope: checks the edit against the model
    // and gathers what the store writes need; false refuses the command. Runs again when that
    // apply failed in the store, so it starts from scratch.
    virtual bool prepare(MapCommandContext& context) = 0;
    // The store's part, inside the transaction scope; false rolls the scope back.
    virtual bool writeStore(MapCommandContext& context, bool forward) = 0;
    // The model's part, after the store committed.
    virtual void updateModel(MapModel& model, bool forward) = 0;
    // Settings are not part of the store's transaction: written after it committed.
    virtual bool writeSettings(MapCommandContext&, bool /*forward*/) { return true; }
    // A command that writes no rows opens no transaction.
    virtual bool touchesStore() const { return true; }

private:
    friend class CommandGroup;
    bool run(MapCommandContext& context, bool forward);
    bool prepared_ = false;
};
