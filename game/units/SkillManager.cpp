/*
 * Keeps a unit's weapons in a list, with one special skill beside it, and takes a shot from arming
 * through aiming to firing, or to a queued shot that goes off later. The index iArmed names the
 * active weapon, and GetSkill turns an index into an object or null. Arming a different weapon
 * clears the aim; setting a target then makes the armed weapon compute its effect, and UseWeapon
 * reads that effect to choose between waiting for a second click, queueing and firing. A queued
 * shot is held as an index and a target, so its effect is worked out again from the owner's space
 * when it fires. Slot 0 is treated as the move action by the code that replaces weapons and
 * remembers shots.
 */
#include "game/units/SkillManager.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "game/board/BattleFeedback.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/SaveFields.h"
#include "game/board/WeaponTarget.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/units/Skill.h"
#include "game/units/WeaponScript.h"
#include "platform/os/Log.h"
#include "game/units/ActiveLua.h"

namespace {

// One coordinate of -1 is enough to make the point count as unset, so (-1, 4) is no point either.
bool HasPoint(const Point& p) { return p.x != -1 && p.y != -1; }

// The queued shot's keys in a unit's table. Its aim is written only for a unit on a board; reading
// takes every key a file holds. The weapon index goes through queuedSkill, which the loader checks
// against the weapon list. S is const SkillManager when saving.
template <class S, class V>
void VisitQueuedShot(V& v, S& shot, int& queuedSkill, int missingSkill)
{
    const bool onBoard = shot.pBoard != nullptr;
    v("iOwner", shot.iOwner, savefields::keep);
    v.When(onBoard, "piTarget", shot.piTarget, Point(-1, -1));
    v.When(onBoard, "piOrigin", shot.piOrigin, Point(-1, -1));
    v.When(onBoard, "piQueuedShot", shot.piQueuedShot, Point(-1, -1));
    v.When(onBoard, "iQueuedSkill", queuedSkill, missingSkill);
    v.When(onBoard, "priorityTarget", shot.priorityTarget, Point(-1, -1));
    v.When(onBoard, "targetHistory", shot.targetHistory, Point(-1, -1));
}

}  // namespace

// The special skill exists from the start, with no board and with team 1 whatever team is passed
// in. SetBoard and SetOwnerId fill in the rest later.
SkillManager::SkillManager(ActiveLua& env, int team)
    : lua(&env), iTeam(team), specialSkill(std::make_shared<Skill>(env, nullptr, 1, "Skill_Repair"))
{
}

SkillManager::~SkillManager() = default;

// ==================================================================== virtual slots

bool SkillManager::IsAbility(const std::string&) const { return false; }

void SkillManager::Reset()
{
    // Must come before ResetUses, which reads each weapon's bConservative to work out its number
    // of uses.
    RefreshConservative();
    ResetUses();
}

void SkillManager::ShowAlert(const std::string&) {}
bool SkillManager::IsDead() const { return false; }
PointList SkillManager::GetExtraSpaces() const { return {}; }

void SkillManager::SetSelected(bool selected)
{
    // Only the change from unselected to selected clears the aim, so selecting a selected unit
    // again keeps an aim in progress.
    if (!bSelected && selected)
        ClearAim();
    bSelected = selected;
    if (!IsSelected())
        ArmWeapon(-1);
}

std::string SkillManager::GetClass() const { return ""; }
std::string SkillManager::GetSoundLocation() const { return ""; }
Point SkillManager::GetSpace() const { return Point(-1, -1); }

// ==================================================================== building the list

void SkillManager::AddSkill(const std::shared_ptr<Skill>& skill)
{
    // Null is accepted and adds no slot, which lets ReplaceWeapons pass on an empty primary or
    // secondary.
    if (!skill)
        return;
    // Added before the discount test below, which counts the new weapon too: a size of 2 means it
    // sits at index 1.
    weapons.push_back(skill);
    skill->sSoundLocation = GetSoundLocation();
    skill->SetMechClass(GetClass());
    // The pilot's upgrade discount applies to the first weapon after the move action only.
    skill->bUpgradeDiscount = IsAbility("Mod") && weapons.size() == 2;
    skill->bConservative = IsAbility("Conservative");
    skill->SetOwnerId(iOwner);
}

// The object may live on with another holder after it leaves this list, so the owner and the
// discount it had here are taken off it.
void SkillManager::DetachWeapon(const std::shared_ptr<Skill>& skill)
{
    if (!skill)
        return;
    skill->SetOwnerId(-1);
    skill->bUpgradeDiscount = false;
}

void SkillManager::RemoveWeapon(const std::shared_ptr<Skill>& skill)
{
    if (weapons.size() < 2)
        return;
    // Starts at index 1, so the first slot is never removed here. The match is on the object, not
    // the id: another weapon with the same id stays.
    for (auto it = weapons.begin() + 1; it != weapons.end();) {
        if (*it && *it == skill) {
            DetachWeapon(*it);
            // The iterator is not advanced in this branch because erase already returns the next
            // element.
            it = weapons.erase(it);
        } else {
            ++it;
        }
    }
}

void SkillManager::RemoveWeaponById(const std::string& id)
{
    // Unlike RemoveWeapon, this covers slot 0 as well, compares ids without the upgrade suffix and
    // stops at the first match. The return also avoids using the iterator that erase has
    // invalidated.
    for (auto it = weapons.begin(); it != weapons.end(); ++it) {
        if (*it && (*it)->GetId() == id) {
            DetachWeapon(*it);
            weapons.erase(it);
            return;
        }
    }
}

void SkillManager::RemoveAllSkills()
{
    for (auto& weapon : weapons)
        DetachWeapon(weapon);
    weapons.clear();
    // The armed index would otherwise point into a list that is now empty.
    iArmed = -1;
}

void SkillManager::ReplaceWeapons(const std::shared_ptr<Skill>& primary, const std::shared_ptr<Skill>& secondary)
{
    // The weapons after slot 0 are detached while the list still holds them, then dropped
    // together.
    for (size_t i = 1; i < weapons.size(); ++i)
        DetachWeapon(weapons[i]);
    // The size test guards begin() + 1, which is not a valid iterator for an empty list.
    if (weapons.size() > 1)
        weapons.erase(weapons.begin() + 1, weapons.end());
    // The order decides the indices: after a move action in slot 0, the primary lands at index 1
    // and is the one that can get the discount. If the primary is null, the secondary takes that
    // place.
    AddSkill(primary);
    AddSkill(secondary);
}

void SkillManager::SetSpecialSkill(const std::string& id)
{
    // The present object is kept when its table already matches, along with its uses and power.
    // The table name includes the upgrade suffix, so asking for the bare id of an upgraded skill
    // makes a new one.
    if (!specialSkill || specialSkill->GetTableName() != id)
        specialSkill = std::make_shared<Skill>(*lua, nullptr, 1, id);
    if (pBoard)
        specialSkill->SetBoard(pBoard);
    specialSkill->SetOwnerId(iOwner);
}

void SkillManager::SetBoard(WeaponTarget* board)
{
    // An armed index does not carry over to another board. Setting the same board again leaves the
    // weapon armed.
    if (board != pBoard)
        iArmed = -1;
    pBoard = board;
    for (auto& weapon : weapons)
        if (weapon)
            weapon->SetBoard(board);
    if (specialSkill)
        specialSkill->SetBoard(board);
}

void SkillManager::SetOwnerId(int id)
{
    iOwner = id;
    for (auto& weapon : weapons)
        if (weapon)
            weapon->SetOwnerId(id);
    if (specialSkill)
        specialSkill->SetOwnerId(id);
}

// ==================================================================== queries

std::shared_ptr<Skill> SkillManager::GetSkill(int i) const
{
    // Tested before the range check because the special skill is not in the list. An index of -1
    // gives null, so callers can pass iArmed or iQueuedSkill without testing it first.
    if (i == SPECIAL_WEAPON)
        return specialSkill;
    if (i < 0 || i >= GetWeaponCount())
        return nullptr;
    return weapons[static_cast<size_t>(i)];
}

std::vector<std::shared_ptr<Skill>> SkillManager::GetWeapons(bool poweredOnly) const
{
    std::vector<std::shared_ptr<Skill>> list;
    for (const auto& weapon : weapons) {
        if (!weapon)
            continue;
        // A weapon that costs no power counts as powered even with unpowered slots; one that costs
        // 1 and has no power is left out.
        if (poweredOnly && !weapon->GetPowerSlots().IsPowered() && weapon->GetPowerCost() != 0)
            continue;
        list.push_back(weapon);
    }
    return list;
}

std::vector<std::string> SkillManager::GetWeaponIds() const
{
    std::vector<std::string> ids;
    for (const auto& weapon : weapons)
        if (weapon && !weapon->IsMove())
            ids.push_back(weapon->GetId());
    return ids;
}

bool SkillManager::IsMoveArmed() const
{
    std::shared_ptr<Skill> armed = GetSkill(iArmed);
    return armed && armed->IsMove();
}

bool SkillManager::HasArmedEffect() const
{
    std::shared_ptr<Skill> armed = GetSkill(iArmed);
    return armed && armed->HasEffect();
}

Point SkillManager::GetTarget() const
{
    if (!HasArmedEffect())
        return Point(-1, -1);
    return GetSkill(iArmed)->GetShotTarget();
}

Point SkillManager::GetFirstClick() const
{
    std::shared_ptr<Skill> armed = GetSkill(iArmed);
    if (armed && armed->IsTwoClick() && armed->HasFirstClick())
        return armed->GetFirstClick();
    // The value for no first click here is (1000, 1000), not the (-1, -1) used for other unset
    // points.
    return Point(1000, 1000);
}

bool SkillManager::IsAimComplete() const
{
    std::shared_ptr<Skill> armed = GetSkill(iArmed);
    if (!armed)
        return false;
    // A one-click weapon is complete as soon as it is armed; a two-click weapon needs its first
    // click stored.
    return !(armed->IsTwoClick() && !armed->HasFirstClick());
}

std::vector<Point> SkillManager::GetTargetArea(int i, const Point& from) const
{
    std::shared_ptr<Skill> weapon = GetSkill(i);
    if (!weapon)
        return {};
    return weapon->GetTargetArea(from);
}

bool SkillManager::HasArmedTargets() const
{
    std::shared_ptr<Skill> armed = GetSkill(iArmed);
    return armed && !armed->GetTargetArea(piOrigin).empty();
}

bool SkillManager::IsPassiveWeapon(int i) const
{
    std::shared_ptr<Skill> weapon = GetSkill(i);
    return weapon && weapon->IsPassive();
}

bool SkillManager::HasPoweredPassive(const std::string& name) const
{
    for (const auto& weapon : weapons) {
        if (!weapon)
            continue;
        if (!weapon->GetPowerSlots().IsPowered() && weapon->GetPowerCost() != 0)
            continue;
        std::string passive = weapon->GetPassive();
        // Matches by prefix: asking for "Passive_Ammo" also finds a passive whose name continues
        // after those letters. The empty test keeps weapons without a passive from matching an
        // empty name.
        if (passive.compare(0, name.size(), name) == 0 && !passive.empty())
            return true;
    }
    return false;
}

bool SkillManager::HasCustomSpecial() const { return specialSkill && specialSkill->GetTableName() != "Skill_Repair"; }

int SkillManager::GetShotsRemaining() const
{
    int shots = 0;
    for (const auto& weapon : weapons) {
        if (!weapon || weapon->IsMove())
            continue;
        // A weapon without a limit counts as one shot, so a limited weapon with 2 uses left and an
        // unlimited one give 3.
        shots += weapon->IsLimited() ? weapon->GetUses() : 1;
    }
    return shots;
}

bool SkillManager::HasUsableWeapon() const
{
    for (const auto& weapon : weapons)
        if (weapon && !weapon->IsMove() && (!weapon->IsLimited() || weapon->GetUses() > 0))
            return true;
    return false;
}

// ==================================================================== arming and aiming

bool SkillManager::ArmWeapon(int i)
{
    // Arming the armed weapon again does nothing, not even clear the aim. UseWeapon depends on
    // this, since it arms on every call and must not lose a stored first click.
    if (i == iArmed)
        return true;
    if (i == -1) {
        iArmed = -1;
        bDeployBombArmed = false;
        return true;
    }
    if (!IsValidWeapon(i))
        return false;
    iArmed = i;
    ClearAim();
    std::shared_ptr<Skill> armed = GetSkill(i);
    // Remembered for RefreshAfterLanding, which checks this weapon's targets again.
    bDeployBombArmed = armed && armed->GetId() == "Ranged_DeployBomb";
    return true;
}

bool SkillManager::ArmSkill(const std::shared_ptr<Skill>& skill)
{
    for (size_t i = 0; i < weapons.size(); ++i)
        if (weapons[i] && weapons[i] == skill)
            return ArmWeapon(static_cast<int>(i));
    if (skill && skill == specialSkill)
        return ArmWeapon(SPECIAL_WEAPON);
    return false;
}

void SkillManager::ClearAim()
{
    piTarget = Point();
    piOrigin = GetSpace();
    // All weapons are reset, not just the armed one, so that no earlier aim is waiting in the
    // weapon armed next.
    for (auto& weapon : weapons)
        if (weapon)
            weapon->ResetAim();
    if (specialSkill)
        specialSkill->ResetAim();
}

void SkillManager::SetTarget(const Point& target) { SetTargetFrom(GetSpace(), target); }

void SkillManager::SetTargetFrom(const Point& origin, const Point& target)
{
    if (!pBoard)
        return;
    // Calls with an unchanged aim stop here and keep the effect already computed. Code that needs
    // a fresh effect for the same points has to go through RecomputeQueued or clear the aim.
    if (origin == piOrigin && target == piTarget)
        return;
    piOrigin = origin;
    piTarget = target;
    if (std::shared_ptr<Skill> armed = GetSkill(iArmed))
        armed->CalculateEffect(origin, target);
}

bool SkillManager::CancelFirstClick()
{
    std::shared_ptr<Skill> armed = GetSkill(iArmed);
    if (!armed || !armed->HasFirstClick())
        return false;
    armed->ClearFirstClick();
    return true;
}

void SkillManager::MarkArmedWeapon()
{
    std::shared_ptr<Skill> armed = GetSkill(iArmed);
    if (!armed)
        return;
    armed->MarkTargetArea(GetSpace(), true);
    armed->MarkEffect(false, false);
}

void SkillManager::MarkWeaponArea(int i, const Point& from)
{
    if (i == -1)
        i = iArmed;
    if (std::shared_ptr<Skill> weapon = GetSkill(i))
        weapon->MarkTargetArea(from, i == iArmed);
}

// ==================================================================== firing and uses

int SkillManager::UseWeapon(int i, const Point& target)
{
    if (i == -1)
        i = iArmed;
    // A target of (-1, -1) means the current aim. It is copied before ArmWeapon, which overwrites
    // piTarget when the index changes.
    Point aim = target == Point(-1, -1) ? piTarget : target;
    if (i == -1)
        return USE_NOTHING;
    ArmWeapon(i);
    SetTarget(aim);
    std::shared_ptr<Skill> weapon = GetSkill(i);
    if (!weapon || !weapon->HasEffect())
        return USE_NOTHING;

    // The first click of a two-click weapon ends here without firing. The target area is asked for
    // again after TranslateFirstClick; if it is empty there is nothing to click second, and the
    // script's error text, if any, is shown at the aimed space.
    if (weapon->NeedsSecondClick()) {
        weapon->TranslateFirstClick();
        if (HasArmedTargets())
            return USE_FIRST_CLICK;
        std::string error = weapon->GetTwoClickError();
        if (!error.empty() && pBoard)
            pBoard->AddAlert(aim, error);
        return USE_TWO_CLICK_ERROR;
    }

    // An effect can have a queued part and an immediate part: the queued part is stored here and
    // the immediate one still fires below. The special skill is never queued.
    if (i != SPECIAL_WEAPON && !weapon->GetEffect().q_effect.empty()) {
        SetQueuedShot(i, piTarget);
        if (pBoard)
            pBoard->Report(FeedbackEvent(FeedbackKind::ShotPlanned, piTarget, GetPlannedShotCounter()));
        // The event above reports the count before this step. The counter stops at 10, so 9
        // becomes 10 and 10 stays 10.
        SetPlannedShotCounter(std::min(GetPlannedShotCounter() + 1, 10));
    }
    // A unit with other weapons does not remember its moves.
    if (i != 0 || weapons.size() == 1) {
        targetHistory = piTarget;
        originHistory = piOrigin;
    }
    // A shot that is only queued spends no use yet; FireQueuedShot takes it when the shot goes
    // off.
    if (!weapon->GetEffect().effect.empty()) {
        if (weapon->IsLimited())
            weapon->SetUses(weapon->GetUses() - 1);
        weapon->OnFire();
    }
    // Also the result for a shot that was queued and has not gone off yet.
    return USE_FIRED;
}

void SkillManager::ResetUses()
{
    // Asked once for the whole list rather than once per weapon.
    int extra = -1;
    auto reset = [&extra](const std::shared_ptr<Skill>& weapon) {
        if (!weapon || !weapon->IsLimited())
            return;
        // -1 means not asked yet, so the passive is looked up at the first limited weapon and not
        // at all if there is none.
        if (extra < 0)
            extra = IsPassiveSkill("Passive_Ammo") ? 1 : 0;
        // A weapon limited to 1 use gets 3 when the ammo passive and bConservative both apply: 1 +
        // 1 + 1.
        weapon->SetUses(weapon->GetLimited() + extra + (weapon->bConservative ? 1 : 0));
    };
    for (const auto& weapon : weapons)
        reset(weapon);
    reset(specialSkill);
}

void SkillManager::RefreshConservative()
{
    bool conservative = IsAbility("Conservative");
    for (auto& weapon : weapons)
        if (weapon)
            weapon->bConservative = conservative;
}

void SkillManager::RefreshAfterLanding()
{
    RefreshConservative();
    if (!bDeployBombArmed)
        return;
    std::shared_ptr<Skill> armed = GetSkill(iArmed);
    if (!armed)
        return;
    // Cleared before the check, so the alert can come at most once per arming.
    bDeployBombArmed = false;
    PointList area = armed->GetTargetArea(piOrigin);
    // The order of the tests matters: area.back() is undefined on an empty list, so the empty test
    // has to come before the script hook is called.
    if (armed->IsTwoClick() && !armed->HasFirstClick() && !area.empty() &&
        CallBoolHook(*lua, "Ranged_DeployBomb_A", "IsTwoClickException", piOrigin, area.back()) && pBoard)
        pBoard->AddAlert(piOrigin, "Ranged_DeployBomb_A_Error");
}

// ==================================================================== queued shot

void SkillManager::SetQueuedShot(int i, const Point& target)
{
    // A unit holds one queued shot, so a new one replaces the last.
    piQueuedShot = target;
    iQueuedSkill = i;
    if (std::shared_ptr<Skill> weapon = GetSkill(i))
        weapon->MarkQueuedEffect(GetSpace(), target);
}

bool SkillManager::HasQueuedShot() const
{
    // The target has to be on the board as well, so moving piQueuedShot off the board is enough to
    // cancel the shot. ShiftQueuedShot and MirrorQueuedShot detect a lost shot this way.
    return pBoard && pBoard->IsValid(piQueuedShot.x, piQueuedShot.y) && iQueuedSkill != -1;
}

void SkillManager::ClearQueued()
{
    iQueuedSkill = -1;
    piQueuedShot = Point(-1, -1);
}

void SkillManager::RecomputeQueued(int i, const Point& target)
{
    std::shared_ptr<Skill> weapon = GetSkill(i);
    if (!weapon)
        return;
    weapon->CalculateEffect(GetSpace(), target);
    // CalculateEffect may keep its result when origin and target are unchanged. This asks the
    // script again, since the board can have changed since the shot was planned.
    weapon->GetSkillEffect();
}

void SkillManager::FireQueuedShot()
{
    if (!HasQueuedShot())
        return;
    // Index and target are copied because ClearQueued resets both. Clearing first means the shot
    // is gone even if the weapon no longer exists or its queued effect comes out empty.
    int i = iQueuedSkill;
    Point target = piQueuedShot;
    ClearQueued();
    std::shared_ptr<Skill> weapon = GetSkill(i);
    if (!weapon)
        return;
    RecomputeQueued(i, target);
    SkillEffect& effect = weapon->GetEffect();
    if (effect.q_effect.empty())
        return;
    // The queued steps replace any immediate steps from the recompute, so OnFire runs with the
    // queued part as its effect.
    effect.effect = effect.q_effect;
    if (weapon->IsLimited())
        weapon->SetUses(weapon->GetUses() - 1);
    weapon->OnFire();
}

void SkillManager::MarkQueuedShot(bool live)
{
    if (IsDead() || !pBoard)
        return;
    std::shared_ptr<Skill> weapon = GetSkill(iQueuedSkill);
    if (!weapon)
        return;
    Point space = GetSpace();
    weapon->CalculateEffect(space, piQueuedShot);

    bool busyAiming = GameEventFired(EVENT_WEAPON_ARMED) || GameEventFired(EVENT_ENEMY_PHASE);
    bool hovered = pBoard->IsCursorSpace(space.x, space.y);
    // The extra spaces are offsets from the owner's space: at (3, 4), an offset of (1, 0) tests
    // (4, 4).
    for (const Point& offset : GetExtraSpaces())
        if (pBoard->IsCursorSpace(space.x + offset.x, space.y + offset.y))
            hovered = true;
    // The queued style is dropped for a live shot, or while the cursor is on the owner with no
    // weapon armed and no enemy phase running. A busy board brings it back in either case.
    bool queuedStyle = !live && !(!busyAiming && hovered);
    if (pBoard->IsBusy())
        queuedStyle = true;
    weapon->MarkEffect(true, queuedStyle);
}

bool SkillManager::IsQueuedShotHovered() const
{
    if (!HasQueuedShot())
        return false;
    for (const auto& weapon : weapons)
        if (weapon && weapon->QueuedTouchesCursor())
            return true;
    return specialSkill && specialSkill->QueuedTouchesCursor();
}

bool SkillManager::IsQueuedTarget(const Point& space)
{
    if (!HasQueuedShot())
        return false;
    // This changes state: the current aim becomes the queued target, and the armed weapon may
    // recompute its effect for it.
    SetTarget(piQueuedShot);
    std::shared_ptr<Skill> weapon = GetSkill(iQueuedSkill);
    return weapon && weapon->ThreatensSpace(space.x, space.y);
}

void SkillManager::ShiftQueuedShot(int dx, int dy)
{
    if (!HasQueuedShot())
        return;
    // The shot keeps its direction and distance from its owner.
    piQueuedShot += Point(dx, dy);
    piOrigin += Point(dx, dy);
    // The effect is computed from GetSpace(), so the owner must already stand on its new space
    // when this method is called. With an owner moved from (2, 3) to (3, 3), a target of (2, 5)
    // becomes (3, 5).
    RecomputeQueued(iQueuedSkill, piQueuedShot);
    if (!HasQueuedShot())
        ShowAlert("Alert_Cleared");
}

void SkillManager::MirrorQueuedShot()
{
    if (!HasQueuedShot())
        return;
    // Reflects the target through the stored origin: from (3, 3), a target of (3, 5) becomes (3,
    // 1).
    piQueuedShot = Point(2 * piOrigin.x - piQueuedShot.x, 2 * piOrigin.y - piQueuedShot.y);
    if (!HasQueuedShot())
        ShowAlert("Alert_Cleared");
}

int SkillManager::GetTargetScore(int i, const Point& target)
{
    int bonus = 0;
    if (target == targetHistory)
        bonus = -5;
    // Tested second so that it wins: a target that is both the last one and the priority gets 10,
    // not 5.
    if (target == priorityTarget)
        bonus = 10;
    std::shared_ptr<Skill> weapon = GetSkill(i);
    if (!weapon)
        return bonus;
    int score = weapon->GetScriptTargetScore(target);
    // A penalty never takes a positive score to 0 or below.
    if (score > 0 && bonus < 0 && score <= -bonus)
        return 1;
    return score + bonus;
}

void SkillManager::RepeatLastShot(const std::string& id)
{
    int index = -1;
    for (size_t i = 0; i < weapons.size(); ++i) {
        if (weapons[i] && weapons[i]->GetTableName() == id) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index == -1)
        return;
    // A displaced owner fires with the same offset from itself as its last shot had.
    Point space = GetSpace();
    // If the last shot went from (2, 2) to (2, 4) and the owner now stands at (3, 2), the target
    // becomes (3, 4).
    if (HasPoint(originHistory) && originHistory != space)
        targetHistory += space - originHistory;
    UseWeapon(index, targetHistory);
    // Sets off at once what UseWeapon has queued, and does nothing when no shot is queued.
    FireQueuedShot();
}

void SkillManager::SaveQueuedShot(LuaWriter& writer) const
{
    savefields::FieldSaver saver(writer);
    // The visitor takes the index by non-const reference because loading writes to it, so this
    // const method hands it a copy.
    int queued = iQueuedSkill;
    VisitQueuedShot(saver, *this, queued, -1);
}

void SkillManager::LoadQueuedShot(const LuaTable& table)
{
    // The index comes from a save file: one outside the weapon list would be taken as a weapon
    // later, so it is checked here and the shot dropped. A missing key keeps the current index.
    constexpr int kMissing = std::numeric_limits<int>::min();
    // A value apart from -1 is needed here, since a saved -1 is valid and means no queued shot.
    int saved = kMissing;
    savefields::FieldLoader loader(table);
    VisitQueuedShot(loader, *this, saved, kMissing);
    if (saved == kMissing)
        return;
    // The weapon list must be filled before loading, or a good index would be rejected here.
    if (saved != -1 && !IsValidWeapon(saved)) {
        Log("Error: unit %d: saved queued weapon %d is not one of its %d weapons; no queued shot\n", iOwner,
                    saved, GetWeaponCount());
        // Clears the target too, which the visitor may already have loaded into piQueuedShot.
        ClearQueued();
        return;
    }
    iQueuedSkill = saved;
}
