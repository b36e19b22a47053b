// respack OUTPUT ROOT [ROOT...]: packs every file under the roots into one resource archive.
#include <cstdio>

#include "tools/respack/ResourcePacker.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: respack OUTPUT ROOT [ROOT...]\n");
        return 2;
    }
    std::vector<std::string> roots(argv + 2, argv + argc);
    std::string error;
    if (!respack::PackTree(roots, argv[1], error)) {
        std::fprintf(stderr, "respack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
