#pragma once

#include <string>

// What the next node the editor makes carries besides its title: set by whoever asks for the
// node (an import, a re-created subtree, the Star Tree's root) and used up when it is plotted.
struct PendingNode {
    std::string title, note, link;
    int color = 0;
    int icon = 0;
};
