#pragma once
// A picture drawn every frame, named once: looked up on first use and again only after the image
// registry changed (a reload, a reset), not by its name each draw.
#include <string>
#include <utility>
#include <vector>

struct ImageData;

// Changes whenever the registry stores, replaces or releases an image: a pointer from an earlier
// generation must be looked up again.
unsigned int GetImageGeneration();
// How many pictures have been looked up by name since the start: a per-frame count shows those
// still looked up each draw.
unsigned long long GetImageLookups();

class ImageRef {
public:
    explicit ImageRef(std::string imageName) : name(std::move(imageName)) {}
    // As ResourceControl::GetImage: never null.
    ImageData* Get() const;
    const std::string& Name() const { return name; }

private:
    std::string name;
    mutable ImageData* image = nullptr;
    mutable unsigned int generation = 0;
};

// A numbered set of pictures drawn every frame ("combat/melee_" + n + ".png"): each member looked
// up once as an ImageRef; a number outside the set is looked up by its name.
class ImageRefSet {
public:
    ImageRefSet(const std::string& prefix, const std::string& suffix, int first, int count);
    ImageData* Get(int n) const;

private:
    std::string prefix;
    std::string suffix;
    int first;
    std::vector<ImageRef> members;
};
