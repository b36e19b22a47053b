#pragma once
// The power grid: the run's shared power, its maximum, the overpower and the defence roll that
// every hit on a powered building goes through, with its save keys. The run is lost when the power
// reaches 0. The campaign owns the run's grid; a battle that counts for nothing (training, the mech
// test, the editor's test battle) owns one of its own. Whoever owns it hands it to the board it
// plays on, so a hit only ever reaches the grid of that board; a board without one (a tooltip's
// picture, the ending) has no grid to lose. PowerBarView draws it.
//
// The grid is one of the rules: what its changes set off beyond itself (sounds, tips and alerts,
// game events, the run's quest, the player's counters and statistics) it reports to the listener
// its owner installs (GridFeedback), and a grid nobody listens to changes only itself. It keeps
// nothing of its look: the same reports reach the view that shows it (its flashes, its alert and
// where it stands on screen are the view's), so the grid runs and is tested without any drawing.
#include <string>

#include "engine/ui/ValueBar.h"

class BattleFeedback;
struct FeedbackEvent;
class LuaTable;
class LuaWriter;

// The scripts' constant for a gain of exactly one, whatever the difficulty.
constexpr int SERIOUSLY_JUST_ONE = 3626;
// The overpower never grows past this through gains.
constexpr int MAX_OVERFLOW = 25;

class PowerBar : public ValueBar {
public:
    // A full grid of max.
    explicit PowerBar(int maxPower = 7) : PowerBar(maxPower, maxPower) {}
    PowerBar(int power, int maxPower);

    // Changes the power with its sounds, trackers and events; direct applies it at once without
    // the fading record (and, for a loss, without the loss effects). True when power was gained.
    bool ChangePower(int amount, bool direct);
    // The defence roll for a hit of amount on a powered building: true when the power is lost,
    // false when the grid resisted. The outcome depends only on the stored seed.
    bool RollResist(int amount);
    int GetDefense() const { return overflow + pilotBonus + baseDefense; }
    // The overpower a gain of amount would add now (no difficulty doubling, no special constant).
    int GetOverflowGain(int amount) const;

    void Save(LuaWriter& writer) const;
    void Load(const LuaTable& table);
    // The saved fields, in the order of the file (defined where the grid is saved).
    template <class V>
    void VisitFields(V& v);

    // The overpower one more surplus point would add at the given overpower.
    static int OverflowStep(int overflow);

    // Who hears the grid's changes; null (or none set) for nobody. Not owned. The listener is this
    // grid's: a copy of the grid starts unheard, and an assignment keeps the listener it had.
    void SetFeedback(BattleFeedback* listener) { feedback.heard = listener; }
    BattleFeedback* GetFeedback() const { return feedback.heard; }
    // Who shows the grid hears the same reports after the listener (the view that stepped it last
    // frame: the map's bar, or the bar of the battle that plays on it); null for nobody. Not owned,
    // and like the listener not passed on by a copy.
    void SetShownBy(BattleFeedback* view) { shown.heard = view; }
    BattleFeedback* GetShownBy() const { return shown.heard; }

    int baseDefense = 15;
    int pilotBonus = 0;
    bool noResist = false;
    int overflow = 0;
    int seed = 0;

private:
    void Report(const FeedbackEvent& event) const;

    struct Listener {
        BattleFeedback* heard = nullptr;
        Listener() = default;
        Listener(const Listener&) {}
        Listener& operator=(const Listener&) { return *this; }
    };
    Listener feedback;
    Listener shown;
};
