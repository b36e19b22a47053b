/*
 * Turns a language id into its names, locale and resource folder through one table, and holds the
 * id in use. SetLanguage records a choice, then ApplyLanguage resolves the name and refreshes the
 * text layout and fonts. Lookups by id pass a range check first, so an unknown id gets a fallback
 * instead of reading past the table.
 */
#include "engine/core/Language.h"

#include <cctype>

#include "Utilities/FontControl.h"
#include "engine/core/Settings.h"
#include "engine/ui/TextLayout.h"
#include "platform/store/StoreRuntime.h"

int currentLanguage = 0;
std::string currentLanguageName;

namespace {
struct LanguageRow {
    const char* name;
    // Must be written in lower case, because LanguageIdFromName lowers its input before comparing
    // with it.
    const char* accepted;
    const char* storeName;
    const char* locale;
    const char* folder;
};

// A row's position is its language id, so row 0 is a blank filler and rows must not be reordered:
// the saved setting holds these numbers.
const LanguageRow kLanguages[LANGUAGE_COUNT + 1] = {
    {"", "", "", "", ""},
    {"English", "english", "english", "en_US", ""},
    {"Chinese_Simplified", "chinese_simplified", "schinese", "zh_CN", "loc-zh-hans/"},
    {"French", "french", "french", "fr_FR", "loc-fr/"},
    {"German", "german", "german", "de_DE", "loc-de/"},
    {"Italian", "italian", "italian", "it_IT", "loc-it/"},
    {"Polish", "polish", "polish", "pl_PL", "loc-pl/"},
    {"Portuguese_Brazil", "portuguese_brazil", "brazilian", "pt_BR", "loc-pt/"},
    {"Russian", "russian", "russian", "ru_RU", "loc-ru/"},
    {"Spanish", "spanish", "spanish", "es_ES", "loc-es/"},
    {"Japanese", "japanese", "japanese", "jp_JP", "loc-jp/"},
    {"Korean", "korean", "korean", "ko_KO", "loc-ko/"},
    {"Chinese_Traditional", "chinese_traditional", "tchinese", "zh_TW", "loc-zh-hant/"},
    {"Spanish_LatAm", "spanish_latam", "latam", "es_MX", "loc-es-mx/"},
    {"Swedish", "swedish", "swedish", "sv_SE", "loc-sv/"},
    {"Thai", "thai", "thai", "th_TH", "loc-th/"},
    {"Turkish", "turkish", "turkish", "tr_TR", "loc-tr/"},
    {"Arabic", "arabic", "arabic", "ar", "loc-ar/"},
};

bool InTable(int id) { return id >= 1 && id <= LANGUAGE_COUNT; }

// The store runtime's language, when the runtime is there and names one of ours.
std::string StoreLanguageName()
{
    store::IStoreApps* apps = store::Apps();
    if (!apps)
        return "English";
    std::string storeName = apps->GetCurrentGameLanguage();
    for (int id = 1; id <= LANGUAGE_COUNT; ++id) {
        // The store has its own spellings: "schinese" matches row 2 and yields
        // "Chinese_Simplified".
        if (storeName == kLanguages[id].storeName)
            return kLanguages[id].name;
    }
    return "English";
}
}  // namespace

std::string GetLanguageName(int id)
{
    // Id 0 is handled before the table check, which would otherwise turn it into plain English.
    if (id == 0)
        return StoreLanguageName();
    return InTable(id) ? kLanguages[id].name : "English";
}

std::string GetCurrentLanguageName() { return GetLanguageName(currentLanguage); }

int LanguageIdFromName(const std::string& name)
{
    std::string lower = name;
    // std::tolower needs a value in the unsigned char range; a negative char would be undefined
    // behaviour. "French" becomes "french" and gives 3.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int id = 1; id <= LANGUAGE_COUNT; ++id) {
        if (lower == kLanguages[id].accepted)
            return id;
    }
    return 0;
}

std::string GetLanguageLocale(int id) { return InTable(id) ? kLanguages[id].locale : ""; }

std::string GetCurrentLanguageLocale() { return GetLanguageLocale(currentLanguage); }

std::string GetLanguageFolder(int id) { return InTable(id) ? kLanguages[id].folder : ""; }

std::string GetCurrentLanguageFolder() { return GetLanguageFolder(currentLanguage); }

void SetLanguage(int id)
{
    // Set before ApplyLanguage, which reads the current id rather than taking one.
    currentLanguage = id;
    SetSetting("language", id);
    ApplyLanguage();
}

void ApplyLanguage()
{
    std::string name = GetLanguageName(currentLanguage);
    ClearTextLayoutCache();
    currentLanguageName = name;
    FontControl::SwitchLanguageFonts();
}

bool IsCJKLanguage()
{
    return IsCJKLanguageId(currentLanguage);
}

bool IsNonLatinLanguage() { return IsTallScriptLanguage(currentLanguage); }

bool IsChineseLanguage() { return currentLanguage == 2 || currentLanguage == 12; }
