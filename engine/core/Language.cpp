// STAND-IN: only the name and locale columns of the language table; choosing, applying and the
// store's language query are not built yet (ApplyLanguage makes English current).
#include "engine/core/Language.h"

int currentLanguage = 0;

namespace {
struct LanguageRow {
    const char* name;
    const char* locale;
};
const LanguageRow kLanguages[18] = {
    {"English", ""},           {"English", "en_US"},          {"Chinese_Simplified", "zh_CN"},
    {"French", "fr_FR"},       {"German", "de_DE"},           {"Italian", "it_IT"},
    {"Polish", "pl_PL"},       {"Portuguese_Brazil", "pt_BR"}, {"Russian", "ru_RU"},
    {"Spanish", "es_ES"},      {"Japanese", "jp_JP"},         {"Korean", "ko_KO"},
    {"Chinese_Traditional", "zh_TW"}, {"Spanish_LatAm", "es_MX"}, {"Swedish", "sv_SE"},
    {"Thai", "th_TH"},         {"Turkish", "tr_TR"},          {"Arabic", "ar"},
};
}

std::string GetLanguageName(int id)
{
    if (id < 1 || id > 17)
        return "English";
    return kLanguages[id].name;
}

std::string GetCurrentLanguageName() { return GetLanguageName(currentLanguage); }

std::string GetLanguageLocale(int id)
{
    if (id < 1 || id > 17)
        return "";
    return kLanguages[id].locale;
}

std::string GetCurrentLanguageLocale() { return GetLanguageLocale(currentLanguage); }

void ApplyLanguage()
{
    if (currentLanguage == 0)
        currentLanguage = 1;
}
