// The island's reward window and the reward boxes it shares with the store: the subheading beside
// the title, the power reward's label and caption, the boxes' outlines, the offers claimed once,
// and which of the map's windows takes a key.
#include "RewardsFixture.h"

namespace {

using rewards_test::RewardsTest;
using rewards_test::RewardsScreenTest;

TEST_F(RewardsScreenTest, TheRewardWindowsSubheadingStandsBesideItsTitleInEitherDirection)
{
    CorpReward& reward = SquadCtl().reward;
    reward.SetupRewards();
    for (const int language : {1, LANGUAGE_ARABIC}) {
        SetLanguage(language);
        const std::string where = GetLanguageName(language);
        reward.Open();
        DrawRecorder rec;
        rec.texts = true;
        g_fFrameDelta = 1.0f;
        for (int i = 0; i < 30; ++i) {
            rec.Clear();
            ScopedDrawRecording recording(rec);
            reward.Render();
        }
        const DrawCall* title = rec.FindText(GetText("Reward_Title"));
        const DrawCall* line = rec.FindText(GetText("Reward_Subheading"));
        ASSERT_TRUE(title && line) << where;
        const bool apart = line->bx >= title->bx + title->w || line->bx + line->w <= title->bx;
        EXPECT_TRUE(apart) << where << ": the title spans " << title->bx << ".." << title->bx + title->w
                           << ", the line under it " << line->bx << ".." << line->bx + line->w;
        EXPECT_GE(line->bx, static_cast<float>(reward.panelRect.x)) << where;
        EXPECT_LE(line->bx + line->w, static_cast<float>(reward.panelRect.x + reward.panelRect.w)) << where;
        reward.Close();
    }
}

// The box a recorded call covers on screen: a text's glyph box, an image's quad.
Rect2D CoveredBy(const DrawCall& c)
{
    const bool text = c.kind == DRAWCALL_TEXT;
    const float left = text ? c.bx : c.sx, top = text ? c.by : c.sy;
    const float right = text ? c.bx + c.w : c.ex, bottom = text ? c.by + c.h : c.ey;
    const int x = static_cast<int>(std::floor(left)), y = static_cast<int>(std::floor(top));
    return Rect2D(x, y, static_cast<int>(std::ceil(right)) - x, static_cast<int>(std::ceil(bottom)) - y);
}

bool Intersect(const Rect2D& a, const Rect2D& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Holds(const Rect2D& outer, const Rect2D& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

std::string Describe(const Rect2D& r)
{
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

// The yellow texts of a frame: the overpower labels and captions of power offers.
std::vector<const DrawCall*> YellowTexts(const DrawRecorder& rec)
{
    std::vector<const DrawCall*> found;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_TEXT && c.w > 0.0f && c.colour.r > 0.99f && c.colour.g > 0.99f &&
            std::fabs(c.colour.b - 50.0f / 255.0f) < 0.01f)
            found.push_back(&c);
    return found;
}

// The grid the offers are judged against: full, with the overpower given.
void FillGrid(PowerBar& grid, int overflow)
{
    grid.value = grid.max;
    grid.overflow = overflow;
}

// A power reward's box (the island's reward window, the store's large entry): the label over the
// amount reads whole, clear of the "+N" row and of the power picture, and all of it stays in the box.
TEST_F(RewardsScreenTest, ThePowerRewardsLabelClearsItsAmountAndPicture)
{
    struct Case {
        int power;
        int difficulty;
        int overflow;
        std::string label;  // the label the grid gives for the offer
        int shown;          // the amount the row shows
    };
    const Case cases[] = {
        {2, 1, 0, GetText("Effect_GridBonus", "4"), 2},  // the island's offer on a full grid
        {1, 1, 9, GetText("Effect_GridBonus", "2"), 1},
        {2, 1, 24, GetText("Effect_GridBonus", "1"), 2},  // the overpower tops out at its limit
        {2, 3, 0, GetText("Effect_GridBonus", "8"), 4},   // the hardest difficulty doubles the power
        {2, 1, MAX_OVERFLOW, GetText("Effect_MaxPower"), 2},
    };
    for (const Case& c : cases) {
        SetDifficulty(c.difficulty);
        FillGrid(Map().grid, c.overflow);
        Effect offer;
        offer.power = c.power;
        DrawRecorder rec;
        rec.texts = true;
        Rect2D box;
        {
            ScopedDrawRecording recording(rec);
            box = offer.DrawBox(g_ActiveLua, 400, 300, GL_Color(73, 92, 121, 1.0f));
        }
        const std::string what = "power " + std::to_string(c.power) + ", difficulty " +
                                 std::to_string(c.difficulty) + ", overpower " + std::to_string(c.overflow);
        const std::vector<const DrawCall*> labels = YellowTexts(rec);
        ASSERT_EQ(labels.size(), 1u) << what;
        EXPECT_EQ(labels[0]->image, c.label) << what;
        const Rect2D label = CoveredBy(*labels[0]);
        const std::vector<const DrawCall*> amounts = [&] {
            std::vector<const DrawCall*> found;
            for (const DrawCall& call : rec.calls)
                if (call.kind == DRAWCALL_TEXT && call.image == "+" + std::to_string(c.shown) && call.w > 0.0f)
                    found.push_back(&call);
            return found;
        }();
        const std::vector<const DrawCall*> pictures = rec.FindAll("combat/icons/icon_power.png");
        ASSERT_FALSE(amounts.empty()) << what;
        ASSERT_EQ(pictures.size(), 1u) << what;
        // The box's inside: within its 2-wide frame.
        const Rect2D inside = box.Inset(2);
        EXPECT_TRUE(Holds(inside, label)) << what << ": label " << Describe(label) << " in " << Describe(inside);
        for (const DrawCall* amount : amounts) {
            const Rect2D r = CoveredBy(*amount);
            EXPECT_FALSE(Intersect(label, r)) << what << ": label " << Describe(label) << " over the amount "
                                              << Describe(r);
            EXPECT_TRUE(Holds(inside, r)) << what << ": amount " << Describe(r) << " in " << Describe(inside);
        }
        const Rect2D picture = CoveredBy(*pictures[0]);
        EXPECT_FALSE(Intersect(label, picture)) << what << ": label " << Describe(label) << " over the picture "
                                                << Describe(picture);
        EXPECT_TRUE(Holds(inside, picture)) << what << ": picture " << Describe(picture) << " in "
                                            << Describe(inside);
    }
}

// The store's power entry: its caption (the overpower it gives, or that the grid is full) lies
// inside the entry's footer, within the side frames, whatever the grid gives.
TEST_F(RewardsScreenTest, ThePowerEntrysCaptionStaysInsideItsBox)
{
    Store().RollStock(2);
    SquadCtl().bank.reputation = 7;
    StoreItem* entry = nullptr;
    for (StoreItem& item : Store().stock)
        if (item.IsPurchase() && item.effect.power > 0)
            entry = &item;
    ASSERT_NE(entry, nullptr) << "the stock holds grid power";
    ASSERT_NE(entry->effect.stock, 0);
    // Where the store puts its supplies.
    entry->x = 880;
    entry->y = 163;
    struct Case {
        int difficulty;
        int overflow;
        std::string caption;
    };
    const int power = entry->effect.power;
    ASSERT_EQ(power, 1) << "the captions below are for one point of power";
    const Case cases[] = {
        {1, 0, GetText("Store_GridBonus", "2")},
        {1, 24, GetText("Store_GridBonus", "1")},
        {3, 8, GetText("Store_GridBonus", "3")},  // doubled power: two points from 8, then one from 10
        {3, 0, GetText("Store_GridBonus", "4")},
        {1, MAX_OVERFLOW, GetText("Store_MaxPower")},
    };
    for (const Case& c : cases) {
        SetDifficulty(c.difficulty);
        FillGrid(Map().grid, c.overflow);
        for (bool hovered : {false, true}) {
            entry->hovered = hovered;
            DrawRecorder rec;
            rec.texts = true;
            Rect2D box;
            {
                ScopedDrawRecording recording(rec);
                box = entry->Render(false);
            }
            const std::string what = "difficulty " + std::to_string(c.difficulty) + ", overpower " +
                                     std::to_string(c.overflow) + (hovered ? ", hovered" : "");
            ASSERT_EQ(entry->GetBoxType(false), 4) << what << ": a captioned entry has a footer";
            const std::vector<const DrawCall*> captions = YellowTexts(rec);
            ASSERT_EQ(captions.size(), 1u) << what;
            EXPECT_EQ(captions[0]->image, c.caption) << what;
            // The footer of a 64 x 89 entry: 23 high, 66 below the top, inside its 2-wide frames.
            const Rect2D footer(box.x + 2, box.y + 66, box.w - 4, 23 - 2);
            const Rect2D r = CoveredBy(*captions[0]);
            EXPECT_TRUE(Holds(footer, r)) << what << ": \"" << c.caption << "\" " << Describe(r) << " in the footer "
                                          << Describe(footer);
            // A caption squeezed past reading is no fit.
            EXPECT_GE(r.h, 8) << what << ": \"" << c.caption << "\" is too small to read";
        }
    }
    entry->hovered = false;
}

// A reward box's outer outline stands 2 units outside the box on every side, whatever the reward.
TEST_F(RewardsScreenTest, ARewardBoxsOuterOutlineStandsTwoOutside)
{
    Effect core;
    core.cores = 1;
    Effect power;
    power.power = 1;
    Effect weapon;
    weapon.weapon = Store().stock[0].effect.weapon;
    weapon.ResolveDrops(g_ActiveLua, 0, test_support::Achievements());
    for (const Effect* e : {&core, &power, &weapon}) {
        DrawRecorder rec;
        Rect2D box;
        {
            ScopedDrawRecording recording(rec);
            box = e->DrawBox(g_ActiveLua, 100, 100, GL_Color(73, 92, 121, 1.0f));
        }
        const DrawCall* outer = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_OUTLINE && (!outer || c.sx < outer->sx))
                outer = &c;
        ASSERT_NE(outer, nullptr);
        SCOPED_TRACE(e->GetSummaryText());
        EXPECT_FLOAT_EQ(outer->sx, static_cast<float>(box.x - 2));
        EXPECT_FLOAT_EQ(outer->sy, static_cast<float>(box.y - 2));
        EXPECT_FLOAT_EQ(outer->ex, static_cast<float>(box.x + box.w + 2));
        EXPECT_FLOAT_EQ(outer->ey, static_cast<float>(box.y + box.h + 2));
    }
}

// On the map a key reaches the upgrade screen (a mech's key opens it) but is not taken from the
// map's own keys; a squad window that stands open takes it.
TEST_F(RewardsTest, OnlyAnOpenSquadWindowTakesAKey)
{
    int mechKey = -1;
    for (int k = 32; k < 128 && mechKey < 0; ++k)
        if (IsHotkey(HOTKEY_SELECT_MECH1, k))
            mechKey = k;
    ASSERT_GE(mechKey, 0) << "the first mech has a key";
    for (FocusWindow* w : SquadCtl().GetWindowList())
        w->open = false;
    EXPECT_FALSE(SquadCtl().KeyDown(INPUT_PRESSED, mechKey));
    EXPECT_TRUE(SquadCtl().research.IsOpen()) << "the key opened the upgrade screen";
    EXPECT_TRUE(SquadCtl().KeyDown(INPUT_PRESSED, mechKey)) << "the open screen takes the next key";
    EXPECT_FALSE(SquadCtl().KeyDown(INPUT_RELEASED, mechKey)) << "a release is never taken";
}

TEST_F(RewardsTest, RewardWindowOffersAreFixedAndClaimedOnce)
{
    CorpReward& reward = SquadCtl().reward;
    reward.SetupRewards();
    ASSERT_EQ(reward.rewards.size(), 3u);
    EXPECT_EQ(reward.rewards[0].stock, 1);
    EXPECT_FALSE(reward.rewards[1].pilot.empty());
    EXPECT_TRUE(reward.rewards[1].pilotObject);
    EXPECT_EQ(reward.rewards[2].power, 2);
    reward.Open();
    const size_t stored = Stored().size();
    reward.hoveredReward = 1;
    reward.ClaimReward();
    EXPECT_TRUE(reward.claimed);
    ASSERT_EQ(Stored().size(), stored + 1);
    EXPECT_TRUE(Stores(reward.rewards[1].pilotObject)) << "the offered pilot itself";
    EXPECT_EQ(reward.rewards[1].stock, 0);
    reward.ClaimReward();
    EXPECT_EQ(Stored().size(), stored + 1) << "a taken offer is sold out";
}

}  // namespace
