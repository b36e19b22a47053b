#pragma once
// A tip as the scripts name one: its kind and its value.
#include <string>

struct TipData {
    std::string type;
    std::string value;

    TipData() = default;
    TipData(const std::string& t, const std::string& v) : type(t), value(v) {}

    bool IsValid() const { return !type.empty() && !value.empty(); }
};
