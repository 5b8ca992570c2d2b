#include "map/MapCommand.h"

#include "engine/Log.h"
#include "map/MapModel.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseTransaction.h"

bool MapCommand::apply(MapCommandContext& context) {
    return run(context, true);
}

bool MapCommand::revert(MapCommandContext& context) {
    return prepared_ && run(context, false);
}

bool MapCommand::run(MapCommandContext& context, bool forward) {
    context.storeFailed = false;
    // The first apply decides the edit; what it reads of the store, it reads in the edit's scope.
    const bool first = forward && !prepared_;
    if (touchesStore()) {
        DatabaseTransaction transaction(context.store);
        if (first && !prepare(context)) {
            // Nothing was written: ending the scope as committed leaves a larger edit around
            // it free to commit (a rollback would refuse all of it).
            eng::Log::info("map: \"%s\" not applied: it does not fit the map", name().c_str());
            transaction.commit();
            return false;
        }
        if (!writeStore(context, forward)) {
            const StoreWriteFailure why = transaction.failure();
            transaction.rollback();
            if (why.code != 0) context.store.editRefused(why);
            eng::Log::info("map: \"%s\" not %s: a store write failed", name().c_str(),
                           forward ? "applied" : "undone");
            context.storeFailed = true;
            return false;
        }
        if (!transaction.commit()) {
            eng::Log::info("map: \"%s\" not %s: the store refused it (%s)", name().c_str(),
                           forward ? "applied" : "undone", transaction.errorMessage().c_str());
            context.storeFailed = true;
            context.store.editRefused(transaction.failure());
            return false;
        }
    } else if (first && !prepare(context)) {
        return false;
    }
    if (!writeSettings(context, forward)) {
        context.storeFailed = true;
        return false;
    }
    prepared_ = true;
    updateModel(context.model, forward);
    return true;
}
