#pragma once
// The cards that tell, after a mission, what happened to the squad's pilots: a lost mech (the
// pilot died, or survived through a skill or the medical passive) or a promotion. Cards wait in
// two queues and open one at a time; the player closes each.
#include <memory>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"

class ActiveLua;
class Pilot;

class PilotNews : public FocusWindow {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    enum { CARD_LOST = 0, CARD_PROMOTED = 1 };

    explicit PilotNews(ActiveLua& lua);
    ~PilotNews() override;

    void Update() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;

    void AddLostPilot(const std::shared_ptr<Pilot>& p);
    void AddPromotedPilot(const std::shared_ptr<Pilot>& p);
    void ShowCard(const std::shared_ptr<Pilot>& p);
    // The headline and body text ids of the card shown (tests and drawing).
    std::string GetHeadlineId() const;
    std::string GetBodyText() const;

    std::shared_ptr<Pilot> pilot;
    LayoutBox windowBox{"pilot_news"};
    TamselButton doneButton{"pilot_news_done"};
    // The card logs where its Continue stands the first time it is laid out (the whole-program
    // tests press it there).
    bool continueLogged = false;
    TamselButton skillPlate{"", Rect2D(0, 0, 145, 35)};
    std::vector<std::shared_ptr<Pilot>> promotedQueue;
    std::vector<std::shared_ptr<Pilot>> lostQueue;
    int cardKind = CARD_LOST;
};

// The campaign's pilot news: one window for the program, beside the squad object that fills it
// after each mission (the campaign map draws it and gives it the input while it is open).
// Made on the first call, in the environment that call hands it.
PilotNews& GetPilotNews(ActiveLua& lua);
