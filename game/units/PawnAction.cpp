// A unit's selection, its use of a weapon and what that use changes in its turn: moved, active,
// boosted, and the bonus actions some pilots earn after an attack.
#include <algorithm>

#include "engine/script/LuaCall.h"
#include "game/board/Board.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Skill.h"
#include "game/units/WeaponScript.h"

// Keeps a unit's turn flags in step as it is selected, moves and attacks. Selecting hands the unit
// to the scripts, and deselecting disarms its weapon. A shot goes through UseWeapon, and a
// successful one decides whether the unit stays active. bMoved, bActive, iBonusShift and
// bBonusShot carry that decision to the queries about moving and attacking, so they have to change
// together.
void Pawn::SetSelected(bool selected)
{
    bool wasSelected = SkillManager::IsSelected();
    if (!wasSelected && selected)
        ClearAim();
    bSelected = selected;
    if (!bSelected)
        ArmWeapon(-1);
    if (!bSelected)
        return;
    // The scripts' current-unit global follows the selection.
    if (lua->GetState())
        lua->CallFunction<void>("SetPawn", this);
    if (!IsActive())
        return;
    if (!wasSelected && iTeamId == TEAM_PLAYER && !bNeutral && IsGrappled())
        Report(TutorialReport("Tutorial_Webbed", location));
    if (!selectedThisTurn) {
        if (iTurnCount == 1 && IsAbility("Youth_Move"))
            ShowBuff(true, "youthful", COLOR_NONE);
        selectedThisTurn = true;
    }
}

void Pawn::ShowAlert(const std::string& textId) { look.alert.Show(false, textId, Point(5, 0)); }

void Pawn::ShowPilotName()
{
    look.alert.Show(false, GetPilotName(2), Point(5, 0));
    look.alert.duration = 1.0f;
}

int Pawn::FireWeapon(const Point& target, int weapon)
{
    // A frozen unit can only repair. The weapon asked for is the one that counts: a request for
    // the repair action is allowed even while another weapon is still armed.
    if (state.bFrozen) {
        int requested = weapon == -1 ? iArmed : weapon;
        if (requested != SPECIAL_WEAPON)
            return USE_NOTHING;
    }
    if (weapon != -1)
        ArmWeapon(weapon);
    // Slot 0 is the move action. The index is taken before UseWeapon runs, so the test below rests
    // on what was armed when the use began.
    int armedBefore = iArmed;
    int result = UseWeapon(-1, target);
    if (result != USE_FIRED)
        return result;
    bool endsTurn = true;
    // A first move, or one paid for by a bonus, is not an attack. With bMoved false and no bonus a
    // player's unit stays active; with iBonusShift at 1 the bonus drops to 0 and the unit is done.
    if (armedBefore == 0 && !(bMoved && iBonusShift <= 0)) {
        endsTurn = false;
        bMoved = true;
        if (iBonusShift > 0) {
            iBonusShift = 0;
            bActive = false;
        }
        if (!CanAttack() && iTeamId != TEAM_PLAYER)
            bActive = false;
    }
    if (endsTurn) {
        if (IsBoosted())
            Report(FeedbackKind::BoostConsumed);
        state.bBoosted = false;
        bActive = false;
        bBonusShot = false;
        if (IsAbility("Shifty")) {
            iBonusShift = 1;
            ShowBuff(true, "shifty", COLOR_NONE);
            bActive = true;
            look.flashColor = COLOR_GREEN;
        } else if (IsAbility("Double_Shot") && !bMoved) {
            // The grant sets bMoved, so the second attack fails the !bMoved test above and earns
            // no third.
            GrantDoubleShot();
        } else if (IsAbility("Post_Move")) {
            GrantBonusMove(GetBaseMove());
        }
    }
    iArmed = -1;
    return USE_FIRED;
}

void Pawn::GrantBonusMove(int n)
{
    iBonusShift = n;
    ShowBuff(true, n == 1 ? "shifty" : "postmove", COLOR_NONE);
    bActive = true;
}

void Pawn::GrantDoubleShot()
{
    bMoved = true;
    bActive = true;
    bBonusShot = true;
    ShowBuff(true, "doubleshot", COLOR_NONE);
}

int Pawn::GetMoveSpeed() const
{
    if (IsDead() || bGrappled || !bPowered)
        return 0;
    if (iBonusShift > 0)
        return iBonusShift;
    return GetBaseMove();
}

void Pawn::SetActive(bool active)
{
    // An unpowered unit keeps its flag whichever way the caller asks.
    if (active == bActive || !bPowered)
        return;
    // A non-mech that can do nothing but move, and has no speed, stays inactive.
    if (!mech && GetWeaponCount() == 1 && weapons[0] && weapons[0]->IsMove() && GetMoveSpeed() == 0)
        bActive = false;
    else
        bActive = active;
}

bool Pawn::IsActive() const { return bActive && !IsDead() && !GetWeapons(true).empty() && bPowered; }

int Pawn::GetSelectedWeapon()
{
    // -1 is left alone. An index past the end, such as 2 with two weapons, is reset to 0 in the
    // field itself.
    if (iCurrentWeapon != -1 && iCurrentWeapon >= GetWeaponCount())
        iCurrentWeapon = 0;
    return iCurrentWeapon;
}

void Pawn::ReadWeaponType() { iCurrentWeapon = ReadInt(*lua, type, "Weapon"); }

std::shared_ptr<Skill> Pawn::GetPrimaryWeapon() const
{
    if (primaryOverride)
        return primaryOverride;
    for (const std::shared_ptr<Skill>& weapon : GetWeapons(false))
        if (weapon && weapon->GetId() != "Move" && weapon->GetId() != "Move_Power")
            return weapon;
    return nullptr;
}

bool Pawn::CanMove() const
{
    return !state.bFrozen && IsActive() && !IsGrappled() && !(bMoved && iBonusShift <= 0) &&
           iMoveSpeed > 0;
}

bool Pawn::CanAttack() const
{
    // A pending bonus move blocks attacks, so a unit made active again by GrantBonusMove can't
    // spend that on another shot.
    return IsActive() && !IsSmoked() && !IsInWater() && iBonusShift <= 0 && (HasUsableWeapon() || mech);
}

bool Pawn::IsUnderCursor() const
{
    if (!board)
        return false;
    const Point& cursor = board->cursorSpace;
    if (cursor == location)
        return true;
    // Extra spaces are offsets: with the unit at (2,3), an entry (1,0) covers (3,3).
    for (const Point& extra : extraSpaces)
        if (cursor == location + extra)
            return true;
    return false;
}
