#pragma once
// One weapon, passive or action of a unit. The program knows nothing of a weapon but its id: every
// property and every behaviour is asked of the script table named by the id, or by the id with the
// suffix of the installed upgrades ("_A", "_B", "_AB"). A weapon is held by shared pointer: the
// unit's weapon list, the store, the hangar and the previews may all hold the same one.
//
// Aiming keeps a small cache (origin, target, target area): the effect is recomputed only when the
// origin or the target changes, and the target area only when the origin changes. Whatever changes
// the script's answers for the same points (upgrades, another board) clears the cache first.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "game/board/SkillEffect.h"
#include "game/units/Reactor.h"

class ActiveLua;
class LuaEnv;
class Animation;
class WeaponTarget;
struct ImageData;

class Skill {
public:
    // A weapon asks its script table in the environment it is made in (its holder's).
    Skill(ActiveLua& lua, WeaponTarget* board, int team, const std::string& id);

    // ---------------------------------------------------------------- identity and properties
    const std::string& GetId() const { return sId; }
    // The table that answers the properties and hooks (the id with the upgrade suffix).
    const std::string& GetTable() const { return sTable; }
    std::string GetTableName() const { return sTable; }
    bool IsMove() const { return sId == "Move" || sId == "Move_Power"; }
    bool HasEffect() const { return !skillEffect.effect.empty() || !skillEffect.q_effect.empty(); }
    std::string GetPassive() const;
    bool IsPassive() const { return !GetPassive().empty(); }
    std::string GetClass() const;
    bool IsTwoClick() const;
    std::string GetTwoClickError() const;
    std::string LoadIcon() const;
    ImageData* GetIcon() const { return pIcon; }
    // The icon with its top-left corner at (x, y), scaled by the whole-number scale, then the
    // passive label and, unless the tint is white, the tint over it.
    void DrawIcon(int x, int y, int scale, const GL_Color& tint) const;
    // The weapon's picture in a store or reward box: its icon with the passive label, in a colour.
    void DrawPassiveBox(int x, int y, int scale, const GL_Color& colour) const;
    // The "Skill_Passive" label along the icon's top edge; nothing for a weapon that is not passive.
    void DrawPassiveLabel(int scale, int x, int y) const;
    // The weapon tooltip (measured with origin (0, 0), or drawn), and the tooltip of upgrade 0 or 1.
    Rect2D GetTooltipRect(bool rows);
    Rect2D RenderTooltip(bool rows, int x, int y, int mouseX, int mouseY);
    void RenderTooltipAllRows(int x, int y, int mouseX, int mouseY);
    void RenderTooltipWithCore(int x, int y, Animation* animation, bool rows);
    Rect2D GetTooltipWithCoreRect(Animation* animation, bool rows);
    Animation* TooltipCore(Animation* animation);
    // The weapon tooltip at (x, y): the context is the warning animation a screen shows over a
    // wrong-class weapon that has no power (null: none); small leaves out the core rows.
    void DrawTooltipAt(int x, int y, Animation* context, bool small);
    // The box DrawTooltipAt draws.
    Rect2D GetTooltipRectAt(Animation* context, bool small) { return GetTooltipWithCoreRect(context, !small); }
    void RenderUpgradeTooltip(int x, int y, int upgrade);
    bool IsLimited() const { return iLimited != 0; }
    int GetLimited() const { return iLimited; }
    int GetUses() const { return iUses; }
    void SetUses(int uses) { iUses = uses; }

    void SetBoard(WeaponTarget* board) { pBoard = board; }
    WeaponTarget* GetBoard() const { return pBoard; }
    // -1 also takes the upgrade discount away: only a mech's own first weapon has it.
    void SetOwnerId(int owner);
    int GetOwnerId() const { return iOwner; }
    int GetTeam() const { return iTeam; }

    // ---------------------------------------------------------------- upgrades, class and power
    std::string GetUpgradeSuffix() const;
    void RefreshUpgrades();
    bool IsUpgraded(int i) const;
    bool IsUpgradeIndex(int i) const { return i >= 0 && i < iUpgrades; }
    int GetUpgradeCount() const { return iUpgrades; }
    int GetUpgradeCost(int i) const;
    PowerSlotList GetUpgradeSlots(int i) const;
    void SetUpgradeSlots(int i, const PowerSlotList& list);
    bool IsWrongClass() const;
    int GetPowerCost();
    void SetMechClass(const std::string& cls);
    void SetPowerSlots(const PowerSlotList& list);
    PowerSlotList GetPowerSlots() const { return powerSlots; }
    PowerSlotList GetAllSlots() const;
    void ClearPower();
    void CommitPower();

    // ---------------------------------------------------------------- names
    std::string GetName() const;
    static std::vector<std::string> GetUpgradeNames(const std::string& id);
    std::vector<std::string> GetBaseUpgradeNames() const { return GetUpgradeNames(sId); }

    // ---------------------------------------------------------------- targeting and effects
    PointList GetTargetArea(const Point& origin);
    const PointList& GetStoredArea() const { return targetArea; }
    bool CalculateEffect(const Point& origin, const Point& target);
    void GetSkillEffect();
    const SkillEffect& GetEffect() const { return skillEffect; }
    SkillEffect& GetEffect() { return skillEffect; }
    const SkillEffect& GetFirstClickEffect() const { return firstClickEffect; }
    void ApplyPassiveBonuses(DamageList& list) const;
    bool HasFirstClick() const { return piFirstClick.x != -1 && piFirstClick.y != -1; }
    Point GetFirstClick() const { return piFirstClick; }
    bool NeedsSecondClick();
    void TranslateFirstClick();
    void ClearFirstClick();
    void ResetAim();
    PointList GetTargetZone(const Point& space);
    void MarkTargetArea(const Point& origin, bool highlight);
    void MarkEffect(bool queued, bool queuedStyle);
    void MarkQueuedEffect(const Point& origin, const Point& target);
    bool ThreatensSpace(int x, int y) const;
    bool QueuedTouchesCursor() const;
    Point GetShotTarget() const;
    Point GetTarget() const { return piTarget; }
    Point GetOrigin() const { return piOrigin; }

    // ---------------------------------------------------------------- firing
    void OnFire();
    void FireForPreview();
    void FireQueuedForPreview();
    bool IsEffectHidden() const;
    // The script's score of a shot from the current origin at the target (the enemy planner's).
    int GetScriptTargetScore(const Point& target) const;

    // Not owned: the environment the weapon was made in, which outlives it.
    ActiveLua* lua;

    // Fields in the record's order.
    std::string sId;
    SkillEffect skillEffect;
    SkillEffect firstClickEffect;
    WeaponTarget* pBoard = nullptr;
    PointList targetArea;
    Point piTarget;
    Point piOrigin;
    std::string sTable;
    int iTeam = 0;
    int iUses = 1;
    int iPowerCost = INT_MAX;  // not read yet
    int iLimited = 0;
    PowerSlotList upgradeSlots[2];
    int iUpgrades = 0;
    int iOwner = -1;
    PowerSlotList powerSlots;
    std::string sMechClass;
    std::string sSoundLocation;
    ImageData* pIcon = nullptr;
    int iAvailableUpgrades = 0;
    std::string sPassive;
    bool bStarting = false;
    Point piFirstClick{-1, -1};
    bool bUpgradeDiscount = false;
    bool bConservative = false;
};

// The id without a trailing "_A", "_B" or "_AB".
std::string StripUpgradeSuffix(const std::string& id);
// The text base + "_" + field when the text tables have it, else the table's "Get" + field.
std::string GetWeaponText(LuaEnv& lua, const std::string& base, const std::string& field);
// The stamping step of an effect computation: origin, target and team go into the effect, and every
// step without an animation gets the explosion, without a projectile origin the origin, and the
// team as its source team.
SkillEffect StampSkillEffect(const SkillEffect& effect, const Point& origin, const Point& target, int team,
                             const std::string& explosion);

// A new weapon object shared by its holders (the object and its counts in one allocation); the
// units, the drop resolution and the upgrade screen's storage make their weapons with it.
std::shared_ptr<Skill> MakeSkill(ActiveLua& lua, WeaponTarget* board, const std::string& id, int team);
