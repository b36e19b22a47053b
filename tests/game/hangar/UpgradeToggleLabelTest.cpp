// The upgrade toggles' labels (the weapon upgrades' names under a weapon) in every language of the
// sample content, drawn on a toggle of the sample's size: each stays on one line inside the
// toggle's inner frame and above the core under it.
#include <algorithm>

#include "engine/core/Language.h"
#include "engine/ui/Localization.h"
#include "game/hangar/InventoryItem.h"
#include "game/units/Reactor.h"
#include "tests/game/board/DrawTestSupport.h"
#include "support/LogCapture.h"

namespace {
class UpgradeToggleLabelTest : public RecordedDrawTest {
protected:
    void TearDown() override
    {
        SetLanguage(1);
        ResetTextTables();
        RecordedDrawTest::TearDown();
    }
};
}  // namespace

TEST_F(UpgradeToggleLabelTest, EveryUpgradeNameFitsItsToggleInEveryLanguage)
{
    rec.texts = true;
    const char* labels[] = {"Prime_Ramfist_Upgrade1",   "Prime_Ramfist_Upgrade2",    "Ranged_Railbolt_Upgrade1",
                            "Science_Lobber_Upgrade1",  "Ranged_Lancebeam_Upgrade1", "Science_Flyover_Upgrade1",
                            "Prime_Rockfall_Upgrade1", "Passive_Skirmish_Upgrade1"};
    for (int language : {1, 2, 10, 11, 12, 15, 17}) {
        SetLanguage(language);
        test_support::LogCapture logged;
        LoadTextTables();
        logged.Take();
        for (const char* label : labels) {
            const std::string when = std::to_string(language) + " " + label;
            SkillToggle toggle("upgrade_upgrade_0");
            const Rect2D size = toggle.GetBoxRect();
            ASSERT_GT(size.w, 0) << when;
            toggle.hitRect = Rect2D(300, 400, size.w, size.h);
            toggle.SetText(label);
            toggle.ownSlots.slots = {0};
            rec.Clear();
            toggle.Render();

            const std::string text = GetText(label);
            const DrawCall* drawn = rec.FindText(text);
            ASSERT_NE(drawn, nullptr) << when;
            const DrawCall* core = rec.Find("ui/upgrade/power_off_bg.png");
            ASSERT_NE(core, nullptr) << when;
            const Rect2D& r = toggle.hitRect;
            // The inner frame: 2 in, 2 wide.
            EXPECT_GE(drawn->bx, r.x + 4.0f) << when << ": \"" << text << "\" leaves the toggle on the left";
            EXPECT_LE(drawn->bx + drawn->w, r.x + r.w - 4.0f) << when << ": \"" << text << "\" leaves it on the right";
            EXPECT_GE(drawn->by, r.y + 4.0f) << when << ": \"" << text << "\" runs over the toggle's top";
            EXPECT_LE(drawn->by + drawn->h, std::min(core->sy, core->ey))
                << when << ": \"" << text << "\" (" << drawn->h << " high) reaches the core under it";
        }
    }
}
