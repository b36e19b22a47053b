#pragma once
// Scripted choice events: a dialogue text with an Effect, and options that may test a pilot skill
// and lead on to a follow-up event (one for success, one for failure). Scripts build them through
// the classes "ChoiceEvent", "Choice" and "Requirement"; the event itself is the dialog window that
// shows the options and follows the chosen one. The appliers (EffectApplier) answer the skill
// tests and the cost checks.
#include <string>
#include <vector>

#include "engine/ui/ChoiceBox.h"
#include "game/units/Effect.h"

class EffectApplier;
struct Choice;

// The test of a choice: a named value of the appliers against a level, either as a chance or as a
// hard requirement that removes the choice when it is not met.
struct Requirement {
    std::string skill;
    int level = 1;
    bool passed = false;
    bool required = false;
    int bestChance = 0;
    std::string Text;
};

class ChoiceEvent : public ChoiceBox {
public:
    ChoiceEvent();
    explicit ChoiceEvent(const std::string& text);
    ChoiceEvent(const ChoiceEvent& other);
    ChoiceEvent& operator=(const ChoiceEvent& other);
    ~ChoiceEvent() override;

    void Update() override;
    void Render() override { ChoiceBox::Render(); }
    void MouseMove(int x, int y) override { ChoiceBox::MouseMove(x, y); }
    void MouseButton(int action, int button) override { ChoiceBox::MouseButton(action, button); }

    void AddChoice(const Choice& choice);
    void SetEffect(const Effect& e) { effect = e; }
    std::string GetText() const { return effect.Text; }
    void SetHiddenEffects(bool b) { hiddenEffects = b; }
    void SetUniqueMech(bool b) { uniqueMech = b; }
    void SetStartText(const std::string& text) { startText = text; }
    Effect GetEffect() const { return effect; }

    // Evaluates and prunes the choices, then fills the box with the body and one option per choice.
    void BuildOptions();
    // Follows the option of that index: applies this event's effect, then moves on to the
    // follow-up (or closes when there are no choices).
    void Choose(int index);
    // Takes the next event's effect and choices, the prefix put in front of its text.
    void Replace(ChoiceEvent next, const std::string& prefix);
    void PruneChoices();
    void ApplyAll();
    void PrepareAll();
    void NotifyAll();

    std::string startText;
    Effect effect;
    std::vector<Choice> choices;
    std::vector<EffectApplier*> appliers;
    bool hiddenEffects = false;
    bool uniqueMech = false;

private:
    void CopyFrom(const ChoiceEvent& other);
};

struct Choice {
    Choice();
    ChoiceEvent choiceEvent;
    ChoiceEvent failEvent;
    std::string text;
    Requirement req;
    // Written by the applier's cost check when the choice's effect cannot be paid.
    std::string blockedText;
    bool bHidden = false;
};
