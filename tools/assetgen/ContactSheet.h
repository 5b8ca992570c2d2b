#pragma once

#include <string>

// One PNG showing every phone image with its name, for looking the set over.
class ContactSheet {
public:
    // Returns false (with a message on standard error) when the sheet cannot be written.
    static bool write(const std::string& path);
};
