#pragma once
// A pilot: the person in a mech. Its identity comes from the pilot script table named by its id;
// the program adds experience, up to two earned level-up skills, a short history and the power
// slots of its ability. Held by shared pointer (a unit, the squad, the stores, the statistics).
// A reward record applied to a pilot gives it the record's experience.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ValueBar.h"
#include "game/campaign/EffectApplier.h"
#include "game/hangar/Reactor.h"
#include "game/units/PilotNames.h"
#include "game/units/PilotSkill.h"

class LuaWriter;
class LuaTable;

class Pilot : public EffectApplier {
public:
    explicit Pilot(const std::string& id = "");
    virtual ~Pilot() = default;

    // Reads the pilot table (portrait, cost, ability, personality, language, sex, name, voice,
    // power cost) and rolls the level-up skills.
    void LoadType();

    const std::string& GetId() const { return id; }
    const std::string& GetVoice() const { return voice; }
    const std::string& GetLanguage() const { return language; }
    std::string GetPersonality() const;
    std::vector<PilotSkill> GetSkills() const { return skills; }
    int GetLevel() const { return level; }
    int GetSex() const { return sex; }
    int GetCost() const { return cost; }
    int GetPowerCost() const { return powerCost; }
    const std::string& GetAbility() const { return ability; }
    const std::string& GetPortraitPath() const { return portraitPath; }
    // The portrait of a unit's fallback pilot (an enemy's face on the panels).
    void SetPortrait(const std::string& path, bool enemy);
    bool IsEnemyPortrait() const { return enemyPortrait; }

    // Level-up skills.
    static std::vector<PilotSkill> GetSkillPool(const std::string& pilotId);
    void RollSkills();
    void SetFirstSkill(const std::string& skillId);
    void SetSkill(int slot, const std::string& skillId);
    PilotSkill GetAbilityInfo() const;
    bool HasSkill(const std::string& skillId) const;
    int GetHealthBonus() const;
    int GetMoveBonus() const;
    // The reactor bonus of the first earned skill that gives one (0 when none).
    int GetReactorBonus() const;
    // The grid bonus of the first earned skill that gives one (0 when none).
    int GetGridBonus() const;
    std::string GetLastSkillId() const;
    int GetStoreValue() const;

    // Experience.
    ValueBar GetXpBar() const { return xp; }
    int GetXp() const { return xp.GetValue(); }
    bool AddXp(int amount);
    void AddRecruitXp();
    int GetLevelThreshold() const;
    void ResetXpBar();
    bool IsXpMaxed() const;
    int GetXpMax() const { return xp.GetMax(); }
    // A reward record's experience.
    void ApplyEffect(Effect effect) override { AddXp(effect.xp); }
    void OnMechLost(bool tutorial);

    // Power of the ability.
    PowerSlotList GetPowerSlots() const { return power; }
    PowerSlotList TakePower();
    void CommitPower();
    void SetPowerSlots(const PowerSlotList& list) { power = list; }

    bool IsSpecialPilot() const;

    // Names.
    std::string GetName() const;
    void Rename(const std::string& newName);
    void ResetName(int oldLanguage, int newLanguage);
    std::string WrapName(int mode, int font, int maxWidth) const;
    const std::string& GetStoredName() const { return name; }
    const std::string& GetNameId() const { return name_id; }
    bool IsRenamed() const { return renamed; }

    // The nested pilot table of the saves.
    void Save(LuaWriter& writer) const;
    void Load(const LuaTable& table);
    // The saved fields, in the order of the file (defined where the pilot is saved).
    template <class V>
    void VisitFields(V& v);

    bool mechLost = false;
    bool artificial = false;
    bool leveledUp = false;
    int pendingXp = 0;
    int unitId = -1;
    bool starting = false;
    int travel = 0;
    int last_end = -1;
    int final = 0;

private:
    std::string portraitPath;
    bool enemyPortrait = false;
    // The displayed name; the random one is refreshed when the language changes, which a const
    // reader may do.
    mutable std::string name;
    ValueBar xp;
    int level = 0;
    std::string ability;
    std::string id;
    std::string personality;
    std::string language;
    int sex = SEX_NEUTRAL;
    std::vector<PilotSkill> skills;
    int cost = 0;
    PowerSlotList power;
    int powerCost = 0;
    std::string voice;
    std::string name_id;
    bool renamed = false;
};
