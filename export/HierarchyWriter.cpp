#include "export/HierarchyWriter.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "hierarchy/HierarchyText.h"
#include "map/MapModel.h"

namespace ht = hierarchy_text;

namespace {

// Records and child lists by node id. While the ids are dense (as the editor hands them out) a
// table indexed by id, made in one pass over the model, so that the walk looks nothing up in a
// hash map; otherwise the model's own lookups.
class NodeIndex {
public:
    explicit NodeIndex(const MapModel& model) : model_(model) {
        const size_t span = static_cast<size_t>(std::max(model.nextFreeId(), 1));
        if (span > 4 * model.size() + 64) return;
        records_.assign(span, nullptr);
        children_.assign(span, nullptr);
        for (const auto& [id, record] : model.records()) {
            if (id >= 0 && static_cast<size_t>(id) < span) records_[static_cast<size_t>(id)] = &record;
            textBytes_ += record.title.size() + record.note.size() + record.link.size();
        }
        for (const auto& [id, kids] : model.childLists()) {
            if (id >= 0 && static_cast<size_t>(id) < span) children_[static_cast<size_t>(id)] = &kids;
        }
    }

    const MapRecord* record(int id) const {
        if (records_.empty()) return model_.find(id);
        return id >= 0 && static_cast<size_t>(id) < records_.size() ? records_[static_cast<size_t>(id)]
                                                                    : nullptr;
    }
    const std::vector<int>* children(int id) const {
        if (records_.empty()) return &model_.childrenOf(id);
        return id >= 0 && static_cast<size_t>(id) < children_.size() ? children_[static_cast<size_t>(id)]
                                                                     : nullptr;
    }
    // The bytes of every title, note and link (0 without the table).
    size_t textBytes() const { return textBytes_; }

private:
    const MapModel& model_;
    std::vector<const MapRecord*> records_;
    std::vector<const std::vector<int>*> children_;
    size_t textBytes_ = 0;
};

// Beyond its texts and hierarchy id a record takes about this much: seven separators, a colour,
// two positions with six decimals, the terminator.
constexpr size_t kRecordBytes = 40;
constexpr size_t kIdBytesGuess = 8;

}  // namespace

void HierarchyWriter::appendRecord(std::string& out, const MapRecord& r, std::string_view hierarchyId,
                                   const Options& options) {
    const bool root = r.isRoot();
    ht::appendRecord(out, hierarchyId, r.title, options.notes ? std::string_view(r.note) : std::string_view(),
                     r.link, root ? options.root.color : r.color, root ? options.root.x : r.x,
                     root ? options.root.y : r.y, options.terminator);
}

void HierarchyWriter::appendSubtree(std::string& out, const MapModel& model, int id, std::string hierarchyId,
                                    const Options& options) {
    const MapRecord* r = model.find(id);
    if (!r) return;
    appendRecord(out, *r, hierarchyId, options);
    appendChildren(out, model, id, std::move(hierarchyId), options);
}

// Its own stack, so that a long chain of nodes cannot exhaust the call stack; the hierarchy id
// grows and shrinks in one buffer as the walk goes down and up.
void HierarchyWriter::appendChildren(std::string& out, const MapModel& model, int id, std::string hierarchyId,
                                     const Options& options) {
    const NodeIndex index(model);
    const std::vector<int>* top = index.record(id) ? index.children(id) : nullptr;
    if (!top) return;
    // Room for the whole map at once: growing a text of many megabytes step by step costs more
    // than writing it.
    out.reserve(out.size() + index.textBytes() + model.size() * (kRecordBytes + kIdBytesGuess));
    struct Level {
        const std::vector<int>* children;
        size_t next;      // index of the next child to write
        size_t idLength;  // of the parent's hierarchy id
    };
    std::vector<Level> path;
    path.push_back({top, 0, hierarchyId.size()});
    while (!path.empty()) {
        Level& level = path.back();
        if (level.next == level.children->size()) {
            path.pop_back();
            continue;
        }
        const int child = (*level.children)[level.next++];
        const MapRecord* r = child == 0 ? nullptr : index.record(child);  // the root is no one's child
        if (!r) continue;
        const int number = static_cast<int>(level.next);
        hierarchyId.resize(level.idLength);
        hierarchyId += '.';
        char digits[16];
        const auto res = std::to_chars(digits, digits + sizeof digits, number);
        hierarchyId.append(digits, res.ptr);
        if (options.numbered) options.numbered(child, number);
        appendRecord(out, *r, hierarchyId, options);
        const std::vector<int>* grandchildren = index.children(child);
        if (grandchildren && !grandchildren->empty()) path.push_back({grandchildren, 0, hierarchyId.size()});
    }
}

std::string HierarchyWriter::text(const MapModel& model, const Options& options) {
    std::string out(ht::kHeader);
    out += options.terminator;
    appendSubtree(out, model, 0, "1", options);
    return out;
}
