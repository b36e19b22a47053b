#pragma once
#include <string>

namespace test_support {
// Creates a new empty folder under the system's temp folder and points HOME at it.
std::string MakeFreshHome();
// The current test HOME (empty before MakeFreshHome).
const std::string& Home();
// Removes the test HOME and everything in it.
void RemoveHome();
// Reads a whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Writes a whole file, creating it; false on failure.
bool WriteWholeFile(const std::string& path, const std::string& text);
// A user file as the program sees it now (through the save-file cache); empty when missing.
std::string ReadCachedUserFile(const std::string& path);
}
