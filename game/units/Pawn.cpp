#include "game/units/Pawn.h"

#include <algorithm>

#include "engine/core/Language.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "engine/ui/ParticleEmitter.h"
#include "game/units/Corporation.h"
#include "game/board/GameEvents.h"
#include "game/board/Board.h"
#include "game/board/SpaceDamage.h"
#include "game/units/SquadPassives.h"
#include "game/units/ActiveLua.h"
#include "game/units/PawnKeptSave.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/units/WeaponScript.h"

namespace {
// Ids 0, 1 and 2 belong to the squad's mechs; every other unit counts on from here.
constexpr int kFirstIdCounter = 4;
int g_idCounter = kFirstIdCounter;

// The order is the index into anims and must agree with the kVariant constants: "_broken" is 1,
// "e" is 3, "d" is 6 and "_ns" is 8.
const char* const kVariantSuffixes[] = {"", "_broken", "w_broken", "e", "w", "a", "d", "off", "_ns"};
}  // namespace

int Pawn::GetIdCounter() { return g_idCounter; }
void Pawn::ResetIdCounter() { g_idCounter = kFirstIdCounter; }

Pawn::Pawn(ActiveLua& env, int team, const std::string& typeName)
    : SkillManager(env, team), type(typeName), iTeamId(team)
{
    amplitude = 3;
    // Held still until PlayTimeTravel restarts it.
    animTimeTravel.tracker.Stop();
    movePower = ZeroIntList(1);
    healthPower = ZeroIntList(1);
    // The stand-in of a unit without a pilot is the artificial pilot type: a mech flown without
    // its pilot shows that type's face and voice, not a soldier's.
    fallbackPilot = std::make_shared<Pilot>(env, "Pilot_Artificial");
    fallbackPilot->artificial = true;
    LoadType(typeName);

    death_seed = EngineRand();
    // The counter is raised first, so from its start value of 4 the first unit made gets id 5.
    id = ++g_idCounter;
    SetOwnerId(id);
    // A pilot set inside LoadType was given the id from before this unit had its own, so it is
    // told again.
    if (pilot)
        pilot->unitId = id;

    portrait = CallLuaMethod<std::string>(*lua, type, "GetPortrait");
    if (portrait.empty() && team == TEAM_ENEMY)
        portrait = "enemy/" + type;
    if (!portrait.empty())
        fallbackPilot->SetPortrait(portrait, true);
}

Pawn::~Pawn()
{
    ForgetKeptSaveFields(*this);
    // References to this unit read null from here on, but can still answer its id (see
    // PawnRef::GetId).
    lifeline.End(id);
    // The pilot is shared and may already belong to another unit; its link is cleared only while
    // it still names this one.
    if (pilot && pilot->unitId == id)
        pilot->unitId = -1;
}

void Pawn::LoadType(const std::string& typeName)
{
    RemoveAllSkills();
    type = typeName;
    // Read before SetImage, which uses it to decide how long the death animation holds.
    bCorpse = CallLuaGetter<bool>(*lua, type, "Corpse");
    bFlying = CallLuaGetter<bool>(*lua, type, "Flying");
    bTeleporter = CallLuaGetter<bool>(*lua, type, "Teleporter");
    iLeader = CallLuaGetter<int>(*lua, type, "Leader");
    bJumper = CallLuaGetter<bool>(*lua, type, "Jumper");
    offset = CallLuaGetter<int>(*lua, type, "ImageOffset");
    SetImage(offset, CallLuaGetter<std::string>(*lua, type, "Image"));
    iBaseHealth = CallLuaGetter<int>(*lua, type, "Health");
    bMinor = CallLuaGetter<bool>(*lua, type, "Minor");
    iMoveSpeed = CallLuaGetter<int>(*lua, type, "MoveSpeed");
    state.health = ValueBar(iBaseHealth, iBaseHealth);
    bPushable = CallLuaGetter<bool>(*lua, type, "Pushable");
    bCanFlip = !CallLuaGetter<bool>(*lua, type, "IgnoreFlip");
    bSpaceColor = CallLuaGetter<bool>(*lua, type, "SpaceColor");
    bNeutral = CallLuaGetter<bool>(*lua, type, "Neutral");
    bMassive = CallLuaGetter<bool>(*lua, type, "Massive");
    sClass = CallLuaGetter<std::string>(*lua, type, "Class");
    iFaction = CallLuaGetter<int>(*lua, type, "DefaultFaction");
    extraSpaces = type.empty() ? PointList() : CallLuaMethod<PointList>(*lua, type, "GetExtraSpaces");
    sSoundLocation = CallLuaGetter<std::string>(*lua, type, "SoundLocation");
    // Sound names are appended to this, so it must end in a separator: "a/b" becomes "a/b/", while
    // "a/b_" is already a usable prefix and stays.
    if (!sSoundLocation.empty() && sSoundLocation.back() != '/' && sSoundLocation.back() != '_')
        sSoundLocation += "/";
    iImpactMaterial = CallLuaGetter<int>(*lua, type, "ImpactMaterial");
    // Comes after the base health is read, because SetPilot recalculates the maximum from it.
    if (CallLuaGetter<bool>(*lua, type, "Corporate")) {
        std::string corporateName = Corporation().name;
        if (!corporateName.empty())
            SetPilot(std::make_shared<Pilot>(*lua, corporateName));
    }
    std::string tooltip = CallLuaGetter<std::string>(*lua, type, "Tooltip");
    if (!tooltip.empty())
        primaryOverride = std::make_shared<Skill>(*lua, nullptr, iTeamId, tooltip);
}

void Pawn::SetImage(int paletteRow, const std::string& image)
{
    anims.clear();
    anims.reserve(std::size(kVariantSuffixes));
    for (const char* suffix : kVariantSuffixes) {
        Animation variant(image.empty() ? std::string() : image + suffix);
        // A row the sheet doesn't have is skipped and the variant keeps the row it had.
        if (!variant.empty && paletteRow >= 0 && paletteRow < variant.definition.rowCount)
            variant.SetRow(paletteRow);
        anims.push_back(std::move(variant));
    }
    anims[kVariantEmerge].tracker.Stop();
    Animation& death = anims[kVariantDeath];
    if (!death.empty) {
        // bCorpse must already be set for the current type; only types that leave no corpse get
        // the half-second hold.
        if (!bCorpse)
            death.holdTime = 0.5f;
        death.Restart();
    }
    // Types without a no-shadow sprite use the plain image, so this index can be drawn like the
    // others.
    if (anims[kVariantNoShadow].empty)
        anims[kVariantNoShadow] = anims[0];
}

void Pawn::SetImageOffset(int paletteRow)
{
    offset = paletteRow;
    for (Animation& variant : anims)
        if (!variant.empty && paletteRow >= 0 && paletteRow < variant.definition.rowCount)
            variant.SetRow(paletteRow);
}

// Rebuilds every variant with row 0 but leaves offset unchanged, so GetImageOffset still gives the
// earlier row.
void Pawn::SetCustomAnim(const std::string& image)
{
    sCustomAnim = image;
    if (image == "missile_flying")
        Report(GameEventReport(EVENT_SATELLITE_LAUNCH, GAME_EVENT_NO_VALUE));
    SetImage(0, image);
}

// The pointer is into anims and goes stale at the next SetImage, which refills the list.
Animation* Pawn::GetAnim(int i)
{
    if (i < 0 || i >= static_cast<int>(anims.size()))
        return nullptr;
    if (i == kVariantBroken && anims[kVariantBroken].empty) {
        Animation& death = anims[kVariantDeath];
        int frames = death.definition.frameCount;
        // Shows the death image at frame 6, or at its last frame if it is shorter: 10 frames give
        // 6, 4 give 3, and none gives 0. This moves the death animation itself, not a copy.
        death.currentFrame = std::max(0, std::min(frames - 1, 6));
        return &death;
    }
    return &anims[static_cast<size_t>(i)];
}

std::string Pawn::GetTypeName() const
{
    // A type that is itself a text id is translated directly; otherwise its Name property supplies
    // the text id.
    if (IsText(type))
        return GetText(type);
    return GetText(GetCachedString(*lua, type, "Name"));
}

int Pawn::GetTier() const { return GetCachedInt(*lua, type, "Tier"); }
bool Pawn::IsBurrower() const { return GetCachedBool(*lua, type, "Burrows"); }
bool Pawn::IsTempUnit() const { return GetCachedBool(*lua, type, "TempUnit"); }
bool Pawn::IsAvoidingMines() const { return GetCachedBool(*lua, type, "AvoidingMines"); }
bool Pawn::IsRanged() const { return GetCachedInt(*lua, type, "Ranged") == 1; }
int Pawn::GetDangerScore() const { return GetCachedInt(*lua, type, "ScoreDanger"); }
bool Pawn::IsNonGridStructure() const { return GetCachedBool(*lua, type, "NonGrid"); }

void Pawn::SetId(int newId)
{
    id = newId;
    // Later units never reuse a loaded id.
    if (g_idCounter < newId)
        g_idCounter = newId + 1;
    SetOwnerId(id);
    if (pilot)
        pilot->unitId = id;
}

void Pawn::SetTeam(int team)
{
    // The team is held twice: the unit's own queries read iTeamId, while AddWeapon hands iTeam to
    // new weapons.
    iTeamId = team;
    iTeam = team;
}

bool Pawn::IsDead() const { return GetHealth() <= 0; }

// Capped at the current maximum but not at zero; IsDead counts zero and below alike.
void Pawn::SetHealth(int n) { state.health.value = std::min(n, state.health.GetMax()); }

std::string Pawn::GetMechName() const { return name.empty() || nameHidden ? GetTypeName() : name; }

std::string Pawn::GetPilotName(int form) const
{
    if (!pilot)
        return mech ? GetText("Pilot_Artificial_Name") : GetTypeName();
    if (form == 0)
        return pilot->GetName();
    // Form 4 joins forms 2 and 3 with a comma, or gives the name once when both come out the same.
    if (form == 4) {
        std::string first = pilot->WrapName(2, 10, 105);
        std::string last = pilot->WrapName(3, 10, 105);
        return first == last ? first : first + ", " + last;
    }
    return pilot->WrapName(form, 10, 105);
}

int Pawn::GetPilotLanguage() const { return pilot ? LanguageIdFromName(pilot->GetLanguage()) : 0; }

void Pawn::ApplyResetBonus()
{
    if (!IsAbility("Reset_Bonus"))
        return;
    // Worth 2 extra move in GetBaseMove until ClearMissionState takes it away.
    timebonus = true;
    SetShield(true);
    ShowBuff(true, "timebonus", COLOR_NONE);
}

void Pawn::PlayTimeTravel(const std::string& voiceEvent)
{
    if (IsDead() || IsTechnoVek())
        return;
    if (!voiceEvent.empty())
        Report(VoiceReport(voiceEvent, id));
    animTimeTravel.Restart();
    Report(FeedbackKind::FinalWarp);
}

void Pawn::Report(const FeedbackEvent& event) const { FeedbackOf(board).Report(event); }

void Pawn::Report(FeedbackKind kind, int value) const
{
    FeedbackEvent event(kind, location, value);
    event.unit = this;
    FeedbackOf(board).Report(event);
}

bool Pawn::HasPoweredWeapon() const
{
    // Starts at 1 because slot 0 is the move action; empty slots are passed over.
    for (size_t i = 1; i < weapons.size(); ++i) {
        const std::shared_ptr<Skill>& weapon = weapons[i];
        if (weapon && (weapon->GetPowerSlots().IsPowered() || weapon->GetPowerCost() == 0))
            return true;
    }
    return false;
}

// Called by the squad as a mission ends, while the mech still stands on the battle's board: the
// lost-mech report goes to that board's listener (a mech off every board counts nothing).
void Pawn::ClearMissionState()
{
    // Must run before the lines below: refilling health would hide the death, and clearing the
    // board would lose the listener.
    if (mech && IsDead())
        Report(FeedbackKind::MechLost);
    state.health.value = state.health.GetMax();
    SetBoard(nullptr);
    iBonusShift = 0;
    // With 10 here and in iTurnCount, neither the first-turn nor the last-turn move bonuses of
    // GetBaseMove can apply.
    iTurnsRemaining = 10;
    timebonus = false;
    bBonusShot = false;
    iTurnCount = 10;
    state.bAcid = false;
    iKills = 0;
}

void Pawn::SetBoard(Board* newBoard)
{
    board = newBoard;
    // The weapon list sees the board through its weapon-target view.
    SkillManager::SetBoard(newBoard);
}

// --- pilot -----------------------------------------------------------------------------------

bool Pawn::IsAbility(const std::string& abilityName) const { return GetPilot()->HasSkill(abilityName); }

std::shared_ptr<Pilot> Pawn::GetPilot() const { return pilot ? pilot : fallbackPilot; }

std::string Pawn::GetPersonality() const { return GetPilot()->GetPersonality(); }

void Pawn::SetPilot(const std::shared_ptr<Pilot>& newPilot)
{
    // Setting the same pilot again changes nothing, so no power is refunded and no health is
    // refilled.
    if (newPilot == pilot)
        return;
    std::shared_ptr<Pilot> old = pilot;
    pilot = newPilot;
    bool wasDead = IsDead();
    if (old) {
        old->unitId = -1;
        // Power invested in the departing pilot goes back to this unit's reactor.
        reactor.Refund(old->TakePower());
    }
    if (pilot)
        pilot->unitId = id;
    // Needs the new pilot in place, since its bonuses are counted. If the maximum changes, a
    // living unit is refilled: 2 of 3 becomes 5 of 5 with a bonus of 2. A dead one stays at 0, and
    // an unchanged maximum keeps the damage taken.
    int maxHealth = CalcMaxHealth();
    if (state.health.GetMax() != maxHealth) {
        state.health = ValueBar(maxHealth, maxHealth);
        if (wasDead)
            state.health.value = std::min(0, maxHealth);
    }
    UpdatePower();
    if (IsAbility("Power_Repair"))
        SetSpecialSkill("Skill_Repair_Power");
    else if (IsAbility("Quillan_Skill"))
        SetSpecialSkill("Skill_Repair_Punch");
    else
        SetSpecialSkill("Skill_Repair");
    RefreshConservative();
}

void Pawn::SetDefaultPilot() { SetPilot(std::make_shared<Pilot>(*lua, "Pilot_" + type)); }

int Pawn::CalcMaxHealth() const
{
    // Overrides every other bonus, power and psion effects included.
    if (IsAbility("Ismer_Skill"))
        return 1;
    std::shared_ptr<Pilot> p = GetPilot();
    int health = iBaseHealth + p->GetHealthBonus();
    if (healthPower.IsPowered())
        health += 2;
    if (p->HasSkill("Tarrow_Skill"))
        health += 3;
    // The upgrade replaces the passive's 1 with 2 and counts only along with the basic passive.
    // Base 3, powered health and the upgraded passive make 3 + 2 + 2 = 7.
    if (mech && IsPassiveSkill("Bonus_Health"))
        health += IsPassiveSkill("Bonus_Health_A") ? 2 : 1;
    // Both psion effects together still add just 1.
    if (IsAffectedBy(LEADER_HEALTH) || IsAffectedBy(LEADER_BOSS))
        health += 1;
    return health;
}

// Not a plain query: when the calculated maximum differs from the stored one, it stores the new
// one and refills health to it.
int Pawn::GetMaxHealth()
{
    int maxHealth = CalcMaxHealth();
    if (state.health.GetMax() != maxHealth) {
        state.health.SetMax(maxHealth);
        state.health.value = maxHealth;
    }
    return state.health.GetMax();
}

// Sums the bonuses that hold right now; those tied to a turn count only on a board. Speed 3,
// powered move and Youth_Move on the first turn give 3 + 1 + 3 = 7.
int Pawn::GetBaseMove() const
{
    bool onBoard = board != nullptr;
    bool damaged = GetHealth() < state.health.GetMax();
    int move = iMoveSpeed + GetPilot()->GetMoveBonus() + temp_move;
    if (movePower.IsPowered())
        move += 1;
    if (iTurnCount <= 1 && IsAbility("Youth_Move") && onBoard)
        move += 3;
    if (iTurnCount <= 1 && IsAbility("Opener") && onBoard)
        move += 2;
    if (iTurnsRemaining == 1 && IsAbility("Closer") && onBoard)
        move += 2;
    // One more space per kill; ClearMissionState sets the count back to 0.
    if (IsAbility("Adrenaline"))
        move += iKills;
    if (IsAbility("Pain") && damaged)
        move += 2;
    if (timebonus)
        move += 2;
    if (IsAbility("Arrogant_Boost") && damaged && onBoard)
        move -= 1;
    // Penalties can't push the result below 0.
    return std::max(move, 0);
}

bool Pawn::IsFlying() const { return (GetPilot()->HasSkill("Flying") || bFlying) && !IsDead(); }

std::vector<std::string> Pawn::GetEquipmentIds() const
{
    std::vector<std::string> ids = GetWeaponIds();
    if (pilot)
        ids.push_back(pilot->GetId());
    return ids;
}

void Pawn::RemoveEquipment(const std::string& equipmentId)
{
    // Matches when the given id begins with the pilot's id, so a longer id with a suffix also
    // removes the pilot. The weapon removal below runs either way.
    if (pilot && equipmentId.compare(0, pilot->GetId().size(), pilot->GetId()) == 0)
        SetPilot(nullptr);
    RemoveWeaponById(equipmentId);
    UpdatePower();
}

void Pawn::AddWeapon(const std::string& weaponId) { AddSkill(MakeSkill(*lua, pBoard, weaponId, iTeam)); }

// An empty reference answers 0; one whose unit is destroyed answers the id kept at its end.
int PawnRef::GetId() const
{
    if (!life)
        return 0;
    return life->pawn ? life->pawn->GetId() : life->id;
}
