// Choice events headless: skill tests as hard requirements and as chances, the follow-up and
// failure events, the cost check's blocked options and the end of a dialogue.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/script/Random.h"
#include "game/units/EffectApplier.h"
#include "game/events/Choice.h"

namespace {

// An applier with named values and a purse; it records what it was given.
class SkillApplier : public EffectApplier {
public:
    void ApplyEffect(Effect e) override
    {
        money += e.money;
        ++applied;
    }
    int GetValue(const std::string& name) override
    {
        auto it = values.find(name);
        return it == values.end() ? -1 : it->second;
    }
    void CheckEffect(Choice& choice) override
    {
        if (choice.choiceEvent.effect.money < 0 && -choice.choiceEvent.effect.money > money)
            choice.blockedText = "[Not enough credits]";
    }
    std::map<std::string, int> values;
    int money = 0;
    int applied = 0;
};

Choice Tested(const std::string& text, const std::string& skill, int level, bool required)
{
    Choice c;
    c.text = text;
    c.req.skill = skill;
    c.req.level = level;
    c.req.required = required;
    c.choiceEvent = ChoiceEvent("Passed");
    c.failEvent = ChoiceEvent("Failed");
    return c;
}

class ChoiceEventTest : public testing::Test {
protected:
    void SetUp() override
    {
        applier.values["Morale"] = 2;
        applier.money = 3;
        SetCurrentApplier(&applier);
    }
    void TearDown() override { SetCurrentApplier(nullptr); }
    SkillApplier applier;
};

TEST_F(ChoiceEventTest, HardRequirementsPruneOrMarkTheChoice)
{
    ChoiceEvent event("Start");
    event.AddChoice(Tested("Too hard", "Morale", 3, true));
    event.AddChoice(Tested("Just right", "Morale", 2, true));
    event.open = true;
    event.BuildOptions();
    ASSERT_EQ(event.choices.size(), 1u);
    ASSERT_EQ(event.ChoiceBox::choices.size(), 1u);
    EXPECT_EQ(event.ChoiceBox::choices[0].text, "(Morale) Just right");
    EXPECT_EQ(event.ChoiceBox::choices[0].kind, ChoiceOption::MARKED);
    // A hard requirement follows its event without a test prefix.
    event.Choose(0);
    EXPECT_EQ(event.effect.Text, "Passed");
}

TEST_F(ChoiceEventTest, ChanceTestsRollOnceAndFollowTheirOutcome)
{
    // Half the level asked: 50 %, passing when the drawn number is below 500.
    int passes = 0;
    SeedRandom(11);
    for (int round = 0; round < 200; ++round) {
        ChoiceEvent event("Start");
        event.AddChoice(Tested("Try", "Morale", 4, false));
        event.open = true;
        event.BuildOptions();
        ASSERT_EQ(event.ChoiceBox::choices.size(), 1u);
        EXPECT_EQ(event.ChoiceBox::choices[0].text, "(Morale 50%) Try");
        const bool passed = event.choices[0].req.passed;
        passes += passed ? 1 : 0;
        // A second evaluation at the same chance does not roll again.
        event.PruneChoices();
        EXPECT_EQ(event.choices[0].req.passed, passed);
        event.Choose(0);
        EXPECT_EQ(event.effect.Text, passed ? "[Test Passed] \n\nPassed" : "[Test Failed] \n\nFailed");
    }
    EXPECT_GT(passes, 60);
    EXPECT_LT(passes, 140);
}

TEST_F(ChoiceEventTest, AnUnknownSkillStaysUntestedAndFails)
{
    ChoiceEvent event("Start");
    event.AddChoice(Tested("Guess", "Telepathy", 1, false));
    event.open = true;
    event.BuildOptions();
    ASSERT_EQ(event.ChoiceBox::choices.size(), 1u);
    EXPECT_EQ(event.ChoiceBox::choices[0].text, "(Telepathy 0%) Guess");
    EXPECT_FALSE(event.choices[0].req.passed);
    event.Choose(0);
    EXPECT_EQ(event.effect.Text, "[Test Failed] \n\nFailed");
}

TEST_F(ChoiceEventTest, AnUnpayableChoiceIsBlockedAndALastEventCloses)
{
    ChoiceEvent event("Start");
    Choice costly;
    costly.text = "Bribe";
    costly.choiceEvent = ChoiceEvent("Paid");
    Effect price;
    price.money = -5;
    costly.choiceEvent.SetEffect(price);
    event.AddChoice(costly);
    event.open = true;
    event.BuildOptions();
    ASSERT_EQ(event.ChoiceBox::choices.size(), 1u);
    EXPECT_EQ(event.ChoiceBox::choices[0].text, "[Not enough credits] Bribe");
    EXPECT_EQ(event.ChoiceBox::choices[0].kind, ChoiceOption::DISABLED);

    // An event without choices ends the dialogue when its option is taken, applying its effect.
    ChoiceEvent last("The end");
    Effect gift;
    gift.money = 2;
    last.SetEffect(gift);
    last.open = true;
    last.BuildOptions();
    const int before = applier.money;
    last.Choose(0);
    EXPECT_FALSE(last.open);
    EXPECT_EQ(applier.money, before + 2);
}

}  // namespace
