/*
 * Lets one dialog window walk through a chain of scripted events. Building the options has the
 * appliers score the skill tests, drops choices whose hard requirement failed and hands the
 * remaining lines to the box. Update later picks up the chosen index, and Choose applies the
 * current effect and loads the follow-up into the same object. An option's index is also its index
 * in choices, so that list must not change while the box waits for an answer.
 */
#include "game/events/Choice.h"

#include "engine/script/Random.h"
#include "game/units/EffectApplier.h"

void EffectApplier::EvaluateChoices(std::vector<Choice>& list)
{
    for (Choice& choice : list) {
        // Done before the skill test, so a choice without a requirement gets its cost check too.
        CheckEffect(choice);
        Requirement& r = choice.req;
        if (r.skill.empty())
            continue;
        const int level = GetValue(r.skill);
        if (level == -1)
            continue;
        if (r.required) {
            r.passed = r.passed || level >= r.level;
            continue;
        }
        // The result is rolled here, before the player picks. Level 3 against 4 gives 0.75:
        // bestChance becomes 75 and a roll below 0.75 passes. An applier whose percentage is not
        // above the stored one changes nothing.
        const float ratio = r.level != 0 ? static_cast<float>(level) / static_cast<float>(r.level) : 1.0f;
        if (ratio * 100.0f > static_cast<float>(r.bestChance)) {
            r.bestChance = static_cast<int>(ratio * 100.0f);
            r.passed = ratio > static_cast<float>(EngineRand() % 1000) / 1000.0f;
        }
    }
}

Choice::Choice() = default;

ChoiceEvent::ChoiceEvent()
{
    if (EffectApplier* applier = GetCurrentApplier())
        appliers.push_back(applier);
}

ChoiceEvent::ChoiceEvent(const std::string& text) : ChoiceEvent() { effect.Text = text; }

ChoiceEvent::ChoiceEvent(const ChoiceEvent& other) : ChoiceBox() { CopyFrom(other); }

ChoiceEvent& ChoiceEvent::operator=(const ChoiceEvent& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

ChoiceEvent::~ChoiceEvent() = default;

// The box's widgets are not shared between copies: a copy carries the event's content and builds
// its own options when shown.
void ChoiceEvent::CopyFrom(const ChoiceEvent& other)
{
    startText = other.startText;
    effect = other.effect;
    choices = other.choices;
    appliers = other.appliers;
    hiddenEffects = other.hiddenEffects;
    uniqueMech = other.uniqueMech;
}

void ChoiceEvent::AddChoice(const Choice& choice) { choices.push_back(choice); }

void ChoiceEvent::Update()
{
    if (open && chosen != -1) {
        // Both fields are reset before the call because Choose may reopen the box for the
        // follow-up; a reset afterwards would shut it again.
        open = false;
        const int index = chosen;
        chosen = -1;
        Choose(index);
    }
}

void ChoiceEvent::PruneChoices()
{
    // The appliers all answer before anything is dropped, so one that meets the level is enough. A
    // failed chance test stays, since it leads to failEvent.
    for (EffectApplier* applier : appliers)
        applier->EvaluateChoices(choices);
    std::vector<Choice> kept;
    for (Choice& c : choices)
        if (c.req.skill.empty() || !c.req.required || c.req.passed)
            kept.push_back(c);
    choices = kept;
}

void ChoiceEvent::ApplyAll()
{
    for (EffectApplier* applier : appliers)
        applier->ApplyEffect(effect);
}

void ChoiceEvent::PrepareAll()
{
    for (EffectApplier* applier : appliers)
        applier->PrepareEffect(effect);
}

void ChoiceEvent::NotifyAll()
{
    for (EffectApplier* applier : appliers)
        applier->Notify();
}

void ChoiceEvent::BuildOptions()
{
    PruneChoices();
    std::string body = effect.Text;
    std::vector<ChoiceOption> options;
    for (const Choice& c : choices) {
        bool hidden = hiddenEffects || c.bHidden;
        std::string line = c.text;
        if (!c.req.skill.empty()) {
            std::string pct;
            if (!c.req.required) {
                pct = " " + std::to_string(c.req.bestChance) + "%";
                hidden = hidden || c.choiceEvent.effect.manual.empty();
            }
            const std::string prefix = "(" + c.req.skill + pct + ") ";
            line = prefix + line;
            if (!c.req.Text.empty())
                body += " \n\n" + prefix + c.req.Text;
        }
        int kind = c.req.required && !c.req.skill.empty() ? ChoiceOption::MARKED : ChoiceOption::NORMAL;
        if (!c.blockedText.empty()) {
            line = c.blockedText + " " + line;
            kind = ChoiceOption::DISABLED;
        }
        ChoiceOption option(line, kind);
        option.extra = hidden ? std::string() : c.choiceEvent.effect.GetSummaryText();
        options.push_back(option);
    }
    PrepareAll();
    SetChoices(body, options);
    extraText = effect.GetSummaryText();
    // Update only answers an open box, so an event that did not open it has its effect applied
    // here at once.
    if (!open) {
        ApplyAll();
        NotifyAll();
    }
}

// The next event comes by value because it may live inside choices, which is overwritten here. The
// appliers and flags of this event stay in force.
void ChoiceEvent::Replace(ChoiceEvent next, const std::string& prefix)
{
    effect = next.effect;
    choices = next.choices;
    if (!prefix.empty())
        effect.Text = prefix + effect.Text;
    BuildOptions();
}

void ChoiceEvent::Choose(int index)
{
    if (index == -1 || (!choices.empty() && index >= static_cast<int>(choices.size())))
        return;
    // This applies the event on show, not the option picked: the option's effect belongs to the
    // follow-up, which has its own turn.
    ApplyAll();
    if (choices.empty()) {
        FocusWindow::Close();
        NotifyAll();
        return;
    }
    const Choice chosenChoice = choices[static_cast<size_t>(index)];
    if (chosenChoice.req.skill.empty()) {
        Replace(chosenChoice.choiceEvent, "");
        return;
    }
    std::string prefix;
    if (!chosenChoice.req.required)
        prefix = chosenChoice.req.passed ? "[Test Passed] \n\n" : "[Test Failed] \n\n";
    Replace(chosenChoice.req.passed ? chosenChoice.choiceEvent : chosenChoice.failEvent, prefix);
}
