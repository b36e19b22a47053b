#pragma once

#include <string>
#include <vector>

#include "engine/ui/Localization.h"

namespace test_support {

// The sample's region-name lists of one language, both islands' in list order (split at the
// separators the sample's languages use: the comma and the ideographic comma).
inline std::vector<std::string> SampleRegionNames(const std::string& language)
{
    std::vector<std::string> out;
    const std::string ideographicComma = "\xE3\x80\x81";
    for (const char* id : {"Region_Names_Grass", "Region_Names_Desert"}) {
        const std::string list = GetLanguageText(language, id);
        std::string piece;
        auto flush = [&] {
            const size_t first = piece.find_first_not_of(' ');
            const size_t last = piece.find_last_not_of(' ');
            out.push_back(first == std::string::npos ? std::string() : piece.substr(first, last - first + 1));
            piece.clear();
        };
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == ',') {
                flush();
            } else if (list.compare(i, ideographicComma.size(), ideographicComma) == 0) {
                flush();
                i += ideographicComma.size() - 1;
            } else {
                piece += list[i];
            }
        }
        flush();
    }
    return out;
}

// The name a region called `name` in `from` has in `to`: the same entry of the lists, or `name`
// itself when it is in no list (the tower region's default name is not: callers compare it apart).
inline std::string RegionNameIn(const std::string& from, const std::string& to, const std::string& name)
{
    const std::vector<std::string> source = SampleRegionNames(from);
    const std::vector<std::string> target = SampleRegionNames(to);
    for (size_t i = 0; i < source.size() && i < target.size(); ++i)
        if (source[i] == name)
            return target[i];
    return name;
}

}  // namespace test_support
