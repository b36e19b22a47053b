/*
 * Packs two small folder trees into one archive with PackTree, reads it back entry by entry and
 * compares names, contents and order, then expects a root that does not exist to make packing fail
 * with an error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Utilities/ResourceArchive.h"
#include "support/TestHome.h"
#include "tools/respack/ResourcePacker.h"

namespace {
TEST(ResourcePackerTest, PacksFolderTreesSortedWithLaterRootsWinning)
{
    std::string a = test_support::Home() + "/tree_a", b = test_support::Home() + "/tree_b";
    std::filesystem::create_directories(a + "/img/sub");
    std::filesystem::create_directories(b + "/img/sub");
    // x_OL.png is written before x.png yet must come out after it: '.' (46) sorts below '_' (95).
    ASSERT_TRUE(test_support::WriteWholeFile(a + "/img/x_OL.png", "outline"));
    ASSERT_TRUE(test_support::WriteWholeFile(a + "/img/x.png", "base"));
    ASSERT_TRUE(test_support::WriteWholeFile(a + "/img/sub/y.png", "old"));
    // Same relative path as in tree a, so the archive must hold one entry with this content.
    ASSERT_TRUE(test_support::WriteWholeFile(b + "/img/sub/y.png", "new"));
    // Nothing in the test creates the out folder, so PackTree has to.
    std::string out = test_support::Home() + "/out/resource.dat";
    std::string error;
    ASSERT_TRUE(respack::PackTree({a, b}, out, error)) << error;

    ResourceArchive archive;
    ASSERT_TRUE(archive.Open(out));
    std::vector<std::string> names;
    ResourceEntryHeader h;
    for (uint32_t i = 0; i < archive.GetCount(); ++i) {
        ASSERT_TRUE(archive.ReadHeader(i, h));
        std::unique_ptr<char[]> data = archive.ReadData(h, false);
        names.push_back(h.name + "=" + std::string(data.get(), h.size));
    }
    // a base image precedes its outline, so the outline finds it at load time
    EXPECT_EQ(names, (std::vector<std::string>{"img/sub/y.png=new", "img/x.png=base", "img/x_OL.png=outline"}));

    EXPECT_FALSE(respack::PackTree({test_support::Home() + "/missing"}, out, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}
}  // namespace
