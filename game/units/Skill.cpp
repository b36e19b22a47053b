#include "game/units/Skill.h"
#include "game/units/SkillMarks.h"

#include <algorithm>
#include <cmath>

#include "Utilities/ImageRefsByKey.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/Localization.h"
#include "game/board/BoardTypes.h"
#include "game/board/CountingSwitches.h"
#include "game/board/WeaponTarget.h"
#include "game/units/SquadPassives.h"
#include "game/board/BattleFeedback.h"
#include "game/units/WeaponScript.h"
#include "platform/os/Log.h"
#include "game/units/ActiveLua.h"

namespace {

bool Contains(const PointList& list, const Point& p) { return std::find(list.begin(), list.end(), p) != list.end(); }

bool IsRealDamage(int damage) { return damage > 0 && damage != DAMAGE_ZERO; }

}  // namespace

// ==================================================================== record and properties

Skill::Skill(ActiveLua& env, WeaponTarget* board, int team, const std::string& id)
    : lua(&env), sId(id), pBoard(board), piTarget(-1, -1), piOrigin(-1, -1), sTable(id), iTeam(team)
{
    sPassive = GetCachedString(*lua, sId, "Passive");
    iUpgrades = iAvailableUpgrades = GetCachedInt(*lua, sId, "Upgrades");
    iLimited = GetCachedInt(*lua, sId, "Limited");
    RefreshUpgrades();
    powerSlots = ZeroIntList(GetPowerCost());
    upgradeSlots[0] = ZeroIntList(GetUpgradeCost(0));
    upgradeSlots[1] = ZeroIntList(GetUpgradeCost(1));
    // Weapons are made often (every unit, and the tooltip's picture remakes its units each loop):
    // each icon is looked up by name once.
    static const ImageRefsByKey kIcons("", "");
    pIcon = kIcons.Get(GetCachedString(*lua, sId, "Icon"));
}

// Asked of the scripts on every read: content may switch a weapon's passive or its second click
// during a run (an upgrade table that answers from the run's state, say), and the squad's passives
// and the aiming must follow at once.
std::string Skill::GetPassive() const { return ReadString(*lua, sTable, "Passive"); }
std::string Skill::GetClass() const { return GetCachedString(*lua, sTable, "Class"); }
bool Skill::IsTwoClick() const { return ReadBool(*lua, sTable, "TwoClick"); }
std::string Skill::GetTwoClickError() const { return GetCachedString(*lua, sTable, "TwoClickError"); }
std::string Skill::LoadIcon() const { return GetCachedString(*lua, sTable, "Icon"); }

void Skill::SetOwnerId(int owner)
{
    iOwner = owner;
    if (owner == -1)
        bUpgradeDiscount = false;
}

// ==================================================================== upgrades, class, power

std::string Skill::GetUpgradeSuffix() const
{
    std::string suffix;
    if (upgradeSlots[0].IsPowered())
        suffix += "A";
    if (upgradeSlots[1].IsPowered())
        suffix += "B";
    return suffix;
}

void Skill::RefreshUpgrades()
{
    std::string suffix = GetUpgradeSuffix();
    sTable = suffix.empty() ? sId : sId + "_" + suffix;
    // Another table may answer differently for the same points.
    ResetAim();
    iLimited = GetCachedInt(*lua, sTable, "Limited");
}

bool Skill::IsUpgraded(int i) const
{
    if (i == -1)
        return upgradeSlots[0].IsPowered() || upgradeSlots[1].IsPowered();
    if (IsUpgradeIndex(i) && i < 2)
        return upgradeSlots[i].IsPowered();
    return false;
}

int Skill::GetUpgradeCost(int i) const
{
    // Costs come from the base table whatever is installed, and are asked anew each time.
    int cost = CallIntHook(*lua, sId, "GetUpgradeCost", i);
    if (bUpgradeDiscount)
        cost = std::max(cost - 1, 0);
    return cost;
}

PowerSlotList Skill::GetUpgradeSlots(int i) const
{
    if (i < 0 || i > 1)
        return PowerSlotList();
    return upgradeSlots[i];
}

void Skill::SetUpgradeSlots(int i, const PowerSlotList& list)
{
    if (i < 0 || i > 1)
        return;
    upgradeSlots[i] = list;
    RefreshUpgrades();
}

bool Skill::IsWrongClass() const
{
    if (IsMove())
        return false;
    std::string c = GetClass();
    if (sMechClass == "TechnoVek")
        return c != "TechnoVek";
    if (c == "Unique" || c == "Death" || c == "Enemy" || c.empty())
        return false;
    return c != sMechClass;
}

int Skill::GetPowerCost()
{
    // Read once for the life of the record: during construction, from the base table.
    if (iPowerCost == INT_MAX)
        iPowerCost = GetCachedIntHook(*lua, sTable, "GetPowerCost");
    return iPowerCost + (IsWrongClass() ? 1 : 0);
}

void Skill::SetMechClass(const std::string& cls)
{
    if (cls == sMechClass)
        return;
    sMechClass = cls;
    SetPowerSlots(ZeroIntList(GetPowerCost()));
}

void Skill::SetPowerSlots(const PowerSlotList& list)
{
    powerSlots = list;
    powerSlots.flag = IsWrongClass();
    RefreshUpgrades();
}

PowerSlotList Skill::GetAllSlots() const
{
    PowerSlotList all;
    for (const PowerSlotList* list : {&powerSlots, &upgradeSlots[0], &upgradeSlots[1]})
        all.slots.insert(all.slots.end(), list->slots.begin(), list->slots.end());
    return all;
}

void Skill::ClearPower()
{
    powerSlots.Clear();
    upgradeSlots[0].Clear();
    upgradeSlots[1].Clear();
    RefreshUpgrades();
}

void Skill::CommitPower()
{
    upgradeSlots[0].Commit();
    upgradeSlots[1].Commit();
    powerSlots.Commit();
    RefreshUpgrades();
}

// ==================================================================== names

std::string StripUpgradeSuffix(const std::string& id)
{
    auto endsWith = [&id](const char* tail) {
        size_t n = std::char_traits<char>::length(tail);
        return id.size() >= n && id.compare(id.size() - n, n, tail) == 0;
    };
    if (endsWith("_A") || endsWith("_B"))
        return id.substr(0, id.size() - 2);
    if (endsWith("_AB"))
        return id.substr(0, id.size() - 3);
    return id;
}

std::string GetWeaponText(LuaEnv& lua, const std::string& base, const std::string& field)
{
    std::string id = base + "_" + field;
    if (IsText(id))
        return GetText(id, "", "", "");
    // A weapon that has neither the text nor a getter for it (an upgrade without a description)
    // shows nothing there: a missing line is worth a line in the log, not the script-error screen.
    if (!HasWeaponGetter(lua, base, field)) {
        if (FirstMissingWeaponText(lua, id))
            Log("Weapon text not found: %s\n", id.c_str());
        return "";
    }
    return GetCachedString(lua, base, field);
}

std::string Skill::GetName() const { return GetWeaponText(*lua, StripUpgradeSuffix(sId), "Name"); }

std::vector<std::string> Skill::GetUpgradeNames(const std::string& id)
{
    std::string base = StripUpgradeSuffix(id);
    return {base + "_Upgrade1", base + "_Upgrade2"};
}

// ==================================================================== targeting

PointList Skill::GetTargetArea(const Point& origin)
{
    piOrigin = origin;
    if (!pBoard || !pBoard->IsValid(origin.x, origin.y)) {
        targetArea.clear();
        return targetArea;
    }
    PointList list;
    if (IsTwoClick() && HasFirstClick())
        list = CallPointListHook(*lua, sTable, "GetSecondTargetArea", origin, piFirstClick);
    else
        list = CallPointListHook(*lua, sTable, "GetTargetArea", origin);
    targetArea.clear();
    for (const Point& p : list)
        if (p.x >= 0 && p.y >= 0)
            targetArea.push_back(p);
    return targetArea;
}

bool Skill::CalculateEffect(const Point& origin, const Point& target)
{
    if (origin != piOrigin || target != piTarget) {
        if (origin != piOrigin)
            GetTargetArea(origin);
        piOrigin = origin;
        piTarget = target;
        // Only a preview is built here (aiming, tooltips, the planner): whatever the weapon's script
        // touches on the way counts for no achievement and no statistic.
        CountingSuspended quiet;
        GetSkillEffect();
    }
    return HasEffect();
}

SkillEffect StampSkillEffect(const SkillEffect& effect, const Point& origin, const Point& target, int team,
                             const std::string& explosion)
{
    SkillEffect stamped = effect;
    stamped.piOrigin = origin;
    stamped.piTarget = target;
    stamped.iTeam = team;
    for (DamageList* list : {&stamped.effect, &stamped.q_effect}) {
        for (SpaceDamage& step : *list) {
            if (step.sAnimation.empty())
                step.sAnimation = explosion;
            if (step.piProjectileOrigin == Point(-1, -1))
                step.piProjectileOrigin = origin;
            step.iSourceTeam = team;
        }
    }
    return stamped;
}

void Skill::GetSkillEffect()
{
    if (!Contains(targetArea, piTarget)) {
        piTarget = Point(-1, -1);
        skillEffect.Clear();
        return;
    }
    SkillEffect computed;
    if (IsTwoClick() && HasFirstClick())
        computed = CallEffectHook(*lua, sTable, "GetFinalEffect_Helper", PointList{piOrigin, piFirstClick, piTarget});
    else
        computed = CallEffectHook(*lua, sTable, "GetSkillEffect", piOrigin, piTarget);
    std::string explosion = ReadString(*lua, sTable, "Explosion");
    skillEffect = StampSkillEffect(computed, piOrigin, piTarget, iTeam, explosion);
    skillEffect.iOwner = iOwner;
    skillEffect.sSkill = sTable;
    ApplyPassiveBonuses(skillEffect.effect);
    ApplyPassiveBonuses(skillEffect.q_effect);
}

void Skill::ApplyPassiveBonuses(DamageList& list) const
{
    if (!pBoard)
        return;
    // The squad's passive makes enemies hit each other harder. The passive is asked of the
    // scripts, so the cheap tests come first: the player's own weapons never ask.
    if (!list.empty() && pBoard->IsPawnIdTeam(iOwner, TEAM_ENEMY) && IsPassiveSkill("Passive_FriendlyFire")) {
        int bonus = 1;
        if (IsPassiveSkill("Passive_FriendlyFire_AB"))
            bonus = 3;
        else if (IsPassiveSkill("Passive_FriendlyFire_A") || IsPassiveSkill("Passive_FriendlyFire_B"))
            bonus = 2;
        for (SpaceDamage& step : list)
            if (step.iDamage > 0 && step.iDamage != DAMAGE_ZERO && step.iDamage != DAMAGE_DEATH &&
                pBoard->IsPawnTeam(step.loc, TEAM_ENEMY))
                step.iDamage += bonus;
    }
    if (!IsMove() && pBoard->IsPawnIdBoosted(iOwner)) {
        for (SpaceDamage& step : list) {
            int damage = step.iDamage;
            if (damage > 0 && damage != DAMAGE_DEATH && damage != DAMAGE_ZERO)
                step.iDamage = damage + 1;
            else if (damage >= -9 && damage <= -1)
                step.iDamage = damage - 1;
            step.bBoosted = true;
        }
    }
}

bool Skill::NeedsSecondClick()
{
    return IsTwoClick() && !HasFirstClick() && !CallBoolHook(*lua, sTable, "IsTwoClickException", piOrigin, piTarget);
}

void Skill::TranslateFirstClick()
{
    piFirstClick = CallPointHook(*lua, sTable, "TranslateFirstClick", piOrigin, piTarget);
    PointList area = GetTargetArea(piOrigin);
    if (!area.empty()) {
        firstClickEffect = skillEffect;
        firstClickEffect.bAltColour = true;
        skillEffect.Clear();
    }
}

void Skill::ClearFirstClick()
{
    piFirstClick = Point(-1, -1);
    piTarget = Point(-1, -1);
    GetSkillEffect();
}

void Skill::ResetAim()
{
    piTarget = Point(-1, -1);
    skillEffect.Clear();
    piOrigin = Point(-1, -1);
    piFirstClick = Point(-1, -1);
}

PointList Skill::GetTargetZone(const Point& space)
{
    if (IsTwoClick() && HasFirstClick())
        return CallPointListHook(*lua, sTable, "GetSecondTargetZone", PointList{piOrigin, piFirstClick, space});
    return CallPointListHook(*lua, sTable, "GetTargetZone", piOrigin, space);
}

PointList GetSecondTargetArea(Skill& skill, const Point& origin)
{
    if (skill.IsTwoClick() && !skill.HasFirstClick() && Contains(skill.targetArea, skill.piTarget))
        return CallPointListHook(*skill.lua, skill.sTable, "GetSecondTargetArea", origin, skill.piTarget);
    return {};
}

void Skill::MarkTargetArea(const Point& origin, bool highlight)
{
    if (!pBoard)
        return;
    PointList area = GetTargetArea(origin);
    PointList second = GetSecondTargetArea(*this, origin);
    MarkTargetAreas(*this, area, second, highlight);
}

void MarkTargetAreas(Skill& skill, const PointList& area, const PointList& second, bool highlight)
{
    WeaponTarget* pBoard = skill.pBoard;
    if (!pBoard)
        return;
    const Point& piFirstClick = skill.piFirstClick;
    bool twoClick = skill.IsTwoClick();
    float base = GetSetting("colorblind", 0) == 1 ? 0.2f : 0.0f;
    float alphaA = base + 0.45f;
    float alphaC = base + 0.25f;
    GL_Color colour = skill.IsMove() ? GL_Color(50, 255, 50, alphaC) : GL_Color(255, 85, 0, alphaA);
    bool firstClick = twoClick && skill.HasFirstClick();
    if (firstClick) {
        pBoard->MarkSpaceColor(piFirstClick, GL_Color(255, 255, 0, alphaA));
        colour = GL_Color(104, 220, 213, alphaA);
    }
    if (!highlight && colour.r == 255 && colour.g == 85 && colour.b == 0)
        colour.a = 0.2f;
    for (const Point& p : area)
        if (!firstClick || p != piFirstClick)
            pBoard->MarkSpaceColor(p, colour);
    // Water swallows the tint, so the second area grows stronger from each water space on.
    float a = alphaA;
    for (const Point& p : second) {
        if (pBoard->IsTerrain(p, TERRAIN_WATER))
            a *= 1.75f;
        pBoard->MarkSpaceColor(p, GL_Color(104, 220, 213, a));
    }
}

void Skill::MarkQueuedEffect(const Point& origin, const Point& target)
{
    CalculateEffect(origin, target);
    if (!pBoard)
        return;
    for (const SpaceDamage& step : skillEffect.q_effect)
        if (IsRealDamage(step.iDamage))
            pBoard->MarkThreatened(step.loc.x, step.loc.y);
}

bool Skill::ThreatensSpace(int x, int y) const
{
    Point space(x, y);
    for (const SpaceDamage& step : skillEffect.q_effect) {
        if (step.loc == space && IsRealDamage(step.iDamage))
            return true;
        // A push carries whatever stands on the step's space into the asked space.
        if (step.iPush >= DIR_UP && step.iPush <= DIR_LEFT && pBoard && pBoard->IsPawnSpace(step.loc)) {
            if (step.loc + DIR_VECTORS[step.iPush] == space)
                return true;
        }
    }
    return false;
}

bool Skill::QueuedTouchesCursor() const
{
    if (!pBoard)
        return false;
    for (const SpaceDamage& step : skillEffect.q_effect)
        if (pBoard->IsCursorSpace(step.loc.x, step.loc.y) && pBoard->IsValid(step.loc.x, step.loc.y))
            return true;
    return false;
}

Point Skill::GetShotTarget() const
{
    for (const SpaceDamage& step : skillEffect.effect)
        if (step.iProjectileType == PROJECTILE_SHOT)
            return step.loc;
    return piTarget;
}

int Skill::GetScriptTargetScore(const Point& target) const
{
    return CallIntHook(*lua, sTable, "GetTargetScore", piOrigin, target);
}

// ==================================================================== firing

void Skill::OnFire()
{
    if (skillEffect.effect.empty() && skillEffect.q_effect.empty())
        return;
    std::string launch = ReadString(*lua, sTable, "LaunchSound");
    if (launch == "default" && !IsMove() && iOwner > 2)
        launch = sSoundLocation + "attack";
    skillEffect.impact_sound = ReadString(*lua, sTable, "ImpactSound");
    skillEffect.launch_sound = launch;

    // The listeners see the shot before it resolves (the units it will hit still stand) and after.
    FeedbackEvent fired(FeedbackKind::WeaponFiring, skillEffect.piTarget);
    fired.effect = &skillEffect;
    fired.target = pBoard;
    if (pBoard)
        pBoard->Report(fired);

    if (pBoard)
        pBoard->ExecuteSkillEffect(SkillEffect(skillEffect), true);

    fired.kind = FeedbackKind::WeaponFired;
    if (pBoard)
        pBoard->Report(fired);

    skillEffect.effect.clear();
}

void Skill::FireForPreview()
{
    if (skillEffect.effect.empty())
        return;
    if (iLimited != 0)
        --iUses;
    OnFire();
}

void Skill::FireQueuedForPreview()
{
    GetSkillEffect();
    if (skillEffect.q_effect.empty())
        return;
    skillEffect.effect = skillEffect.q_effect;
    if (iLimited != 0)
        --iUses;
    OnFire();
}

bool Skill::IsEffectHidden() const
{
    for (const DamageList* list : {&skillEffect.q_effect, &skillEffect.effect})
        for (const SpaceDamage& step : *list)
            if (!step.bHide)
                return false;
    return true;
}

std::shared_ptr<Skill> MakeSkill(ActiveLua& lua, WeaponTarget* board, const std::string& id, int team)
{
    return std::make_shared<Skill>(lua, board, team, id);
}
