#pragma once
// The reward or cost bundle that stores, reward windows, mission results and scripted events hand
// to the run. A plain record, copied by value; the run applies it through the current
// EffectApplier. Saves hold it as the text of a call to the script function "CreateEffect".
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Rect2D.h"

class ActiveLua;
class BattleFeedback;
class LuaEnv;
class Pilot;
class Skill;

struct RewardEntry {
    std::string name;
    int amount = 0;
};

// "people" with this value means that no count of saved people was set.
constexpr int EFFECT_PEOPLE_NOT_SET = INT_MAX;

struct Effect {
    std::string Text;
    int money = 0;  // reputation; negative is a price
    int repair = 0;
    int power = 0;
    int powerUndo = 0;  // the store's undo list keeps the negated power of a purchase here
    std::string method;    // method of the mission's script table, called when a battle applies it
    std::string function;  // global script function, called when a battle applies it
    std::string lua;       // script source run when a battle applies it
    std::string weapon;    // "random" until resolved
    std::string pilot;     // "random" until resolved
    std::string manual;    // replaces the computed summary
    std::vector<RewardEntry> rewards;
    std::string structure;
    std::string structure_passive;
    int stock = 1;  // -1 unlimited, 0 sold out
    int cores = 0;
    bool purchase = false;
    int people = EFFECT_PEOPLE_NOT_SET;
    std::string note;
    std::shared_ptr<Pilot> pilotObject;
    std::shared_ptr<Skill> weaponObject;
    int xp = 0;
    // The recruit experience the pilot got when the drop was resolved (-1 not yet): saved with the
    // effect, so that a reloaded reward brings back the same pilot rather than a new roll.
    int pilot_xp = -1;
    std::string skill1;
    std::string skill2;
    int grid = 0;

    Effect() = default;

    void AddReward(const std::string& name, int amount);
    bool IsPeopleSet() const { return people != EFFECT_PEOPLE_NOT_SET; }
    // No amount, no weapon, structure or pilot, and no count of people.
    bool IsEmpty() const;
    // The one-line summary of the gifts ("Power +2    Reputation -1"), or the manual text.
    std::string GetSummaryText() const;
    // The store's text key for the entry: "BuyCore", "BuyPower_Grid", "BuyPower_Full", "BuyPower"
    // or empty.
    std::string GetStoreKey() const;
    // Power that the full grid could not take, not even as overpower.
    bool IsPowerWasted() const;
    // Resolves "random" drops through the scripts of that environment; the store passes 1, every other caller 0.
    // A recruit's experience is reported to the listener the caller hands (the achievement rules).
    void ResolveDrops(ActiveLua& env, int storeFlag, BattleFeedback& feedback);
    // False, with a logged error naming `where`, when the entry names a weapon or pilot the content
    // does not define (a save from a mod, or edited): such an entry is left out of what is loaded.
    bool NamesKnownContent(LuaEnv& env, const char* where) const;
    // The save form: "CreateEffect({...})" with what a reload needs, each member only where it
    // differs from its default (the manual summary, passive structure and choice rewards are not
    // written).
    std::string Serialize() const;

    // The icons of the gifts with their top-left corner at (x, y): scale 1 the store list's compact
    // form, 2 the large form of the reward boxes.
    void DrawIcons(LuaEnv& env, int scale, int x, int y) const;
    // The reward box (128 x 88, taller with a pilot) with its icons; answers its rectangle.
    Rect2D DrawBox(LuaEnv& env, int x, int y, const GL_Color& colour) const;
    // Draws the tooltip near (x, y) and answers its rectangle; w and h size a weapon's tooltip.
    Rect2D GetTooltip(int x, int y, int w, int h) const;
    // The rectangle GetTooltip would use, at (0, 0).
    Rect2D GetTooltipRect() const;

    // Every member the save form and the scripts carry (objects compared by identity).
    bool operator==(const Effect& o) const;
    bool operator!=(const Effect& o) const { return !(*this == o); }
};
