/*
 * Reorders the rows in two passes that share one emit step. The first pass emits a row whose
 * parent is already placed and parks the others under their parent's id, to be released when that
 * parent is emitted. The second pass hangs a row that is still left under the root and releases
 * the rows waiting below it. Ordered rows are moved out of the input and replace it at the end.
 */
#include "store/NodeRowOrder.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace node_row_order {

int parentsFirst(std::vector<NodeRow>& rows) {
    constexpr int kRootId = 0;
    std::vector<NodeRow> ordered;
    ordered.reserve(rows.size());
    std::vector<bool> emitted(rows.size(), false);
    std::unordered_set<int> placed{kRootId};
    std::unordered_map<int, std::vector<size_t>> waiting;  // parent id -> rows that wait for it
    std::unordered_map<int, int> levelOf;                  // of the rows re-levelled below a stray

    // Emits row i, then every row that waits for it, depth first. Rows under a stray get their
    // level from their new parent.
    const auto emit = [&](size_t first, bool relevel) {
        std::vector<size_t> stack{first};
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            // On a cycle a row can be released again by its own descendant; this check ends the
            // walk there.
            if (emitted[i]) continue;
            emitted[i] = true;
            NodeRow& r = rows[i];
            // A stray 7 becomes level 1, so its child 9 gets 1 + 1 = 2, whatever level was stored.
            if (relevel && i != first) r.levelId = levelOf[r.parentId] + 1;
            if (relevel) levelOf[r.nodeId] = r.levelId;
            ordered.push_back(std::move(r));
            const int id = ordered.back().nodeId;
            // A row repeating a placed id is kept, but the first one has already released the
            // children.
            if (!placed.insert(id).second) continue;
            auto it = waiting.find(id);
            if (it == waiting.end()) continue;
            std::vector<size_t> children = std::move(it->second);
            waiting.erase(it);
            // Pushed in reverse so that the stack pops siblings in storage order.
            for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back(*c);
        }
    };

    for (size_t i = 0; i < rows.size(); ++i) {
        const NodeRow& r = rows[i];
        const bool selfParent = r.parentId == r.nodeId && r.nodeId != kRootId;
        if (!selfParent && placed.count(r.parentId)) {
            emit(i, false);
        } else if (!selfParent) {
            waiting[r.parentId].push_back(i);
        }
    }
    int attached = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (emitted[i]) continue;
        rows[i].parentId = kRootId;
        rows[i].levelId = 1;
        ++attached;
        emit(i, true);
    }
    rows = std::move(ordered);
    return attached;
}

}  // namespace node_row_order
