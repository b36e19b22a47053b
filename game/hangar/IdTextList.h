#pragma once
// A list of (id, text) pairs: the gamepad hints of a dialog (controller button id, text id).
#include <string>
#include <utility>
#include <vector>

class IdTextList {
public:
    void Add(int id, const std::string& text) { entries.emplace_back(id, text); }

    std::vector<std::pair<int, std::string>> entries;
};
