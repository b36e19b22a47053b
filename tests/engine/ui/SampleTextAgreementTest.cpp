// The sample's texts that name one thing in several places name it alike in every language: what
// the player reads in a tip must be what the tile box and the reward rows call it, and a picture
// that names a region names one the islands have.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestPaths.h"
#include "engine/ui/Localization.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// Each language's table folder with the language it holds (English is the main folder).
const std::pair<const char*, const char*> kLanguages[] = {
    {"", "English"},           {"chinese/", "Chinese_Simplified"}, {"chinese_traditional/", "Chinese_Traditional"},
    {"japanese/", "Japanese"}, {"korean/", "Korean"},               {"thai/", "Thai"},
    {"arabic/", "Arabic"}};

class SampleTextAgreementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTextTables();
        test_support::LogCapture logged;
        const fs::path root = fs::path(test_paths::kContentDir) / "scripts/localization";
        for (const auto& [folder, language] : kLanguages)
            for (const auto& entry : fs::directory_iterator(root / folder))
                if (entry.is_regular_file() && entry.path().extension() == ".csv") {
                    std::ifstream in(entry.path(), std::ios::binary);
                    std::ostringstream bytes;
                    bytes << in.rdbuf();
                    LoadTextCsvBytes(entry.path().string(), bytes.str(), {language});
                }
        logged.Take();
    }
    void TearDown() override { ResetTextTables(); }
};

// The pieces of a list of names, split where the region lists are split (the Latin comma and the
// ideographic and full-width ones), each without its surrounding blanks.
std::vector<std::string> Pieces(const std::string& list)
{
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < list.size();) {
        bool separator = false;
        for (const char* sep : {",", "\xE3\x80\x81", "\xEF\xBC\x8C"}) {
            const std::string s(sep);
            if (list.compare(i, s.size(), s) == 0) {
                pieces.emplace_back();
                i += s.size();
                separator = true;
                break;
            }
        }
        if (!separator)
            pieces.back().push_back(list[i++]);
    }
    for (std::string& piece : pieces) {
        piece.erase(0, piece.find_first_not_of(' '));
        piece.erase(piece.find_last_not_of(' ') + 1);
    }
    return pieces;
}

}  // namespace

// The time pod: the tip that explains it, the tile box over its space and the reward category's
// tooltip give it one name.
TEST_F(SampleTextAgreementTest, ThePodHasOneNameInTheTipTheTileBoxAndTheRewardTooltip)
{
    for (const auto& [folder, language] : kLanguages) {
        SCOPED_TRACE(language);
        const std::string tip = GetLanguageText(language, "Tutorial_Pod_Title");
        ASSERT_FALSE(tip.empty());
        EXPECT_EQ(GetLanguageText(language, "Tile_pod_Title"), tip);
        EXPECT_EQ(GetLanguageText(language, "TipTitle_PodObj"), tip);
    }
}

// The rewards tutorial's picture labels its mission with a region name: one that an island of the
// sample really has, in each language.
TEST_F(SampleTextAgreementTest, TheRewardsTutorialNamesARegionAnIslandHas)
{
    for (const auto& [folder, language] : kLanguages) {
        SCOPED_TRACE(language);
        const std::string label = GetLanguageText(language, "Tutorial_RegionName");
        ASSERT_FALSE(label.empty());
        bool found = false;
        for (const char* list : {"Region_Names_Grass", "Region_Names_Desert"}) {
            const std::vector<std::string> names = Pieces(GetLanguageText(language, list));
            ASSERT_GE(names.size(), 8u) << list;
            for (const std::string& name : names)
                found = found || name == label;
        }
        EXPECT_TRUE(found) << "\"" << label << "\" is no island's region";
    }
}
