/*
 * Ties one beginBatch() and its endBatch() to the object's lifetime; batches may nest.
 */
#include "engine/SettingsBatch.h"

#include "engine/SettingsStore.h"

namespace eng {

SettingsBatch::SettingsBatch() : store_(SettingsStore::getInstance()) {
    store_->beginBatch();
}

SettingsBatch::~SettingsBatch() {
    store_->endBatch();
}

}  // namespace eng
