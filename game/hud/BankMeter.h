#pragma once
// The squad's purse between battles, drawn in the campaign screen's top bar: reputation beside a
// star, free reactor cores beside a core, a tooltip for the hovered or focused count, a short
// pulse over an icon when its count grows, and the "Alert_Cores" alert under the cores. Every
// change of reputation or cores in the campaign goes through AddReputation and AddCores.
#include "engine/ui/AnimTracker.h"
#include "engine/ui/AlertText.h"

class ActiveLua;
class BankMeter {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    explicit BankMeter(ActiveLua& env) : lua(&env) {}

    // focus: the top bar's gamepad focus, 0 reputation, 1 cores, anything else neither.
    void Render(int focus);
    void MouseMove(int x, int y);
    void AddReputation(int n);
    void AddCores(int n);
    // "Alert_Cores" under the cores for 3 seconds, when cores are held.
    void ShowCoresAlert();

    // The pulse's scale and alpha at its progress p (0..1): grows to 2.5 times while fading out.
    static float PulseScale(float p) { return 2.5f * p; }

    AnimTracker reputationPulse{0.5f, false, false};
    AnimTracker coresPulse{0.5f, false, false};
    AlertText alert;
    int reputation = 0;
    int cores = 0;
    int repairs = 0;
    bool reputationHovered = false;
    bool coresHovered = false;
    // Where the core icon was last drawn, in the bar's own coordinates (none before the first
    // frame): the count beside it is centred with the icon, so the icon moves with the count's
    // width, and what points at the icon asks here.
    int coresIconX = -1;
    int coresIconW = 0;
};
