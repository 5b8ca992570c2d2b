#pragma once

// The node counters that decide when the app asks to be rated, and whether it was.
struct RatingState {
    int ratePromptThreshold = 5;
    int nodesCreatedTotal = 0;        // "NODES_CREATED"
    int nodesCreatedThisVersion = 0;  // "NODES_CREATED_%s"
    bool appRated = false;            // "APP_RATED_%s"; set through markAppRated()
    bool ratePromptShown = false;
};
