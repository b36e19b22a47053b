#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "platform/store/StoreRuntime.h"

namespace {

// Stands in for the store runtime: answers a fixed language and records every query.
class RecordingStoreApps : public store::IStoreApps {
public:
    explicit RecordingStoreApps(std::string answer) : language(std::move(answer)) {}
    std::string GetCurrentGameLanguage() override
    {
        ++queries;
        return language;
    }
    std::string language;
    int queries = 0;
};

class LanguageTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        store::SetApps(nullptr);
        ResetSettings();
        // With no store installed the reset leaves currentLanguage at 1, so zeroing it has to come
        // afterwards.
        currentLanguage = 0;
        currentLanguageName.clear();
    }
};

TEST_F(LanguageTest, TableColumns)
{
    struct Row {
        int id;
        const char* name;
        const char* locale;
        const char* folder;
    };
    const Row rows[] = {
        {1, "English", "en_US", ""},
        {2, "Chinese_Simplified", "zh_CN", "loc-zh-hans/"},
        {7, "Portuguese_Brazil", "pt_BR", "loc-pt/"},
        {10, "Japanese", "jp_JP", "loc-jp/"},
        {12, "Chinese_Traditional", "zh_TW", "loc-zh-hant/"},
        {13, "Spanish_LatAm", "es_MX", "loc-es-mx/"},
        {15, "Thai", "th_TH", "loc-th/"},
        {17, "Arabic", "ar", "loc-ar/"},
        {18, "English", "", ""},
        {-3, "English", "", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetLanguageName(row.id), row.name) << row.id;
        EXPECT_EQ(GetLanguageLocale(row.id), row.locale) << row.id;
        EXPECT_EQ(GetLanguageFolder(row.id), row.folder) << row.id;
    }
    // Id 0 has no row above because its name is resolved through the store; its locale and folder
    // are simply empty.
    EXPECT_EQ(GetLanguageLocale(0), "");
    EXPECT_EQ(GetLanguageFolder(0), "");

    struct NameCase {
        const char* name;
        int id;
    };
    // Case is ignored but the whole name must match, so a trailing blank gives 0. "latam" is a
    // name the store uses, not a table name, and gives 0 here although a reset maps it to 13.
    for (const NameCase& c : {NameCase{"english", 1}, NameCase{"ENGLISH", 1}, NameCase{"Spanish_LatAm", 13},
                              NameCase{"Arabic", 17}, NameCase{"klingon", 0}, NameCase{"", 0},
                              NameCase{"english ", 0}, NameCase{"latam", 0}})
        EXPECT_EQ(LanguageIdFromName(c.name), c.id) << c.name;
}

TEST_F(LanguageTest, Groups)
{
    struct Case {
        int id;
        bool cjk, nonLatin, chinese;
    };
    for (const Case& c : {Case{1, false, false, false}, Case{2, true, true, true}, Case{10, true, true, false},
                          Case{11, true, true, false}, Case{12, true, true, true}, Case{15, false, true, false},
                          Case{16, false, false, false}, Case{17, false, true, false}}) {
        currentLanguage = c.id;
        EXPECT_EQ(IsCJKLanguage(), c.cjk) << c.id;
        EXPECT_EQ(IsNonLatinLanguage(), c.nonLatin) << c.id;
        EXPECT_EQ(IsChineseLanguage(), c.chinese) << c.id;
    }
}

TEST_F(LanguageTest, FreshStartTakesTheStoreLanguageElseEnglish)
{
    EXPECT_EQ(GetLanguageName(0), "English");
    ResetSettings();
    EXPECT_EQ(currentLanguage, 1);

    struct Case {
        const char* storeLanguage;
        int expected;
    };
    for (const Case& c : {Case{"latam", 13}, Case{"schinese", 2}, Case{"brazilian", 7}, Case{"klingon", 1},
                          Case{"English", 1}, Case{"", 1}}) {
        RecordingStoreApps apps(c.storeLanguage);
        store::SetApps(&apps);
        ResetSettings();
        EXPECT_EQ(currentLanguage, c.expected) << c.storeLanguage;
        // Checked before the lookup below, which resolves id 0 through the store again.
        EXPECT_EQ(apps.queries, 1) << "one query per reset";
        // A stored 0 again means the store's language.
        SetSetting("language", 0);
        // For "latam" the stored 0 resolves to the name "Spanish_LatAm", which leads back to id
        // 13.
        EXPECT_EQ(LanguageIdFromName(GetLanguageName(GetSetting("language", 0))), c.expected);
        store::SetApps(nullptr);
    }
}

TEST_F(LanguageTest, SetLanguageStoresAndApplies)
{
    SetLanguage(15);
    EXPECT_EQ(currentLanguage, 15);
    EXPECT_EQ(GetSetting("language", 0), 15);
    EXPECT_EQ(currentLanguageName, "Thai");
    EXPECT_EQ(GetCurrentLanguageName(), "Thai");
    EXPECT_EQ(GetCurrentLanguageLocale(), "th_TH");
    EXPECT_EQ(GetCurrentLanguageFolder(), "loc-th/");

    // The stored setting is still 15, so getting "French" shows that ApplyLanguage works from
    // currentLanguage, where 0 means the store's language.
    currentLanguage = 0;
    RecordingStoreApps apps("french");
    store::SetApps(&apps);
    ApplyLanguage();
    EXPECT_EQ(currentLanguageName, "French");
}

}  // namespace
