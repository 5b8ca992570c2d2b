#pragma once

// The sample map opened as a document on a fresh store, with settings kept in memory, and the
// rows of both tables as texts to compare states by.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "map/MapDocument.h"
#include "map/MapSettings.h"
#include "tests/store/StoreFixture.h"

namespace maptest {

constexpr int kSampleMap = 1;

class MemorySettings : public MapSettings {
public:
    std::map<std::string, int> values;
    int intValue(const std::string& key, int defaultValue) override {
        auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
    bool setIntValue(const std::string& key, int value) override {
        values[key] = value;
        return true;
    }
};

// What a state of the map is compared by: every row of table_node in storage order, pictures
// as hex, and every row of table_map without its dates, plus the settings.
struct StoredState {
    std::vector<std::vector<std::string>> nodes, maps;
    std::map<std::string, int> settings;
    bool operator==(const StoredState&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const StoredState& s) {
    out << s.nodes.size() << " node rows, " << s.maps.size() << " map rows, " << s.settings.size()
        << " settings:";
    for (const auto* table : {&s.nodes, &s.maps}) {
        for (const auto& row : *table) {
            out << "\n ";
            for (const std::string& v : row) out << " " << v;
        }
    }
    return out;
}

class MapFixture : public storetest::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        createStore();
        // The app's settings hold both at their defaults before a map is first changed.
        settings_.values = {{"CURRENT_THEME_1", 0}, {"CURRENT_LINE_TYPE", 0}};
        document_ = std::make_unique<MapDocument>(*store(), settings_);
        ASSERT_TRUE(document_->open(kSampleMap));
    }

    StoredState stored() {
        StoredState s;
        s.nodes =
            storetest::query(dbPath(),
                             "SELECT rowid, node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, "
                             "node_name, node_note, node_link, node_color, node_icon, node_linked_str, "
                             "hex(node_image), hex(node_image_big) FROM table_node ORDER BY rowid");
        s.maps =
            storetest::query(dbPath(),
                             "SELECT rowid, map_id, map_name, map_note, map_link, map_home_name, node_icon, "
                             "map_id_cloud, map_linked_str, hex(node_image), hex(node_image_big), "
                             "map_source_id, collaborate_details FROM table_map ORDER BY rowid");
        s.settings = settings_.values;
        return s;
    }

    // The model as it would be read from the store now (the collapsed state is not stored).
    std::vector<MapRecord> recordsOf(const MapModel& model) {
        std::vector<MapRecord> out;
        model.forEach([&](const MapRecord& r) {
            MapRecord copy = r;
            copy.collapsed = false;
            out.push_back(copy);
        });
        return out;
    }
    void expectModelMatchesStore() {
        MapModel fresh;
        fresh.load(*store(), kSampleMap);
        EXPECT_EQ(recordsOf(model()), recordsOf(fresh));
    }

    MapDocument& document() { return *document_; }
    MapModel& model() { return document_->model(); }
    int childAt(int parent, size_t index) { return model().childrenOf(parent).at(index); }

    MemorySettings settings_;
    std::unique_ptr<MapDocument> document_;
};

}  // namespace maptest
