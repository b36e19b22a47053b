#pragma once
// Scripted choice events: a dialogue text with the Effect that comes with it and a list of
// choices, each of which may carry a skill test and leads to a follow-up event (one on success, one
// on failure). Scripts build them through the classes "ChoiceEvent", "Choice" and "Requirement".
// STAND-IN: only the records and their script operations. The event is not yet a dialog window
// (ChoiceEvent derives from ChoiceBox, builds its options, prunes and follows choices and applies
// its effect through its appliers); nothing in the run opens one yet.
#include <string>
#include <vector>

#include "game/campaign/Effect.h"

class EffectApplier;
EffectApplier* GetCurrentApplier();
struct Choice;

// The skill test of a choice: the appliers are asked for the named value.
struct Requirement {
    std::string skill;  // empty: no test
    int level = 1;
    bool passed = false;
    bool required = false;  // a hard requirement (the choice goes when it is not met), not a chance
    int bestChance = 0;     // best chance in percent found so far
    std::string Text;       // explanation appended to the dialogue
};

class ChoiceEvent {
public:
    // The current applier, when one is set, answers the event's tests and takes its effect.
    ChoiceEvent()
    {
        if (EffectApplier* applier = GetCurrentApplier())
            appliers.push_back(applier);
    }
    explicit ChoiceEvent(const std::string& text) : ChoiceEvent() { effect.Text = text; }

    void AddChoice(const Choice& choice);
    void SetEffect(const Effect& e) { effect = e; }
    std::string GetText() const { return effect.Text; }
    void SetHiddenEffects(bool hidden) { hiddenEffects = hidden; }
    void SetUniqueMech(bool unique) { uniqueMech = unique; }
    void SetStartText(const std::string& text) { startText = text; }
    Effect GetEffect() const { return effect; }

    std::string startText;
    Effect effect;  // its Text is the dialogue text
    std::vector<Choice> choices;
    std::vector<EffectApplier*> appliers;
    bool hiddenEffects = false;
    bool uniqueMech = false;
};

struct Choice {
    ChoiceEvent choiceEvent;  // follows when the choice is taken (and its test passes)
    ChoiceEvent failEvent;    // follows when the chance test fails
    std::string text;
    Requirement req;
    std::string blockedText;  // written by an applier when the choice's effect cannot be paid
    bool bHidden = false;     // the option shows no effect summary
};

inline void ChoiceEvent::AddChoice(const Choice& choice) { choices.push_back(choice); }
