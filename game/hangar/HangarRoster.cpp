// The hangar's roster: the sixteen squads, the three run pilots, the catalogue of mech options and
// the random and custom squads made from it.
#include <luabind/luabind.hpp>

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSound.h"
#include "game/hangar/Hangar.h"
#include "game/hud/SharedDrawing.h"
#include "game/profile/Profile.h"
#include "game/units/ActiveLua.h"
#include "game/profile/ProfileTable.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Pilot.h"
#include "game/units/PilotNames.h"
#include "game/view/TipImage.h"
#include "platform/os/Log.h"

// SelectSquad stands the mechs in this order, and since pilots are seated by position, it also
// decides which mech each pilot gets. The strings are compared with the result of GetClass, so
// they must match the scripts' spelling exactly.
const char* const Hangar::kClassOrder[5] = {"Prime", "Brute", "Ranged", "Science", "TechnoVek"};

namespace {
Profile* CurrentProfile() { return GetProfile(""); }

// Reads a squad straight from the scripts' table: the name, then up to three unit types. The index
// counts from 0 and Lua rows from 1, so squad 0 is row 1. The row's type is checked first because
// indexing a nil row would raise a Lua error. An entry that does not cast to a string is skipped,
// so a row with one such gap returns three strings, which GetStartingSquad then rejects.
std::vector<std::string> ReadSquadTableRow(LuaEnv& lua, int index)
{
    std::vector<std::string> row;
    luabind::object table = lua.GetGlobal("SquadList");
    if (!table.is_valid() || luabind::type(table) != LUA_TTABLE || luabind::type(table[index + 1]) != LUA_TTABLE)
        return row;
    for (int i = 1; i <= 4; ++i)
        if (boost::optional<std::string> entry = luabind::object_cast_nothrow<std::string>(table[index + 1][i]))
            row.push_back(*entry);
    return row;
}

// Without a profile every squad counts as locked, so a true result also proves that a profile
// exists.
bool SquadUnlocked(int index)
{
    Profile* p = CurrentProfile();
    return p && p->IsSquadUnlocked(index);
}
}  // namespace

// A ref whose unit is already gone resolves to null and is merely dropped, so the list may be
// partly stale when it comes in. It is empty afterwards.
void Hangar::DeleteUnits(std::vector<PawnRef>& refs)
{
    for (const PawnRef& ref : refs)
        if (Pawn* pawn = ref.Get())
            GetPawnFactory().DeletePawn(pawn);
    refs.clear();
}

// The squad's raw pointers may outlive their units, so each is only compared with the live refs
// and not followed until one matches.
void Hangar::DeleteSquadUnits(Squad& squad)
{
    // Only units this hangar made and that still exist: a run may have deleted them meanwhile.
    for (Pawn* mech : squad.mechs)
        for (auto it = squadUnits.begin(); it != squadUnits.end(); ++it)
            if (it->Get() && it->Get() == mech) {
                GetPawnFactory().DeletePawn(mech);
                squadUnits.erase(it);
                // The erase invalidates the iterator, so the search has to stop here.
                break;
            }
    squad.mechs.clear();
}

// Gives up ownership of the current mechs without deleting them: once their refs have left
// squadUnits, DeleteSquadUnits and DeleteUnits can no longer reach them and CountOwnUnits no
// longer counts them. currentSquad keeps its own pointers.
void Hangar::HandOverSquad()
{
    for (Pawn* mech : currentSquad.mechs)
        squadUnits.erase(std::remove_if(squadUnits.begin(), squadUnits.end(),
                                        [mech](const PawnRef& ref) { return ref.Get() == mech; }),
                         squadUnits.end());
    for (Squad& squad : squads)
        if (squad.id == squadIndex)
            squad.mechs.clear();
}

int Hangar::CountOwnUnits() const
{
    int n = 0;
    for (const PawnRef& ref : squadUnits)
        n += ref.Get() ? 1 : 0;
    for (const PawnRef& ref : previewUnits)
        n += ref.Get() ? 1 : 0;
    return n;
}

// Returns either four strings, the name and three unit types, or the name alone. Index 8 is drawn
// at random instead of read from the scripts.
std::vector<std::string> Hangar::GetStartingSquad(int index)
{
    if (index == 8)
        return MakeRandomSquad(false);
    std::vector<std::string> list = CallLuaFunction<std::vector<std::string>>(*lua, "getStartingSquad", index);
    if (list.empty()) {
        // Scripts without the function: the squad table's row of the same index, when it has one.
        list = ReadSquadTableRow(*lua, index);
    }
    // A squad is a name and exactly three unit types that the scripts know; anything else gives a
    // squad without mechs rather than a squad of one or two.
    bool valid = list.size() == 4;
    // A type counts as known when it answers to GetClass or to Class. The first unknown type ends
    // the loop, since one is enough to reject the squad.
    for (size_t i = 1; valid && i < list.size(); ++i)
        valid = LuaFunctionExists(*lua, list[i], "GetClass") || LuaFunctionExists(*lua, list[i], "Class");
    if (!valid) {
        Log("Error: starting squad %d is not a name and three unit types (%d entries)\n", index,
                    static_cast<int>(list.size()));
        std::string name = list.empty() ? GetText("Hangar_Locked") : list[0];
        return {name};
    }
    return list;
}

// Draws three types from the unlocked options and puts the squad's name in front. A balanced squad
// has three different classes and at most one mech with two or more skills; a chaos squad has
// neither limit. The pool comes from mechOptions, so BuildCustomOptions has to run before this;
// without options the result is the name alone.
std::vector<std::string> Hangar::MakeRandomSquad(bool chaos)
{
    // These pointers lead into mechOptions, so that vector must not change until the draws are
    // done.
    std::vector<const CustomMechOption*> pool;
    for (const CustomMechOption& o : mechOptions)
        if (o.unlocked)
            pool.push_back(&o);
    std::vector<std::string> result;
    std::string name;
    if (chaos) {
        // The drawn option stays in the pool, so a type may repeat; an empty pool gives nothing.
        while (result.size() < 3 && !pool.empty())
            result.push_back(pool[static_cast<size_t>(EngineRand()) % pool.size()]->type);
        name = IsGamepad() ? GetText("Hangar_Randomized") : "Chaos Squad";
    } else {
        std::set<std::string> taken;
        bool multiWeapon = false;
        // Every draw removes its option, so the loop ends when the pool runs out.
        while (result.size() < 3 && !pool.empty()) {
            size_t at = static_cast<size_t>(EngineRand()) % pool.size();
            const CustomMechOption* o = pool[at];
            pool.erase(pool.begin() + static_cast<long>(at));
            int count = static_cast<int>(CallLuaMethod<std::vector<std::string>>(*lua, o->type, "GetSkillList").size());
            // With a two-skill Prime already taken, another Prime is dropped for its class and a
            // two-skill Brute for its weapons, while a one-skill Brute still gets in.
            if (taken.count(o->mechClass) || (count >= 2 && multiWeapon))
                continue;
            result.push_back(o->type);
            multiWeapon = multiWeapon || count >= 2;
            taken.insert(o->mechClass);
        }
        name = GetText("Hangar_Randomized");
    }
    // A squad of one or two is given up entirely, so callers see three types or none.
    if (result.size() < 3) {
        Log("Hangar: the unlocked mechs cannot make a %s squad\n", chaos ? "chaos" : "balanced");
        result.clear();
    }
    result.insert(result.begin(), name);
    return result;
}

void Hangar::RerollRandomSquad(bool chaos)
{
    if (squads.size() <= 8)
        return;
    // The old mechs have to go before the entry is overwritten, because the assignment drops the
    // pointers that find them.
    DeleteSquadUnits(squads[8]);
    squads[8] = Squad(MakeRandomSquad(chaos), pilots);
    for (Pawn* mech : squads[8].mechs)
        squadUnits.push_back(mech->GetRef());
    // currentSquad is a copy and may still point at the mechs just deleted; selecting squad 8
    // replaces it.
    SelectSquad(8);
}

// Collects the mechs of the scripted squads into mechOptions, grouped by class, with a preview
// unit for each that can be created. customPicks holds indexes into mechOptions, so a change to
// the order made here changes which mechs a set of picks stands for.
void Hangar::BuildCustomOptions()
{
    DeleteUnits(previewUnits);
    mechOptions.clear();
    classGroups.clear();
    classHeaderButtons.clear();
    std::vector<CustomMechOption> working;
    for (int index = 0; index < 16; ++index) {
        // Squad 8 is drawn from these options and squad 9 is picked from them, so neither adds
        // any. The other fourteen give 42 options when each has three mechs.
        if (index == 8 || index == 9)
            continue;
        std::vector<std::string> list = CallLuaFunction<std::vector<std::string>>(*lua, "getStartingSquad", index);
        if (list.empty())
            list = ReadSquadTableRow(*lua, index);
        if (list.size() < 2)
            continue;
        for (size_t i = 1; i < list.size(); ++i) {
            CustomMechOption o(list[i]);
            // Options of locked squads stay in the catalogue with this flag off; MakeRandomSquad
            // filters on it.
            o.unlocked = SquadUnlocked(index);
            o.squadName = list[0];
            o.mechClass = CallLuaMethod<std::string>(*lua, list[i], "GetClass");
            o.preview = GetPawnFactory().CreatePawn(list[i], 2);
            if (o.preview)
                previewUnits.push_back(o.preview->GetRef());
            working.push_back(o);
        }
    }
    std::vector<std::string> classes = {"Prime", "Brute", "Ranged", "Science"};
    Profile* profile = CurrentProfile();
    // TechnoVek goes last, so the indexes of the four other classes are the same with or without
    // it. The size test comes before the question about squad 10, for a profile that holds fewer
    // squads.
    if (profile && profile->squads.size() > 10 && profile->IsSquadUnlocked(10))
        classes.push_back("TechnoVek");
    static const char* const kClassTexts[5] = {"Skill_ClassPrime", "Skill_ClassBrute", "Skill_ClassRanged",
                                               "Skill_ClassScience", "Skill_ClassTechnoVek"};
    for (size_t c = 0; c < classes.size(); ++c) {
        classGroups.emplace_back(classes[c]);
        classHeaderButtons.emplace_back(kClassTexts[c], Rect2D(-1, -1, 0, 0));
        // An option whose class has no group is left out of mechOptions, though its preview unit
        // stays in previewUnits until the next build.
        for (CustomMechOption& o : working) {
            if (o.mechClass != classes[c])
                continue;
            classGroups.back().buttons.emplace_back("hangar_custommech");
            classGroups.back().optionIndexes.push_back(static_cast<int>(mechOptions.size()));
            mechOptions.push_back(o);
        }
    }
    // The group selected earlier may be gone, for instance the fifth when TechnoVek is not offered
    // this time.
    if (selectedClass >= static_cast<int>(classGroups.size()))
        selectedClass = 0;
}

// Confirming the editor rebuilds the custom squad through SelectSquad, which gives every mech its
// type's colour again, also when the same three mechs are confirmed: a new squad starts from its
// types' colours, the recolour window comes after.
void Hangar::ApplyCustomSquad()
{
    if (squads.size() <= 9)
        return;
    std::vector<std::string> list = {GetText("Hangar_Custom")};
    // A pick outside mechOptions is skipped, which leaves the list short of four entries and so
    // the squad empty.
    for (int pick : customPicks)
        if (pick >= 0 && pick < static_cast<int>(mechOptions.size()))
            list.push_back(mechOptions[static_cast<size_t>(pick)].type);
    DeleteSquadUnits(squads[9]);
    // Only a whole squad of three is built; a stored pick list of another length leaves it empty.
    if (list.size() == 4) {
        squads[9] = Squad(list, pilots);
        for (Pawn* mech : squads[9].mechs)
            squadUnits.push_back(mech->GetRef());
    } else {
        squads[9] = Squad();
        squads[9].name = list[0];
    }
    // SelectSquad stores appliedCustomPicks in the profile, so they must be up to date before the
    // call.
    appliedCustomPicks = customPicks;
    SelectSquad(9);
}

// Makes a copy of the squad current, remembers the choice in the profile, sorts the copy by class,
// names its mechs and seats the pilots. Only currentSquad is sorted; the entry in squads keeps its
// own order. An index outside the roster changes nothing.
void Hangar::SelectSquad(int index)
{
    if (index < 0 || index >= static_cast<int>(squads.size()))
        return;
    currentSquad = squads[static_cast<size_t>(index)];
    currentSquad.id = index;
    squadIndex = index;
    if (Profile* profile = CurrentProfile()) {
        if (index == 9)
            profile->last_custom = appliedCustomPicks;
        profile->SetCurrentSquad(index);
    }
    achievements.Refresh();
    // By class in the fixed order; a mech of any other class (or whose class is unknown) is kept
    // after them, so the squad never loses a unit the run expects.
    std::vector<Pawn*> ordered;
    // Marks the mechs already placed, so the second pass adds just the leftovers. A squad of
    // Science, Prime and Brute comes out as Prime, Brute, Science.
    std::vector<bool> used(currentSquad.mechs.size(), false);
    for (const char* cls : kClassOrder)
        for (size_t i = 0; i < currentSquad.mechs.size(); ++i)
            if (!used[i] && currentSquad.mechs[i] && currentSquad.mechs[i]->GetClass() == cls) {
                ordered.push_back(currentSquad.mechs[i]);
                used[i] = true;
            }
    for (size_t i = 0; i < currentSquad.mechs.size(); ++i)
        if (!used[i] && currentSquad.mechs[i]) {
            Log("Hangar: mech %s has the class \"%s\", outside the class order; it stands last\n",
                        currentSquad.mechs[i]->GetType().c_str(), currentSquad.mechs[i]->GetClass().c_str());
            ordered.push_back(currentSquad.mechs[i]);
        }
    currentSquad.mechs = ordered;
    for (size_t slot = 0; slot < currentSquad.mechs.size(); ++slot) {
        Pawn* mech = currentSquad.mechs[slot];
        SetTipImageUnit(mech->GetClass(), mech->GetType());
        mech->SetImageOffset(CallLuaGetter<int>(*lua, mech->GetType(), "ImageOffset"));
        // A name the player gave this squad's mech earlier stays; the others show their type's.
        std::string given = GivenMechName(index, slot, mech->GetType());
        // A name with characters the current language cannot display is dropped, and the mech
        // shows its type's name instead.
        if (!given.empty() && !CanDisplayText(given, currentLanguage))
            given.clear();
        mech->SetMechName(given);
    }
    // Runs after the sort, because pilotSlot counts positions in the sorted squad. The size test
    // covers a squad without mechs.
    if (!currentSquad.mechs.empty() && pilotSlot < static_cast<int>(currentSquad.mechs.size()) &&
        currentSquad.mechs[static_cast<size_t>(pilotSlot)]->IsTechnoVek())
        MovePilot();
    SeatPilots();
}

// Puts the pilot at each position into the mech at the same position. A TechnoVek mech is passed
// over, and the pilot of that position stays unseated.
void Hangar::SeatPilots()
{
    for (size_t i = 0; i < currentSquad.mechs.size() && i < pilots.size(); ++i) {
        Pawn* mech = currentSquad.mechs[i];
        if (!mech || mech->IsTechnoVek())
            continue;
        mech->SetPilot(pilots[i]);
        // Squads share the run pilots: the pilot belongs to the mech it now sits in.
        if (pilots[i])
            pilots[i]->unitId = mech->GetId();
    }
}

// Moves the pilot at pilotSlot on to the next mech that is not a TechnoVek, swapping him with the
// pilot who was there. If all three are TechnoVek, three swaps bring him back to his own slot:
// from slot 0, A B C becomes B A C, then B C A, then A C B.
void Hangar::MovePilot()
{
    if (pilots.size() < 3)
        return;
    for (int n = 0; n < 3; ++n) {
        int next = (pilotSlot + 1) % 3;
        std::swap(pilots[static_cast<size_t>(pilotSlot)], pilots[static_cast<size_t>(next)]);
        pilotSlot = next;
        if (currentSquad.mechs.size() <= static_cast<size_t>(pilotSlot) ||
            !currentSquad.mechs[static_cast<size_t>(pilotSlot)]->IsTechnoVek())
            break;
    }
    SeatPilots();
}

void Hangar::RandomizePilot()
{
    PlayUiSound("/ui/general/button_confirm");
    if (pilots.empty())
        return;
    int index = pilotList.PickRandomPilot(pilots[static_cast<size_t>(pilotSlot)]);
    // Index 0 is not stored as the last pilot; BuildRoster would replace anything below 1 with 1.
    if (index != 0)
        if (Profile* profile = CurrentProfile()) {
            profile->last_pilot = index;
            profile->Save();
        }
    if (std::shared_ptr<Pilot> p = pilotList.GetPilot(index))
        pilots[static_cast<size_t>(pilotSlot)] = p;
    // The mech still has the former pilot until the seats are filled again.
    SeatPilots();
}

void Hangar::TakePilotListChoice()
{
    int chosen = pilotList.chosenPilot;
    // Cleared as soon as it is read, so one choice is acted on once even if this is called every
    // frame.
    pilotList.chosenPilot = -1;
    if (chosen == -1)
        return;
    if (chosen != 0)
        if (Profile* profile = CurrentProfile()) {
            profile->last_pilot = chosen;
            profile->Save();
        }
    PlayUiSound("/ui/general/button_confirm");
    if (std::shared_ptr<Pilot> p = pilotList.GetPilot(chosen))
        if (!pilots.empty())
            pilots[static_cast<size_t>(pilotSlot)] = p;
    SeatPilots();
}

void Hangar::TakeSquadListChoice()
{
    int chosen = squadList.chosenSquad;
    squadList.chosenSquad = -1;
    if (chosen == -1)
        return;
    // Choosing the squad that is already current does not set it up again, but still plays the
    // sound.
    if (chosen != squadIndex) {
        SelectSquad(chosen);
        gamepadItem = 7;
    }
    Log("Hangar: squad %d chosen\n", chosen);
    PlayUiSound("/ui/general/button_confirm");
}

// Sets up a new opening: three pilots first, because the squads are built with them, then the
// sixteen squads, then the selection from the profile. mechOptions must already be filled, or the
// random squad has no mechs and stored custom picks find none.
void Hangar::BuildRoster()
{
    pilotList.BuildList();
    pilots.clear();
    Profile* profile = CurrentProfile();
    int index = profile ? profile->last_pilot : 1;
    // A pilot who is not available now gives way to pilot 1, as does a missing profile.
    if (index < 1 || !pilotList.IsPilotAvailable(index))
        index = 1;
    pilots.push_back(pilotList.GetPilot(index));
    std::vector<std::string> recruits = GetScriptGlobalList(*lua, "Pilot_Recruits");
    pilotSlot = 0;
    if (std::shared_ptr<Pilot> traveller = pilotList.GetFirstPilot()) {
        // The traveller takes the first seat, so he leaves the recruits and cannot be drawn a
        // second time.
        recruits.erase(std::remove(recruits.begin(), recruits.end(), traveller->GetId()), recruits.end());
        pilots[0] = traveller;
    }
    if (pilots[0])
        pilots[0]->recruit = false;
    // Two recruits, each drawn and removed; a short list ends the draws and the remaining seats
    // get the first ordinary pilot, so the run always has three pilots.
    for (int n = 0; n < 2; ++n) {
        std::shared_ptr<Pilot> recruit;
        if (!recruits.empty()) {
            size_t at = static_cast<size_t>(EngineRand()) % recruits.size();
            recruit = std::make_shared<Pilot>(*lua, recruits[at]);
            recruits.erase(recruits.begin() + static_cast<long>(at));
        } else {
            Log("Hangar: the recruit list \"Pilot_Recruits\" ran out\n");
            std::vector<std::string> list = GetLuaStringList(*lua, "PilotList");
            // Without any pilot list either, this fixed type fills the seat.
            recruit = std::make_shared<Pilot>(*lua, list.empty() ? std::string("Pilot_Original") : list[0]);
        }
        recruit->recruit = true;
        pilots.push_back(recruit);
    }
    if (!pilots[0])
        pilots[0] = std::make_shared<Pilot>(*lua, "Pilot_Original");
    for (const std::shared_ptr<Pilot>& p : pilots)
        p->SetPortraitMode(0);

    // The previous opening's squads go first, so that every opening holds one set of units.
    for (Squad& squad : squads)
        DeleteSquadUnits(squad);
    // Sweeps up units that are still listed here but no longer belong to a squad.
    DeleteUnits(squadUnits);
    squads.clear();
    for (int i = 0; i < 16; ++i) {
        if (i == 10)
            ResetPilotNameLists();
        // The custom squad begins as a named, empty entry, which keeps each squad at the position
        // equal to its number.
        if (i == 9) {
            squads.emplace_back();
            squads.back().name = GetText("Hangar_Custom");
            squads.back().id = 9;
            continue;
        }
        squads.emplace_back(GetStartingSquad(i), pilots);
        squads.back().id = i;
        for (Pawn* mech : squads.back().mechs)
            squadUnits.push_back(mech->GetRef());
    }
    customPicks.clear();
    appliedCustomPicks.clear();
    index = profile ? profile->last_squad : 0;
    if (index < 0 || index > 15 || !SquadUnlocked(index))
        index = 0;
    // The custom squad has to be built from the stored picks before it is selected. The profile
    // cannot be null here, since without one the index is 0.
    if (index == 9) {
        customPicks = profile->GetLastCustom();
        ApplyCustomSquad();
    }
    SelectSquad(index);
    if (!currentSquad.mechs.empty() && currentSquad.mechs[static_cast<size_t>(pilotSlot)]->IsTechnoVek())
        MovePilot();
}
