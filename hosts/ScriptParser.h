#pragma once

#include <string>
#include <vector>

#include "hosts/ScriptCommand.h"

// Reads the host script format: one command a line, "#" starts a comment (except in the text of
// `type`, which is the rest of the line as written), blank lines are ignored.
class ScriptParser {
public:
    struct Result {
        bool ok = false;
        std::vector<ScriptCommand> commands;
        std::string error;  // what is wrong with line errorLine, when !ok
        int errorLine = 0;
    };
    static Result parse(const std::string& text);
};
