// STAND-IN: see SkillManager.h.
#include "game/units/SkillManager.h"

#include "game/units/Skill.h"

SkillManager::SkillManager(int team) : iTeam(team), specialSkill(std::make_shared<Skill>(nullptr, 1, "Skill_Repair")) {}

SkillManager::~SkillManager() = default;

bool SkillManager::IsAbility(const std::string&) const { return false; }
void SkillManager::Reset() { RefreshConservative(); }
void SkillManager::ShowAlert(const std::string&) {}
bool SkillManager::IsDead() const { return false; }
PointList SkillManager::GetExtraSpaces() const { return {}; }
void SkillManager::SetSelected(bool selected) { bSelected = selected; }
std::string SkillManager::GetClass() const { return ""; }
std::string SkillManager::GetSoundLocation() const { return ""; }
Point SkillManager::GetSpace() const { return Point(-1, -1); }

void SkillManager::AddSkill(const std::shared_ptr<Skill>& skill)
{
    if (!skill)
        return;
    weapons.push_back(skill);
    skill->sSoundLocation = GetSoundLocation();
    skill->SetMechClass(GetClass());
    skill->bUpgradeDiscount = IsAbility("Mod") && weapons.size() == 2;
    skill->bConservative = IsAbility("Conservative");
    skill->SetOwnerId(iOwner);
}

void SkillManager::RemoveAllSkills() { weapons.clear(); }

void SkillManager::RemoveWeaponById(const std::string& id)
{
    for (auto it = weapons.begin(); it != weapons.end(); ++it) {
        if (*it && (*it)->GetId() == id) {
            (*it)->SetOwnerId(-1);
            weapons.erase(it);
            return;
        }
    }
}

void SkillManager::SetSpecialSkill(const std::string& id)
{
    if (!specialSkill || specialSkill->GetTable() != id)
        specialSkill = std::make_shared<Skill>(nullptr, 1, id);
    if (pBoard)
        specialSkill->SetBoard(pBoard);
    specialSkill->SetOwnerId(iOwner);
}

void SkillManager::SetBoard(WeaponTarget* board)
{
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

void SkillManager::RefreshConservative()
{
    bool conservative = IsAbility("Conservative");
    for (auto& weapon : weapons)
        if (weapon)
            weapon->bConservative = conservative;
}

std::vector<std::shared_ptr<Skill>> SkillManager::GetWeapons(bool poweredOnly) const
{
    std::vector<std::shared_ptr<Skill>> list;
    for (const auto& weapon : weapons) {
        if (!weapon)
            continue;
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

std::shared_ptr<Skill> SkillManager::GetWeapon(int index) const
{
    if (index == 50)
        return specialSkill;
    if (index < 0 || index >= static_cast<int>(weapons.size()))
        return nullptr;
    return weapons[static_cast<size_t>(index)];
}
