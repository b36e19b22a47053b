// Every text id that the program's code or the sample scripts ask for by name is in the sample's
// English table: the ids written as the first argument of the text calls and of the calls that
// take a text id (alerts, captions, message boxes), the tutorials' "_Text" lines, the tooltips
// named by their key, and the scripts' mission objectives, dialog lines and voice lines. English is
// what every other language falls back to, so an id missing there is shown raw in every language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/ui/Localization.h"
#include "TestPaths.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> FilesUnder(const fs::path& folder, const std::set<std::string>& extensions)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
            files.push_back(entry.path());
    return files;
}

// Ids found, each with the first file that asks for it.
using Found = std::map<std::string, std::string>;

void AddMatches(const std::string& text, const std::regex& pattern, const std::string& file, Found& into,
                const std::string& lead = "", const std::string& tail = "")
{
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        into.emplace(lead + (*it)[1].str() + tail, file);
}

// A literal that is a whole id: not the start of an id the code puts together ("Ach_" + n).
const std::string kId = "([A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]*[A-Za-z0-9])";
const std::string kWhole = "[\"'](?!\\s*\\.\\.|\\s*\\+)";

Found CollectLiteralTextIds()
{
    const fs::path content = test_paths::kContentDir;
    const fs::path source = content.parent_path();
    Found ids;
    // The code: the text calls, and the calls whose argument is a text id.
    const std::regex textCall("\\b(?:GetText|IsText|GetDialogText|GetLocalizedText|IsLocalizedText|Inform|ShowAlert|"
                              "DrawSectionCaption|DrawStarCaption|SetTextAndRect|ShowMessage)\\(\\s*\"" +
                              kId + "\"(?!\\s*\\+)");
    const std::regex tutorial("\\b(?:ShowTutorial|OfferCombatTutorial)\\(\\s*\"" + kId + "\"(?!\\s*\\+)");
    const std::regex tooltipKey("\\bDrawTooltipByKey(?:AtPoint|BesideRect)?\\([^;\"]*\"([A-Za-z][A-Za-z0-9_]*)\"\\s*\\)");
    const std::regex objective("\\bAddObjective\\(([^,;]*),");
    const std::regex literal("\"" + kId + "\"");
    for (const char* folder : {"game", "engine", "Utilities"}) {
        for (const fs::path& file : FilesUnder(source / folder, {".cpp", ".h"})) {
            const std::string text = ReadText(file);
            const std::string name = fs::relative(file, source).string();
            AddMatches(text, textCall, name, ids);
            AddMatches(text, tutorial, name, ids, "", "_Text");
            AddMatches(text, tooltipKey, name, ids, "TipText_");
            AddMatches(text, tooltipKey, name, ids, "TipTitle_");
            // An objective's id may be chosen in its first argument ("a ? \"X\" : \"Y\"").
            for (std::sregex_iterator it(text.begin(), text.end(), objective), end; it != end; ++it) {
                const std::string argument = (*it)[1].str();
                AddMatches(argument, literal, name, ids);
            }
        }
    }
    // The sample scripts: their text calls, their missions' objectives and their dialog lines.
    const std::regex scriptCall("\\b(?:GetText|IsText|GetDialogText|GetLocalizedText|IsLocalizedText)\\(\\s*[\"']" +
                                kId + kWhole);
    const std::regex scriptField("\\b(?:Objective|Island_Perfect)\\s*=\\s*[\"']" + kId + "[\"']");
    const std::regex voiceLine("[\"']" + kId + "[\"']");
    for (const fs::path& file : FilesUnder(content / "scripts", {".lua"})) {
        const std::string text = ReadText(file);
        const std::string name = fs::relative(file, source).string();
        AddMatches(text, scriptCall, name, ids);
        AddMatches(text, scriptField, name, ids);
        // The voice lines: every id the table of lines names, looked up when its event is raised.
        const size_t voice = text.find("VOICE = {");
        if (voice != std::string::npos) {
            const size_t end = text.find("\n}", voice);
            AddMatches(text.substr(voice, end == std::string::npos ? std::string::npos : end - voice), voiceLine,
                       name, ids);
        }
    }
    return ids;
}

// Ids the scripts put together from a literal and a field of the object asked ("Mission_Briefing_"
// .. self.Name): for each such one-line method of a script class, the id of every object made from
// that class or one made from it, with the field's value it holds or inherits. A new mission without
// its briefing line is then caught here, not on the screen.
Found CollectScriptBuiltTextIds()
{
    const fs::path content = test_paths::kContentDir;
    const fs::path source = content.parent_path();
    struct Object {
        std::string parent;
        std::string block;
        std::string file;
    };
    std::map<std::string, Object> objects;
    struct Built {
        std::string cls, prefix, field, file;
    };
    std::vector<Built> built;
    const std::regex made(R"re((?:^|\n)([A-Za-z_][A-Za-z0-9_]*)\s*=\s*([A-Za-z_][A-Za-z0-9_]*):new\s*\{)re");
    const std::regex method(
        R"re(\bfunction\s+([A-Za-z_][A-Za-z0-9_]*):[A-Za-z_][A-Za-z0-9_]*\([^)]*\)\s*return\s+"([A-Za-z][A-Za-z0-9_]*_)"\s*\.\.\s*self\.([A-Za-z_][A-Za-z0-9_]*)\s+end)re");
    for (const fs::path& file : FilesUnder(content / "scripts", {".lua"})) {
        const std::string text = ReadText(file);
        const std::string name = fs::relative(file, source).string();
        for (std::sregex_iterator it(text.begin(), text.end(), made), end; it != end; ++it) {
            const size_t open = static_cast<size_t>(it->position(0) + it->length(0));
            // The table's own fields only: up to its closing brace, nested tables skipped.
            size_t close = open;
            std::string own;
            for (int depth = 1; close < text.size() && depth > 0; ++close) {
                depth += text[close] == '{' ? 1 : text[close] == '}' ? -1 : 0;
                if (depth == 1 && text[close] != '}')
                    own += text[close];
            }
            objects[(*it)[1].str()] = {(*it)[2].str(), own, name};
        }
        for (std::sregex_iterator it(text.begin(), text.end(), method), end; it != end; ++it)
            built.push_back({(*it)[1].str(), (*it)[2].str(), (*it)[3].str(), name});
    }
    // The field's value an object holds or inherits, and whether it descends from the class.
    auto field = [&objects](std::string object, const std::string& key) {
        const std::regex value("(?:^|[\\s{,])" + key + "\\s*=\\s*\"([^\"]*)\"");
        for (int depth = 0; depth < 20 && objects.count(object); ++depth) {
            std::smatch m;
            if (std::regex_search(objects[object].block, m, value))
                return m[1].str();
            object = objects[object].parent;
        }
        return std::string();
    };
    auto descends = [&objects](std::string object, const std::string& cls) {
        for (int depth = 0; depth < 20 && objects.count(object); ++depth) {
            object = objects[object].parent;
            if (object == cls)
                return true;
        }
        return false;
    };
    Found ids;
    for (const Built& b : built)
        for (const auto& [object, made_] : objects)
            if (descends(object, b.cls)) {
                const std::string value = field(object, b.field);
                if (!value.empty())
                    ids.emplace(b.prefix + value, made_.file + " (" + object + ", from " + b.file + ")");
            }
    return ids;
}

// The sample's English table, loaded the way the program loads it.
void LoadEnglishTable()
{
    ResetTextTables();
    test_support::LogCapture logged;
    for (const fs::path& file : FilesUnder(fs::path(test_paths::kContentDir) / "scripts/localization", {".csv"}))
        if (file.parent_path().filename() == "localization")
            LoadTextCsvBytes(file.string(), ReadText(file), {"English"});
    logged.Take();
}

}  // namespace

TEST(SampleTextIdsTest, EveryTextIdTheCodeOrTheScriptsAskForByNameIsInTheEnglishTable)
{
    LoadEnglishTable();
    const Found ids = CollectLiteralTextIds();
    // The collection itself works: the program asks for hundreds of texts by name, among them
    // these, each by another of the ways above.
    EXPECT_GE(ids.size(), 300u);
    for (const char* known : {"Incident_Warning_Title", "Tutorial_PowerGrid_Text", "TipText_TimerBattle", "Pod_Objective",
                              "Mission_Purge_Obj", "Hangar_Coins", "Dialog_Pilot_Mech_Webbed_1", "Dialog_CEO_Gameover_1"})
        EXPECT_EQ(ids.count(known), 1u) << known << " was not collected";
    std::string missing;
    for (const auto& [id, file] : ids)
        if (!IsLanguageText("English", id))
            missing += "\n  " + id + " (asked for in " + file + ")";
    EXPECT_EQ(missing, "") << "text ids without an English line:" << missing;
    ResetTextTables();
}

TEST(SampleTextIdsTest, EveryTextIdTheScriptsPutTogetherFromAnObjectsFieldIsInTheEnglishTable)
{
    LoadEnglishTable();
    const Found ids = CollectScriptBuiltTextIds();
    // The collection itself works: each mission's briefing and closing lines are among them.
    for (const char* known : {"Mission_Briefing_Mission_Ridge", "Mission_Closing_Mission_Harbor",
                              "Mission_Briefing_Mission_ActiveTutorial"})
        EXPECT_EQ(ids.count(known), 1u) << known << " was not collected";
    std::string missing;
    for (const auto& [id, where] : ids)
        if (!IsLanguageText("English", id))
            missing += "\n  " + id + " (made in " + where + ")";
    EXPECT_EQ(missing, "") << "text ids without an English line:" << missing;
    ResetTextTables();
}
