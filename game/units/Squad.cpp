#include "game/units/Squad.h"

#include <cstdio>

#include "engine/ui/Localization.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "platform/os/Log.h"

Squad::Squad(const std::vector<std::string>& sourceList, const std::vector<std::shared_ptr<Pilot>>& pilots)
    : source(sourceList)
{
    if (!source.empty())
        name = IsText(source[0]) ? GetText(source[0]) : source[0];
    if (source.size() < 4)
        Log("Error: squad %s lists %d mechs instead of 3\n", name.c_str(),
                    source.empty() ? 0 : static_cast<int>(source.size()) - 1);
    // Exactly the three listed mechs; a shorter list makes only the mechs it names.
    // A listed type takes its own default team; the stand-in for a missing one is still one of the
    // player's mechs (the registry makes such a stand-in an enemy unless told the team).
    for (size_t i = 1; i < source.size() && i <= 3; ++i)
        AddPawn(GetPawnFactory().CreatePawn(source[i], GetPawnFactory().IsUnitType(source[i]) ? TEAM_NONE : TEAM_PLAYER));
    // Pilots beyond the mechs have no seat and are ignored.
    for (size_t i = 0; i < pilots.size() && i < mechs.size(); ++i) {
        if (mechs[i]->IsTechnoVek())
            mechs[i]->SetDefaultPilot();
        else
            mechs[i]->SetPilot(pilots[i]);
    }
}

void Squad::AddPawn(Pawn* pawn)
{
    if (refs.size() != mechs.size())
        refs.clear();  // the list was changed from outside: no references to trust
    mechs.push_back(pawn);
    if (refs.size() + 1 == mechs.size())
        refs.push_back(pawn ? pawn->GetRef() : PawnRef());
}

Pawn* Squad::PopPawn()
{
    if (mechs.empty())
        return nullptr;
    Pawn* last = mechs.back();
    mechs.pop_back();
    if (refs.size() == mechs.size() + 1) {
        // The reference, not the stored pointer: a unit deleted meanwhile is never touched.
        last = refs.back().Get();
        refs.pop_back();
    }
    return last;
}

void Squad::RefreshNames(int language)
{
    if (!source.empty())
        name = IsText(source[0]) ? GetText(source[0]) : source[0];
    ClearUndisplayableNames(language);
}

void Squad::ClearUndisplayableNames(int language)
{
    // A name the language cannot show gives way to the type's name, but the player typed it: it is
    // kept, saved and shown again once a language can show it (clearing it lost it for good).
    for (Pawn* mech : mechs)
        if (mech)
            mech->HideMechName(!CanDisplayText(mech->GetCustomName(), language));
}

void MakeSquadSummary(SquadSummary& summary)
{
    const Squad& squad = GetCurrentSquad();
    summary.squad = squad.id;
    for (Pawn* mech : squad.mechs) {
        if (!mech)
            continue;
        summary.mechs.push_back(mech->GetType());
        summary.colors.push_back(mech->GetImageOffset());
        std::vector<std::shared_ptr<Skill>> powered = mech->GetWeapons(true);
        for (size_t i = 1; i <= 2; ++i)
            summary.weapons.push_back(i < powered.size() ? powered[i]->GetId() : std::string());
        summary.pilots.push_back(mech->GetPilot());
    }
}

void ResetCurrentSquad() { GetCurrentSquad() = Squad(); }

bool SquadHasPoweredPassive(const std::string& passiveId)
{
    if (passiveId.empty())
        return false;
    for (Pawn* mech : GetCurrentSquad().mechs)
        if (mech && mech->HasPoweredPassive(passiveId))
            return true;
    return false;
}
