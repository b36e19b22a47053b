#pragma once
// Builds Lua source that assigns tables and values: the text of every settings, profile, save and
// map file the game writes. The text is read back by running it in a script environment, so every
// value written here reads back as exactly the value that was passed.
#include <string>
#include <vector>

#include "engine/core/Point.h"

class LuaWriter {
public:
    // A value already in Lua form (a constructor call, a number the caller formatted).
    void AddField(const std::string& key, const std::string& value);
    void AddInt(const std::string& key, int value);
    void AddBool(const std::string& key, bool value);
    void AddString(const std::string& key, const std::string& value);
    void AddPoint(const std::string& key, const Point& value);
    void AddIntArray(const std::string& key, const std::vector<int>& values);
    void AddStringList(const std::string& key, const std::vector<std::string>& values);
    void BeginTable(const std::string& key);
    void EndTable();
    void NewLine() { text += "\n"; }

    // A quoted Lua string literal that reads back as exactly these bytes.
    static std::string QuoteString(const std::string& value);
    // A number in Lua syntax with "C" formatting whatever the process locale, exact on read-back.
    static std::string FormatNumber(double value);
    // True for a key that Lua reads as a name: a letter or "_", then letters, digits or "_", and
    // not a reserved word.
    static bool IsLuaName(const std::string& key);

    std::string text;
    int depth = 0;

private:
    // Writes the key part; false (logged) when a top-level key cannot be written, and the value
    // must then be left out.
    bool AddKey(const std::string& key);
    void EndValue();

    // Where a refused top-level table began in the text; npos when none is open.
    size_t refusedTableStart = std::string::npos;
};
