/*
 * Gives the two CSV entry points bodies that ignore their argument.
 */
#include "app/Gateway.h"

// --- CSV import ---

void Gateway::parseCSVFile(const std::string&) {}

void Gateway::parseCSVStringAndPlotMap(const std::string&) {}
