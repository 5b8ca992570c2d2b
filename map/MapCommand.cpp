#include "map/MapCommand.h"

#include "engine/Log.h"
#include "map/MapModel.h"
#include "store/DatabaseTransaction.h"

bool MapCommand::apply(MapCommandContext& context) {
    if (!prepared_) {
        if (!prepare(context)) return false;
        prepared_ = true;
    }
    return run(context, true);
}

bool MapCommand::revert(MapCommandContext& context) {
    return prepared_ && run(context, false);
}

bool MapCommand::run(MapCommandContext& context, bool forward) {
    context.storeFailed = false;
    if (touchesStore()) {
        DatabaseTransaction transaction(context.store);
        if (!writeStore(context, forward)) {
            transaction.rollback();
            eng::Log::info("map: \"%s\" not %s: a store write failed", name().c_str(),
                           forward ? "applied" : "undone");
            context.storeFailed = true;
            return false;
        }
        if (!transaction.commit()) {
            eng::Log::info("map: \"%s\" not %s: the store refused it (%s)", name().c_str(),
                           forward ? "applied" : "undone", transaction.errorMessage().c_str());
            context.storeFailed = true;
            return false;
        }
    }
    if (!writeSettings(context, forward)) {
        context.storeFailed = true;
        return false;
    }
    updateModel(context.model, forward);
    return true;
}
