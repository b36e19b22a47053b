// artgen ROOT: draws the sample content's pictures into ROOT/img/.
#include <cstdio>

#include "tools/artgen/SampleArt.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen ROOT\n");
        return 2;
    }
    std::string error;
    if (!artgen::GenerateSampleArt(argv[1], error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
