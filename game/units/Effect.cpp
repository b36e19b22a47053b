#include "game/units/Effect.h"

#include <cstdlib>

#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "game/board/BoardTypes.h"
#include "game/units/EffectApplier.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "platform/os/Log.h"

namespace {

EffectApplier* s_currentApplier = nullptr;

void AppendPart(std::string& text, const std::string& part) { text += part + "    "; }

std::string Signed(const char* label, int value)
{
    return std::string(label) + (value < 0 ? " -" : " +") + std::to_string(std::abs(value));
}

void WriteText(std::string& out, const char* key, const std::string& value)
{
    if (!value.empty())
        out += std::string(key) + " = " + LuaWriter::QuoteString(value) + ",";
}

void WriteInt(std::string& out, const char* key, int value, bool write)
{
    if (write)
        out += std::string(key) + " = " + std::to_string(value) + ",";
}

}  // namespace

EffectApplier* GetCurrentApplier() { return s_currentApplier; }
void SetCurrentApplier(EffectApplier* applier) { s_currentApplier = applier; }

void Effect::AddReward(const std::string& name, int amount) { rewards.push_back(RewardEntry{name, amount}); }

bool Effect::IsEmpty() const
{
    return money == 0 && repair == 0 && power == 0 && cores == 0 && xp == 0 && weapon.empty() && structure.empty() &&
           pilot.empty() && !IsPeopleSet();
}

std::string Effect::GetSummaryText() const
{
    if (!manual.empty())
        return manual;
    if (IsEmpty())
        return "";
    std::string text;
    if (power != 0)
        AppendPart(text, Signed("Power", power));
    if (repair > 0)
        AppendPart(text, "repair +" + std::to_string(repair));
    if (cores != 0)
        AppendPart(text, Signed("Cores", cores));
    if (money != 0)
        AppendPart(text, Signed("Reputation", money));
    if (!weapon.empty())
        AppendPart(text, "New weapon!");
    if (!pilot.empty())
        AppendPart(text, "New pilot!");
    if (xp != 0)
        AppendPart(text, "XP +" + std::to_string(xp));
    if (IsPeopleSet())
        AppendPart(text, people == 0 ? "No people saved" : std::to_string(people) + " People Saved");
    if (text.size() >= 4)
        text.erase(text.size() - 4);
    return text;
}

bool Effect::IsPowerWasted() const
{
    // Without a run there is no grid to be full.
    EffectApplier* applier = GetCurrentApplier();
    if (power == 0 || !applier)
        return false;
    ValueBar bar = applier->GetPower();
    return bar.value == bar.max && applier->GetPowerOverflow(power) == 0;
}

std::string Effect::GetStoreKey() const
{
    if (cores >= 1)
        return "BuyCore";
    if (power >= 1) {
        EffectApplier* applier = GetCurrentApplier();
        if (applier && applier->GetPowerOverflow(power) != 0)
            return "BuyPower_Grid";
        if (IsPowerWasted())
            return "BuyPower_Full";
        return "BuyPower";
    }
    return "";
}

bool Effect::NamesKnownContent(LuaEnv& env, const char* where) const
{
    for (const std::string* id : {&weapon, &pilot}) {
        if (id->empty() || *id == "random")
            continue;
        luabind::object type = env.GetGlobal(*id);
        if (!type.is_valid() || luabind::type(type) != LUA_TTABLE) {
            Log("Error: the %s's saved entry %s is not in the game; it is left out\n", where,
                LuaWriter::QuoteString(*id).c_str());
            return false;
        }
    }
    return true;
}

void Effect::ResolveDrops(ActiveLua& env, int storeFlag, BattleFeedback& feedback)
{
    if (weapon == "random")
        weapon = CallLuaFunction<std::string>(env, "getWeaponDrop", storeFlag == 0);
    if (pilot == "random")
        pilot = CallLuaFunction<std::string>(env, "getPilotDrop");
    if (!pilot.empty() && !pilotObject) {
        pilotObject = MakePilot(env, pilot);
        if (!skill1.empty()) {
            pilotObject->SetSkill(0, skill1);
            pilotObject->SetSkill(1, skill2);
        }
        if (pilot_xp < 0)
            pilot_xp = Pilot::RollRecruitXp();
        pilotObject->AddRecruitXp(pilot_xp, feedback);
        // The rolled skills are written with the effect, so that a saved reward brings back the
        // same pilot.
        if (skill1.empty()) {
            std::vector<PilotSkill> rolled = pilotObject->GetSkills();
            skill1 = rolled.size() > 0 ? rolled[0].id : std::string();
            skill2 = rolled.size() > 1 ? rolled[1].id : std::string();
        }
    }
    if (!weapon.empty())
        weaponObject = MakeSkill(env, nullptr, weapon, TEAM_PLAYER);
}

std::string Effect::Serialize() const
{
    // Only what a reload needs: the manual summary, the passive structure and the choice rewards
    // are left out, as no saved effect is summarised, asked for its passive structure or offered
    // as a choice (the only place its rewards are added up).
    // Text values go through the Lua-text writer's quoting: a quote, backslash or line end in a
    // script-supplied text must read back as that text, not end the string or break the save.
    std::string out = "CreateEffect({";
    WriteText(out, "Text", Text);
    WriteText(out, "method", method);
    // The script function a battle calls when it applies a pod's reward: without it a battle or
    // an island continued from the save would hand out the reward without its scripted part.
    WriteText(out, "[\"function\"]", function);
    WriteText(out, "skill1", skill1);
    WriteText(out, "skill2", skill2);
    WriteText(out, "lua", lua);
    WriteText(out, "weapon", weapon);
    WriteText(out, "pilot", pilot);
    WriteText(out, "structure", structure);
    WriteInt(out, "money", money, money != 0);
    WriteInt(out, "repair", repair, repair != 0);
    WriteInt(out, "power", power, power != 0);
    WriteInt(out, "stock", stock, stock != 1);
    WriteInt(out, "grid", grid, grid != 0);
    WriteInt(out, "cores", cores, cores != 0);
    WriteInt(out, "people", people, IsPeopleSet());
    WriteInt(out, "xp", xp, xp != 0);
    WriteInt(out, "pilot_xp", pilot_xp, pilot_xp >= 0);
    if (purchase)
        out += "purchase = true,";
    return out + "})";
}

bool Effect::operator==(const Effect& o) const
{
    bool sameRewards = rewards.size() == o.rewards.size();
    for (size_t i = 0; sameRewards && i < rewards.size(); ++i)
        sameRewards = rewards[i].name == o.rewards[i].name && rewards[i].amount == o.rewards[i].amount;
    return sameRewards && Text == o.Text && money == o.money && repair == o.repair && power == o.power &&
           powerUndo == o.powerUndo && method == o.method && function == o.function && lua == o.lua &&
           weapon == o.weapon && pilot == o.pilot && manual == o.manual && structure == o.structure &&
           structure_passive == o.structure_passive && stock == o.stock && cores == o.cores &&
           purchase == o.purchase && people == o.people && note == o.note && pilotObject == o.pilotObject &&
           weaponObject == o.weaponObject && xp == o.xp && pilot_xp == o.pilot_xp && skill1 == o.skill1 && skill2 == o.skill2 && grid == o.grid;
}

std::vector<Effect> LuaTable::GetEffectList(const std::string& key) const { return GetList<Effect>(key); }
