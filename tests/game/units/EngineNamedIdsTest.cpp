// Every unit type and weapon that the program itself creates or draws by a fixed id is in the
// sample game: the stand-ins of the weapon pictures, the picture slideshow's demonstrations and
// preview, the defaults of the save readers and the registry, the board's scoring obstacle. The
// ids are collected from the program's code (the literal ids handed to the unit and weapon
// creation and lookup calls), so a new fixed id without its unit or weapon in the sample fails
// here instead of showing a script error full-screen in the game. Ids the rules only compare
// against (a passive's name, a unit type tested for) are not created and need not exist.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/script/GlobalLuaCall.h"
#include "game/units/PawnFactory.h"
#include "tests/game/units/UnitTestSupport.h"
#include "TestPaths.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text between the parenthesis that opens at `open` and the one that closes it.
std::string Arguments(const std::string& text, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return text.substr(open + 1, i - open - 1);
    }
    return "";
}

// The string literals of a call's arguments, leaving out the first literal of a nested call: a
// table read's key (`GetString("type", "PunchMech")` gives the default "PunchMech", not "type") or
// a script function's name (`CallLuaFunction<std::string>(*lua, "getWeaponDrop")`, the environment
// first).
void AddArgumentIds(const std::string& arguments, std::set<std::string>& into)
{
    static const std::regex key("\\w+\\s*(?:<[^()]*>)?\\s*\\(\\s*(?:(?:g_ActiveLua|\\*?lua|\\*?env)\\s*,\\s*)?\"[^\"]*\"");
    static const std::regex literal("\"([A-Za-z_][A-Za-z0-9_]*)\"");
    const std::string values = std::regex_replace(arguments, key, "(");
    for (std::sregex_iterator it(values.begin(), values.end(), literal), end; it != end; ++it)
        into.insert((*it)[1].str());
}

void AddCallIds(const std::string& text, const std::regex& call, std::set<std::string>& into)
{
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        const size_t open = static_cast<size_t>(it->position(0) + it->length(0)) - 1;
        AddArgumentIds(Arguments(text, open), into);
    }
}

void AddMatches(const std::string& text, const std::regex& pattern, std::set<std::string>& into)
{
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        into.insert((*it)[1].str());
}

struct NamedIds {
    std::set<std::string> units;
    std::set<std::string> weapons;
};

NamedIds CollectNamedIds()
{
    const fs::path source = fs::path(test_paths::kContentDir).parent_path();
    // Units: the registry's creation calls, a unit made in place, a unit type assigned or chosen
    // by a ternary as a literal, and what the weapon pictures' class table answers.
    const std::regex unitCall("\\b(?:NewPawn|CreatePawn)\\s*\\(");
    const std::regex unitInPlace("\\bPawn\\s+\\w+\\s*\\(\\s*(?:\\*?\\w+\\s*,\\s*)?\\w+\\s*,\\s*\"(\\w+)\"\\s*\\)");
    const std::regex typeChosen("\\btype\\s*=[^;]*?[=?:]\\s*\"(\\w+)\"\\)*;");
    const std::regex standInTable("GetTipImageUnit\\(const std::string& \\w+\\)\\s*\\{([\\s\\S]*?)\\n\\}");
    const std::regex returned("return\\s+\"(\\w+)\"\\s*;");
    // Weapons: made by id, added to a unit, swapped in as the special action, drawn as a preview.
    const std::regex weaponCall("\\b(?:MakeSkill|AddWeapon|SetSpecialSkill|GetTipImage)\\s*\\(");

    NamedIds ids;
    for (const char* folder : {"game", "engine", "Utilities"}) {
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            const std::string text = ReadText(entry.path());
            AddCallIds(text, unitCall, ids.units);
            AddMatches(text, unitInPlace, ids.units);
            AddMatches(text, typeChosen, ids.units);
            for (std::sregex_iterator it(text.begin(), text.end(), standInTable), end; it != end; ++it) {
                const std::string body = (*it)[1].str();
                AddMatches(body, returned, ids.units);
            }
            AddCallIds(text, weaponCall, ids.weapons);
        }
    }
    return ids;
}

class EngineNamedIdsTest : public unit_test::UnitFixture {};

}  // namespace

// The collection reaches each kind of place the program names an id.
TEST_F(EngineNamedIdsTest, TheCollectionFindsEachKindOfFixedId)
{
    const NamedIds ids = CollectNamedIds();
    // A creation call, a save reader's default, a unit made in place, the pictures' stand-ins.
    for (const char* unit : {"Scorpion1", "Firefly1", "PunchMech", "Wall", "Scorpion2", "TankMech", "ArtiMech"})
        EXPECT_EQ(ids.units.count(unit), 1u) << unit;
    EXPECT_EQ(ids.units.count("type"), 0u) << "a table key was taken for a unit type";
    EXPECT_EQ(ids.weapons.count("getWeaponDrop"), 0u) << "a script function's name was taken for a weapon";
    // The move every unit carries, the slideshow's preview, the repair swapped in by a pilot.
    for (const char* weapon : {"Move", "Ranged_Artillerymech", "Skill_Repair", "Skill_Repair_Power"})
        EXPECT_EQ(ids.weapons.count(weapon), 1u) << weapon;
    // Compared against only: never created.
    EXPECT_EQ(ids.units.count("SatelliteRocket"), 0u);
    EXPECT_EQ(ids.weapons.count("Passive_Medical"), 0u);
}

TEST_F(EngineNamedIdsTest, EveryUnitAndWeaponTheProgramNamesIsInTheSample)
{
    const NamedIds ids = CollectNamedIds();
    for (const std::string& type : ids.units) {
        Pawn* pawn = nullptr;
        const std::string log = Logged([&] { pawn = GetPawnFactory().CreatePawn(type, TEAM_NONE); });
        EXPECT_EQ(log, "") << "the unit type " << type;
        ASSERT_NE(pawn, nullptr) << type;
        EXPECT_EQ(pawn->GetType(), type);
    }
    Run("function IsSampleWeapon(id)\n"
        "  local w = _G[id]\n"
        "  return type(w) == 'table' and type(w.GetSkillEffect) == 'function' and type(w.GetTargetArea) == 'function'\n"
        "end");
    for (const std::string& weapon : ids.weapons)
        EXPECT_TRUE(CallLuaFunction<bool>("IsSampleWeapon", weapon)) << "the weapon " << weapon;
}
