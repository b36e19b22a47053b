// The confirmation box with the large-text setting, on the sample content's texts and fonts: the
// question asked when a new game would end the run in progress keeps its question line clear of
// the Yes and No buttons, in English and in a right-to-left language whose line is longer.
#include <algorithm>

#include "Utilities/FontControl.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/ui/ConfirmBox.h"
#include "engine/ui/Localization.h"
#include "tests/game/board/DrawTestSupport.h"
#include "support/LogCapture.h"

namespace {
class ConfirmBoxLargeTextTest : public RecordedDrawTest {
protected:
    void TearDown() override
    {
        SetSetting("large_font", 0);
        SetLanguage(1);
        FontControl::ClearStyleCache();
        ResetTextTables();
        RecordedDrawTest::TearDown();
    }
};
}  // namespace

TEST_F(ConfirmBoxLargeTextTest, TheQuestionLineStaysClearOfTheAnswers)
{
    rec.texts = true;
    for (int language : {1, 17}) {
        for (int large : {0, 1}) {
            SetLanguage(language);
            SetSetting("large_font", large);
            // The text styles come from the font script, which answers by the setting.
            FontControl::LoadFontScript();
            test_support::LogCapture logged;
            LoadTextTables();
            logged.Take();
            const std::string when = std::to_string(language) + (large ? " large" : " normal");

            ConfirmBox box;
            box.Ask(false, true, "NewGame_Confirm");
            rec.Clear();
            logged.Take();
            box.Render();
            logged.Take();

            const DrawCall* body = rec.FindText(GetText("NewGame_Confirm"));
            const DrawCall* question = rec.FindText(GetText("Confirm_Question"));
            ASSERT_NE(body, nullptr) << when;
            ASSERT_NE(question, nullptr) << when;
            const Rect2D& yes = box.yesButton.hitRect;
            const Rect2D& no = box.noButton.hitRect;
            const float answersTop = static_cast<float>(std::min(yes.y, no.y));
            EXPECT_LE(body->by + body->h, question->by) << when << ": the text runs into the question";
            EXPECT_LE(question->by + question->h, answersTop)
                << when << ": the question (" << question->h << " high) reaches the buttons";
            // Everything inside the window.
            EXPECT_GE(question->by, static_cast<float>(box.boxRect.y)) << when;
            EXPECT_LE(static_cast<float>(yes.y + yes.h), static_cast<float>(box.boxRect.y + box.boxRect.h)) << when;
        }
    }
}

// The message and the question follow the large-text setting together. The box asks its own
// question line as its message, so that both are the same letters: the message never gets smaller
// with large text than without it, and the question (a title style a few sizes above the text
// style) never dwarfs the message it follows.
TEST_F(ConfirmBoxLargeTextTest, TheMessageAndTheQuestionGrowTogether)
{
    rec.texts = true;
    for (int language : {1, 15, 17}) {
        float normalMessage = 0.0f;
        for (int large : {0, 1}) {
            SetLanguage(language);
            SetSetting("large_font", large);
            FontControl::LoadFontScript();
            test_support::LogCapture logged;
            LoadTextTables();
            logged.Take();
            const std::string when = std::to_string(language) + (large ? " large" : " normal");

            ConfirmBox box;
            box.Ask(false, true, "Confirm_Question");
            rec.Clear();
            logged.Take();
            box.Render();
            logged.Take();

            const std::string line = GetText("Confirm_Question");
            std::vector<const DrawCall*> drawn;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_TEXT && c.image == line)
                    drawn.push_back(&c);
            ASSERT_EQ(drawn.size(), 2u) << when << ": the message and the question";
            const float message = drawn[0]->h;
            const float question = drawn[1]->h;
            ASSERT_GT(message, 0.0f) << when;
            EXPECT_LE(question, message * 1.3f)
                << when << ": the question is " << question << " high under a message " << message << " high";
            if (large) {
                EXPECT_GE(message, normalMessage)
                    << when << ": the message is " << message << " high, " << normalMessage << " without large text";
            } else {
                normalMessage = message;
            }
        }
    }
}
