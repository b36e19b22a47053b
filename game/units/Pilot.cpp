#include "game/units/Pilot.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/SaveBounds.h"
#include "engine/script/SaveFields.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "game/board/BattleFeedback.h"
#include "game/units/Corporation.h"
#include "game/units/SquadPassives.h"
#include "engine/script/LuaEnv.h"
#include "platform/os/Log.h"

namespace {
int LevelThreshold(LuaEnv& env, int n) { return static_cast<int>(LuaGetValue(env, "xp_level_" + std::to_string(n))); }
}  // namespace

Pilot::Pilot(LuaEnv& env, const std::string& pilotId)
    : portraitAnim("Pilot_Blink"), lua(&env), xp(0, LevelThreshold(env, 1)), id(pilotId)
{
    // The idle animation waits for the first blink.
    portraitAnim.tracker.running = false;
    power = ZeroIntList(1);
    LoadType();
}

void Pilot::LoadType()
{
    if (id.empty())
        id = "Soldier";
    portraitPath = CallLuaMethod<std::string>(*lua, id, "GetPortrait");
    cost = CallLuaMethod<int>(*lua, id, "GetCost");
    if (portraitPath.empty())
        portraitPath = "pilots/" + id;
    SetPortrait(portraitPath, false);
    ability = CallLuaMethod<std::string>(*lua, id, "GetSkill");
    personality = CallLuaMethod<std::string>(*lua, id, "GetPersonality");
    language = CallLuaMethod<std::string>(*lua, id, "GetLanguage");
    int s = CallLuaMethod<int>(*lua, id, "GetSex");
    name = CallLuaMethod<std::string>(*lua, id, "GetName");
    name_pieces.clear();
    nameLanguage = currentLanguage;
    if (IsText(name)) {
        name_id = name;
        name = StripQuotes(GetText(name_id));
        renamed = false;
    }
    voice = CallLuaMethod<std::string>(*lua, id, "GetVoice");
    sexDrawn = false;
    if (name.empty()) {
        if (s != SEX_VEK && s != SEX_AI) {
            s = random_int(2);
            sexDrawn = true;
        }
        sex = s;
        name = GeneratePilotName(*lua, s, currentLanguage, &name_pieces);
    }
    sex = s;
    powerCost = CallLuaMethod<int>(*lua, id, "GetPowerCost");
    level = 0;
    RollSkills();
    power = ZeroIntList(powerCost);
}

std::string Pilot::GetPersonality() const { return personality.empty() ? "Personality_Standard" : personality; }

std::vector<PilotSkill> Pilot::GetSkillPool(LuaEnv& env, const std::string& pilotId)
{
    std::vector<std::string> blacklist;
    if (!pilotId.empty())
        blacklist = CallLuaMethod<std::vector<std::string>>(env, pilotId, "GetBlacklist");
    std::vector<PilotSkill> pool = PilotSkillTable();
    if (GetSetting("new_abilities", 0) != 1)
        pool.resize(4);
    for (const std::string& banned : blacklist) {
        auto it = std::find_if(pool.begin(), pool.end(), [&](const PilotSkill& s) { return s.id == banned; });
        if (it != pool.end())
            pool.erase(it);
    }
    return pool;
}

void Pilot::RollSkills()
{
    std::vector<PilotSkill> pool = GetSkillPool(*lua, id);
    skills.clear();
    // A blacklist that leaves fewer than two skills is a content error: the missing entries stay
    // empty records (no id, no bonus), which no ability test matches. The engine's pick logs it.
    for (int i = 0; i < 2; ++i)
        skills.push_back(TakeRandomElement(pool));
    if (!ability.empty())
        skills.push_back(GetAbilityInfo());
}

void Pilot::SetFirstSkill(const std::string& skillId)
{
    for (const PilotSkill& skill : GetSkillPool(*lua, "")) {
        if (skill.id == skillId) {
            if (skills.empty())
                skills.resize(1);
            skills[0] = skill;
            level = std::max(level, 1);
            return;
        }
    }
    Console::AddError("Could not find skill");
}

void Pilot::SetSkill(int slot, const std::string& skillId)
{
    if (slot < 0 || slot > 1)
        return;
    for (const PilotSkill& skill : GetSkillPool(*lua, "")) {
        if (skill.id == skillId) {
            if (static_cast<int>(skills.size()) <= slot)
                skills.resize(static_cast<size_t>(slot) + 1);
            skills[static_cast<size_t>(slot)] = skill;
            return;
        }
    }
}

PilotSkill Pilot::GetAbilityInfo() const
{
    PilotSkill info = CallLuaFunction<PilotSkill>(*lua, "GetSkillInfo", ability);
    info.shortKey = info.name;
    return info;
}

bool Pilot::SurvivesMechLoss(bool squadHasMedical) const
{
    return squadHasMedical || HasSkill("Survive_Death") || HasSkill("Invulnerable");
}

bool Pilot::HasSkill(const std::string& skillId) const
{
    // No ability and an empty skill slot both have the empty id; neither is a skill to have.
    if (skillId.empty())
        return false;
    bool abilityCounts = powerCost <= 0 || power.IsPowered();
    if (abilityCounts && ability == skillId)
        return true;
    int earned = std::min(level, static_cast<int>(skills.size()));
    for (int i = 0; i < earned; ++i)
        if (skills[static_cast<size_t>(i)].id == skillId)
            return true;
    return false;
}

int Pilot::GetHealthBonus() const
{
    int bonus = 0;
    int earned = std::min(level, static_cast<int>(skills.size()));
    for (int i = 0; i < earned; ++i)
        bonus += std::max(skills[static_cast<size_t>(i)].health, 0);
    return bonus;
}

int Pilot::GetMoveBonus() const
{
    int bonus = 0;
    int earned = std::min(level, static_cast<int>(skills.size()));
    for (int i = 0; i < earned; ++i)
        bonus += std::max(skills[static_cast<size_t>(i)].move, 0);
    return bonus;
}

int Pilot::GetReactorBonus() const
{
    int earned = std::min(level, static_cast<int>(skills.size()));
    for (int i = 0; i < earned; ++i)
        if (skills[static_cast<size_t>(i)].reactor > 0)
            return skills[static_cast<size_t>(i)].reactor;
    return 0;
}

int Pilot::GetGridBonus() const
{
    int earned = std::min(level, static_cast<int>(skills.size()));
    for (int i = 0; i < earned; ++i)
        if (skills[static_cast<size_t>(i)].grid > 0)
            return skills[static_cast<size_t>(i)].grid;
    return 0;
}

std::string Pilot::GetLastSkillId() const
{
    if (level <= 0 || level > static_cast<int>(skills.size()))
        return "";
    return skills[static_cast<size_t>(level - 1)].id;
}

int Pilot::GetStoreValue() const { return HasSkill("Popular") ? 4 : 1; }

int Pilot::GetLevelThreshold() const { return LevelThreshold(*lua, std::min(level + 1, 2)); }

void Pilot::ResetXpBar()
{
    xp.SetMax(GetLevelThreshold());
    xp.value = 0;
}

bool Pilot::IsXpMaxed() const { return xp.GetValue() == xp.GetMax() || level == 2; }

bool Pilot::AddXp(int amount)
{
    // A level without a threshold cannot be reached: a missing threshold would otherwise be met at
    // once and level the pilot up on every call. A negative amount takes experience away (the bar
    // stops at 0).
    if (artificial || xp.GetMax() <= 0)
        return false;
    xp.AddValue(amount);
    pendingXp += amount;
    if (xp.GetValue() == xp.GetMax() && level != 2) {
        leveledUp = true;
        ++level;
        ResetXpBar();
        return true;
    }
    return false;
}

bool Pilot::AddXp(int amount, BattleFeedback& feedback)
{
    bool promoted = AddXp(amount);
    if (promoted && level == 2)
        feedback.Report(FeedbackEvent(FeedbackKind::PilotTopLevel));
    return promoted;
}

void Pilot::AddRecruitXp(BattleFeedback& feedback) { AddRecruitXp(RollRecruitXp(), feedback); }

int Pilot::RollRecruitXp()
{
    switch (Corporation::Current().sector) {
    case 0: return 15 + random_int(10);
    case 1: return 25 + random_int(15);
    case 2: return 35 + random_int(30);
    case 3: return 50 + random_int(25);
    default: return 0;
    }
}

void Pilot::AddRecruitXp(int points, BattleFeedback& feedback)
{
    // One point at a time, so that every threshold is met exactly and nothing is lost.
    for (int i = 0; i < points; ++i)
        AddXp(1, feedback);
    leveledUp = false;
    pendingXp = 0;
}

void Pilot::OnMechLost(bool tutorial)
{
    mechLost = false;
    if (tutorial)
        return;
    if (!HasSkill("Survive_Death") || IsPassiveSkill("Passive_Medical"))
        return;
    int old = xp.GetValue();
    xp.AddValue(-25);
    if (old < 25 && level > 0) {
        --level;
        xp.SetMax(GetLevelThreshold());
        xp.value = xp.GetMax();
        xp.AddValue(old - 25);
    }
}

PowerSlotList Pilot::TakePower()
{
    PowerSlotList taken = power;
    power.Clear();
    return taken;
}

void Pilot::CommitPower() { power.Commit(); }

bool Pilot::IsSpecialPilot() const { return id == "Pilot_Ismer" || id == "Pilot_Tarrow" || id == "Pilot_Quillan"; }

std::string Pilot::GetName() const
{
    if (artificial)
        return GetText("Pilot_Artificial_Name");
    if (!renamed && IsText(name_id))
        return StripQuotes(GetText(name_id));
    if (!renamed && nameLanguage != currentLanguage)
        ShowDrawnNameIn(currentLanguage);
    return name;
}

void Pilot::ShowDrawnNameIn(int shownLanguage) const
{
    // A drawn name is the pilot's own: the same entries of the name lists, read in the language
    // shown. Drawing a new one whenever the language changed gave the pilot another name on every
    // switch. Only a name the language cannot show is drawn again.
    nameLanguage = shownLanguage;
    if (!name_pieces.empty()) {
        std::string shown = PilotNameFromPieces(*lua, sex, name_pieces, shownLanguage);
        if (!shown.empty() && CanDisplayText(shown, shownLanguage)) {
            name = shown;
            return;
        }
    } else if (!name.empty() && CanDisplayText(name, shownLanguage)) {
        return;
    }
    name = GeneratePilotName(*lua, sex, shownLanguage, &name_pieces);
}

void Pilot::Rename(const std::string& newName)
{
    if (artificial)
        return;
    name = newName;
    name_pieces.clear();
    if (name.empty())
        name = GeneratePilotName(*lua, sex, currentLanguage, &name_pieces);
    renamed = true;
}

void Pilot::ResetName(int oldLanguage, int newLanguage)
{
    if (CanDisplayText(name, newLanguage) && (oldLanguage == newLanguage || renamed))
        return;
    if (!renamed && !IsText(name_id) && !name_pieces.empty()) {
        ShowDrawnNameIn(newLanguage);
        return;
    }
    name = CallLuaMethod<std::string>(*lua, id, "GetName");
    name_pieces.clear();
    nameLanguage = newLanguage;
    if (IsText(name))
        name = StripQuotes(GetText(name));
    if (name.empty())
        name = GeneratePilotName(*lua, sex, newLanguage, &name_pieces);
}

std::string Pilot::WrapName(int mode, int font, int maxWidth) const
{
    return WrapPilotName(*lua, mode, font, maxWidth, GetName());
}

template <class V>
void Pilot::VisitFields(V& v)
{
    // The owner makes the pilot from its id before the rest is read.
    v.SaveOnly("id", id);
    v("name", name, "Bob");
    v("name_id", name_id);
    v("renamed", renamed);
    // A drawn sex is kept: made again from its id, the pilot would draw anew, and a pilot renamed
    // by the player (whose name has no entries in the name lists below) would change its sex
    // with every load. Only a drawn sex is read back; a type's own stays the type's.
    v.Custom(
        "sex",
        [&](LuaWriter& w, const std::string& key) {
            if (sexDrawn)
                w.AddInt(key, sex);
        },
        [&](const LuaTable& t, const std::string& key) {
            const int saved = t.GetInt(key, -1);
            if (sexDrawn && (saved == SEX_MALE || saved == SEX_FEMALE))
                sex = saved;
        });
    // A drawn name's entries in the name lists, after the kind of name they were drawn for (the
    // kind is drawn anew when the pilot is made from its id), so the name reads the same in
    // another language.
    v.Custom(
        "name_pieces",
        [&](LuaWriter& w, const std::string& key) {
            if (name_pieces.empty())
                return;
            std::vector<int> saved{sex};
            saved.insert(saved.end(), name_pieces.begin(), name_pieces.end());
            w.AddIntArray(key, saved);
        },
        [&](const LuaTable& t, const std::string& key) {
            std::vector<int> saved;
            savefields::Codec<std::vector<int>>::Load(t, key, saved, {});
            name_pieces.clear();
            if (saved.size() >= 2) {
                sex = std::clamp(saved[0], SEX_MALE, SEX_AI);
                name_pieces.assign(saved.begin() + 1, saved.end());
            }
        });
    // Skill indices come from a file: out-of-range values are clamped so that no read goes past
    // the table or the list.
    for (int i = 0; i < 2; ++i) {
        size_t at = static_cast<size_t>(i);
        v.Computed(
            i == 0 ? "skill1" : "skill2", skills.size() > at ? skills[at].index : i,
            [&](int saved) {
                if (skills.size() < 2)
                    skills.resize(2);
                skills[at] = PilotSkillTable()[static_cast<size_t>(std::clamp(saved, 0, PILOT_SKILL_COUNT - 1))];
            },
            i);
    }
    // Held to the level's threshold in Load.
    v.Computed("exp", xp.GetValue(), [&](int saved) { xp.value = saved; }, 0);
    v("level", level);
    v("travel", travel);
    v("final", final);
    v("starting", starting);
    v.When(powerCost > 0, "power", power.slots);
    v.Optional("last_end", last_end, -1);
    // A promotion not yet announced: the card is made when the mission-end window closes, so a run
    // saved with that window open would otherwise come back with the level and without its card.
    v.Optional("leveled_up", leveledUp, false);
}

void Pilot::Save(LuaWriter& writer) const { savefields::SaveFields(*this, writer); }

void Pilot::Load(const LuaTable& table)
{
    power = PowerSlotList();
    savefields::LoadFields(*this, table);
    int savedLevel = level;
    level = std::clamp(savedLevel, 0, 2);
    if (level != savedLevel)
        Log("Error: pilot %s has level %d; using %d\n", id.c_str(), savedLevel, level);
    int savedExp = xp.value;
    int max = GetLevelThreshold();
    xp.SetMax(max);
    const std::string where = "saved pilot " + LuaWriter::QuoteString(TruncateUtf8(id, savebounds::kLongestName));
    xp.value = savebounds::Clamp(savedExp, 0, std::max(max, 0), "exp", where);
    // A name from the file is written into every later save and laid out on every screen.
    savebounds::CutName(name, where + " (key \"name\")");
    for (int& slot : power.slots)
        if (slot < POWER_OFF || slot > POWER_UNDO)
            slot = POWER_OFF;
    // A save from before names kept their entries: the entries are found from the name itself.
    if (name_pieces.empty() && !renamed && !IsText(name_id)) {
        for (int kind : {sex, SEX_FEMALE, SEX_MALE}) {
            name_pieces = MatchPilotNamePieces(*lua, kind, name, currentLanguage);
            if (!name_pieces.empty()) {
                sex = kind;
                break;
            }
        }
    }
    nameLanguage = -1;
    ResetName(currentLanguage, currentLanguage);
}

std::shared_ptr<Pilot> MakePilot(LuaEnv& lua, const std::string& id) { return std::make_shared<Pilot>(lua, id); }
