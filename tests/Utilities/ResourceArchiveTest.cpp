/*
 * Builds small archives in memory, writes them to files under the test home and reads them back,
 * both intact and with one field overwritten or the tail cut off. The archive path is shared
 * state: the fixture's UseArchive sets it, the lookups that follow read it, and TearDown resets
 * it. An archive here is a count, a table of entry offsets, and then for an entry its data size,
 * name length, name and data, so the tests can work out field positions by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Utilities/ResourceArchive.h"
#include "support/TestHome.h"
#include "tools/respack/ResourcePacker.h"
#include "support/LogCapture.h"

namespace {
using respack::PackEntry;

// Stores v low byte first, whatever the host's byte order: 3 becomes 03 00 00 00. The four bytes
// from at must already exist, since the string is not grown.
void PutU32At(std::string& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

class ResourceArchiveTest : public ::testing::Test {
protected:
    void TearDown() override { ResetResourceArchivePath(); }

    // Writes the bytes as the archive that every reader opens.
    std::string UseArchive(const std::string& bytes)
    {
        // The number gives each archive of one test its own file. It starts again at 0 in the next
        // test, because gtest makes a new fixture object per test.
        std::string path = test_support::Home() + "/archive_" + std::to_string(mCount++) + ".dat";
        EXPECT_TRUE(test_support::WriteWholeFile(path, bytes));
        SetResourceArchivePath(path);
        return path;
    }

    std::string ReadAll(const std::string& name, uint32_t& size)
    {
        std::unique_ptr<char[]> data = ReadResourceEntry(name, "resource.dat", size);
        // The marker keeps a missing entry (null) apart from an entry with no data, which gives an
        // empty string.
        return data ? std::string(data.get(), size) : std::string("<none>");
    }

    int mCount = 0;
};

TEST_F(ResourceArchiveTest, FindsEntriesByWholeNameAndReadsThemWithATrailingZero)
{
    // The explicit length keeps the inner zero bytes; without it the string would end after "a".
    std::string binary("a\0b\0c", 5);
    UseArchive(respack::BuildArchive({{"img/a.png", "AAAA"},
                                      {"img/ab.png", "second"},
                                      {"img/a.png", "duplicate"},
                                      {"fonts/bin.ttf", binary},
                                      {"img/empty.png", ""}}));
    uint32_t size = 0;
    // the first of two equal names wins; a prefix of a name is not that name
    EXPECT_EQ(ReadAll("img/a.png", size), "AAAA");
    EXPECT_EQ(ReadAll("img/ab.png", size), "second");
    EXPECT_EQ(ReadAll("img/a", size), "<none>");
    // The read before left 6 here, so this shows that a miss clears the size.
    EXPECT_EQ(size, 0u);
    // data may hold zero bytes
    EXPECT_EQ(ReadAll("fonts/bin.ttf", size), binary);
    EXPECT_EQ(size, 5u);

    // An entry without data is still found: the buffer is not null and holds just the closing
    // zero, which size does not count.
    std::unique_ptr<char[]> empty = ReadResourceEntry("img/empty.png", "resource.dat", size);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(empty[0], '\0');

    std::unique_ptr<char[]> a = ReadResourceEntry("img/a.png", "resource.dat", size);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[4], '\0');

    // the data offset points just behind the name; names are case-sensitive
    uint32_t offset = FindResourceEntry("img/a.png", "resource.dat", size);
    // Count, five table slots, the two length fields and the nine letters of the name: 4 + 20 + 8
    // + 9 = 41.
    EXPECT_EQ(offset, 4u + 5 * 4 + 8 + 9);
    // 0 can stand for "not found" because the count lies at offset 0, so no data can start there.
    EXPECT_EQ(FindResourceEntry("IMG/A.PNG", "resource.dat", size), 0u);
}

TEST_F(ResourceArchiveTest, NameIsCutAtItsFirstZeroByte)
{
    // Length 14 is nine letters, the zero and "junk", so the stored name really carries the tail
    // that the lookup must ignore.
    UseArchive(respack::BuildArchive({{std::string("img/x.png\0junk", 14), "x"}}));
    uint32_t size = 0;
    EXPECT_EQ(ReadAll("img/x.png", size), "x");
}

TEST_F(ResourceArchiveTest, EmptyAndMissingArchives)
{
    UseArchive(respack::BuildArchive({}));
    // Starts at a value other than 0 so that the check below proves the miss wrote it.
    uint32_t size = 7;
    EXPECT_EQ(FindResourceEntry("img/a.png", "resource.dat", size), 0u);
    EXPECT_EQ(size, 0u);
    int visits = 0;
    // An archive that opens but has no match is a success; only one that cannot be opened gives
    // false, as the second half shows.
    EXPECT_TRUE(VisitResourceEntries(GetResourceArchivePath(), "fonts/",
                                     [&](const ResourceEntryHeader&, const char*) { ++visits; }));
    EXPECT_TRUE(LoadFontResource("fonts/"));
    EXPECT_EQ(visits, 0);

    SetResourceArchivePath(test_support::Home() + "/no_such_archive.dat");
    test_support::LogCapture logged;
    EXPECT_EQ(FindResourceEntry("img/a.png", "resource.dat", size), 0u);
    EXPECT_EQ(ReadResourceEntry("img/a.png", "resource.dat", size), nullptr);
    EXPECT_FALSE(LoadFontResource("fonts/"));
    std::string out = logged.Take();
    EXPECT_NE(out.find("Error opening resource file\n"), std::string::npos);
}

TEST_F(ResourceArchiveTest, FontPrefixVisitsEveryMatchInTableOrder)
{
    std::string path = UseArchive(respack::BuildArchive({{"fonts/jp/NotoSans_12.font", "1"},
                                                         {"img/x.png", "x"},
                                                         {"fonts/jpx.ttf", "2"},
                                                         {"fonts/ko/a.font", "3"},
                                                         {"fonts/jp/NotoSans_12.font", "4"}}));
    std::vector<std::string> seen;
    // The prefix is compared as plain text, not as a folder, so "fonts/jpx.ttf" matches too.
    // Unlike a lookup by name, a visit also reports the second entry of an equal name.
    EXPECT_TRUE(VisitResourceEntries(path, "fonts/jp", [&](const ResourceEntryHeader& h, const char* data) {
        seen.push_back(h.name + "=" + std::string(data, h.size));
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"fonts/jp/NotoSans_12.font=1", "fonts/jpx.ttf=2",
                                              "fonts/jp/NotoSans_12.font=4"}));
}

// Damaged archives: every length and count is checked against the file's size; the bad entries
// are logged and skipped, the good ones still read.
TEST_F(ResourceArchiveTest, HostileArchivesAreReadWithinBounds)
{
    // Table slots lie at 4 and 8. The first entry starts at 12 and the second at 12 + 8 + 11 + 5 =
    // 36; changing a name or its data here moves e2.
    const std::string good = respack::BuildArchive({{"img/one.png", "11111"}, {"img/two.png", "22"}});
    // offsets of the two entries and of their fields
    const size_t e1 = 12, e2 = e1 + 8 + 11 + 5;
    struct Case {
        const char* what;
        std::string bytes;
        bool oneReadable;
        bool twoReadable;
    };
    std::vector<Case> cases;
    // Returns a changed copy, so each case differs from the good archive in one field only.
    auto with = [&](size_t at, uint32_t v) {
        std::string b = good;
        PutU32At(b, at, v);
        return b;
    };
    cases.push_back({"intact", good, true, true});
    cases.push_back({"count far larger than the file", with(0, 0xFFFFFFFFu), true, true});
    // The third slot then falls on the first entry's data size, 5, which is read as an offset and
    // must not yield an entry.
    cases.push_back({"count one too many", with(0, 3), true, true});
    cases.push_back({"offset beyond the end", with(4, 0xFFFFFFF0u), false, true});
    cases.push_back({"offset inside the count", with(4, 0), false, true});
    // The data starts at 31, and 31 + 0xFFFFFFFF is 30 in 32 bits, which would look like an end
    // inside the file.
    cases.push_back({"data size wraps past 4 GiB", with(e1, 0xFFFFFFFFu), false, true});
    // The second data starts at 55 in a file of 57 bytes, so a size of 3 ends one byte past it.
    cases.push_back({"data size one too long", with(e2, 3), true, false});
    cases.push_back({"name length huge", with(e2 + 4, 0x7FFFFFFFu), true, false});
    cases.push_back({"truncated inside the last data", good.substr(0, good.size() - 1), true, false});
    cases.push_back({"truncated inside the last header", good.substr(0, e2 + 6), true, false});
    // Nine bytes hold the first offset whole, but it points to 12, past the end, so neither entry
    // is left.
    cases.push_back({"truncated inside the table", good.substr(0, 9), false, false});
    cases.push_back({"only part of a count", good.substr(0, 3), false, false});
    cases.push_back({"empty file", std::string(), false, false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseArchive(c.bytes);
        test_support::LogCapture logged;
        uint32_t size = 0;
        std::string one = ReadAll("img/one.png", size);
        std::string two = ReadAll("img/two.png", size);
        std::vector<std::string> visited;
        bool opened = VisitResourceEntries(GetResourceArchivePath(), "img/",
                                           [&](const ResourceEntryHeader& h, const char*) { visited.push_back(h.name); });
        std::string log = logged.Take();
        // Damage does not make the visit fail, not even for an empty file: it returns true once
        // the file is open.
        EXPECT_TRUE(opened);
        EXPECT_EQ(one, c.oneReadable ? "11111" : "<none>");
        EXPECT_EQ(two, c.twoReadable ? "22" : "<none>");
        EXPECT_EQ(visited.size(), static_cast<size_t>(c.oneReadable) + static_cast<size_t>(c.twoReadable));
        // Two damaged counts leave both entries readable, so the bytes are compared as well: only
        // the intact archive may stay silent.
        if (!(c.oneReadable && c.twoReadable) || c.bytes.size() != good.size() || c.bytes != good) {
            EXPECT_NE(log.find("Error"), std::string::npos) << log;
        } else {
            EXPECT_EQ(log, "");
        }
    }
}

TEST_F(ResourceArchiveTest, ALyingCountDoesNotSizeTheTable)
{
    std::string bytes = respack::BuildArchive({{"img/one.png", "1"}});
    PutU32At(bytes, 0, 0x40000000u);  // would be a 4 GiB table
    std::string path = UseArchive(bytes);
    test_support::LogCapture logged;
    ResourceArchive archive;
    ASSERT_TRUE(archive.Open(path));
    logged.Take();
    EXPECT_EQ(archive.GetStatedCount(), 0x40000000u);
    // The table is limited to what the file can hold: 28 bytes less the count leave room for (28 -
    // 4) / 4 = 6 slots.
    EXPECT_EQ(archive.GetCount(), (bytes.size() - 4) / 4);
}

}  // namespace
