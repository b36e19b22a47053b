#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "Utilities/ImageRef.h"

// Pictures named by a key inside a fixed name ("combat/icons/icon_" + status + "_glow.png"): each
// key's picture becomes an ImageRef on its first draw, so a key drawn every frame builds no name and
// asks the registry again only after it changed. With an empty prefix and suffix the key is the whole
// name (a picture a record names). Keys are the content's own few status, mark, order and picture
// names, so the set stays small.
class ImageRefsByKey {
public:
    ImageRefsByKey(std::string namePrefix, std::string nameSuffix)
        : prefix(std::move(namePrefix)), suffix(std::move(nameSuffix))
    {
    }
    ImageData* Get(const std::string& key) const;

private:
    std::string prefix;
    std::string suffix;
    mutable std::map<std::string, ImageRef, std::less<>> members;
};
