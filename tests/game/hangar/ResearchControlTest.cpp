// The upgrade screen's rules on a squad of three test mechs, headless: installing and taking out
// reactor cores, the price in cores taken from the mechs, weapon power, equipping from and into
// the storage, the storage's pages and its save entries (also a damaged stored size).
#include "ResearchControlFixture.h"

namespace {
using research_test::ResearchControlTest;

TEST_F(ResearchControlTest, CoresGoInAndComeOutAsThePurseAllows)
{
    // One row per case: the selected mech's reactor and purse before, what is done, and after.
    enum Action { INSTALL, INSTALL_TWICE_UNDO, UNDO };
    // The fields up to purse are the state before the action. undoAfter counts free and used undo
    // cores together. In the full-reactor row 8 normal, 1 used and 1 undo core make ten, and the 5
    // bonus power is not counted.
    struct Case {
        const char* what;
        int normal, used, bonus, undo, usedUndo, purse;
        Action action;
        bool result;
        int undoAfter, purseAfter;
    } cases[] = {
        {"a core from the purse", 0, 0, 0, 0, 0, 2, INSTALL, true, 1, 1},
        {"an empty purse", 0, 0, 0, 0, 0, 0, INSTALL, false, 0, 0},
        {"nine cores and bonus power take a tenth", 9, 0, 5, 0, 0, 1, INSTALL, true, 1, 0},
        {"ten cores take no more, whatever the bonus", 8, 1, 5, 1, 0, 3, INSTALL, false, 1, 3},
        {"two installed and undone go back", 0, 0, 0, 0, 0, 2, INSTALL_TWICE_UNDO, true, 0, 2},
        {"nothing to undo", 2, 0, 0, 0, 0, 1, UNDO, false, 0, 1},
        {"used undo cores come out too", 0, 0, 0, 1, 2, 0, UNDO, true, 0, 3},
    };
    for (const Case& c : cases) {
        screen->SelectMech(1);
        // Every row overwrites all the reactor's counts and the purse, so no row depends on the
        // one before.
        SetReactor(1, c.normal, c.used, c.bonus, c.undo, c.usedUndo);
        bank.cores = c.purse;
        bool result = false;
        if (c.action == INSTALL) {
            result = screen->InstallCore();
        } else if (c.action == INSTALL_TWICE_UNDO) {
            ASSERT_TRUE(screen->InstallCore()) << c.what;
            ASSERT_TRUE(screen->InstallCore()) << c.what;
            EXPECT_EQ(bank.cores, c.purse - 2) << c.what;
            // One call takes out all undo cores, not just the last: the purse went from 2 to 0 and
            // must be back at 2.
            result = screen->RemoveCore();
        } else {
            result = screen->RemoveCore();
        }
        const Reactor& r = mechs[1]->GetReactor();
        EXPECT_EQ(result, c.result) << c.what;
        // An undo core may be free or in use, so both counts are added; a core left behind in use
        // would not show in iUndoPower alone.
        EXPECT_EQ(r.iUndoPower + r.iUsedUndo, c.undoAfter) << c.what;
        EXPECT_EQ(bank.cores, c.purseAfter) << c.what;
        EXPECT_LE(r.GetCoreCount(), ResearchControl::kMaxCores) << c.what;
    }
}

// Follows one core through its whole way: bought from the purse, spent on a weapon that costs 1,
// then taken back out, which must unpower the weapon and refund the purse.
TEST_F(ResearchControlTest, UndoingCoresSwitchesOffWhatTheyPaidFor)
{
    screen->SelectMech(1);
    std::shared_ptr<Skill> bolt = screen->items[0]->GetWeapon();
    ASSERT_TRUE(bolt);
    ASSERT_EQ(bolt->GetPowerCost(), 1);
    // Start from an unpowered weapon and an empty reactor.
    SetReactor(1, 0, 0, 0, 0, 0);
    // SetReactor changed only the reactor's counts, so the weapon's own slots are emptied too
    // before the mech's power is worked out again.
    bolt->ClearPower();
    mechs[1]->UpdatePower();
    bank.cores = 1;
    EXPECT_FALSE(screen->SetWeaponPowered(true, bolt));
    ASSERT_TRUE(screen->InstallCore());
    EXPECT_TRUE(screen->SetWeaponPowered(true, bolt));
    // The slot records which kind of power fills it. POWER_UNDO ties the weapon to the core just
    // installed, which can still be taken out.
    EXPECT_EQ(bolt->GetPowerSlots().slots, std::vector<int>{POWER_UNDO});
    EXPECT_TRUE(mechs[1]->HasPoweredWeapon());
    ASSERT_TRUE(screen->RemoveCore());
    EXPECT_FALSE(bolt->GetPowerSlots().IsPowered());
    EXPECT_EQ(bank.cores, 1);
}

// Mechs pay in squad order, each as much as it has. With undo cores 1, 0 and 4 and a price of 3,
// the first pays 1, the second nothing and the third 2, which leaves it 2. If they cannot cover
// the price, what they have is taken and the smaller count is returned.
TEST_F(ResearchControlTest, ThePriceInCoresIsTakenInSquadOrderAndCounted)
{
    struct Case {
        const char* what;
        int undo[3];
        int price;
        int taken;
        int left[3];
    } cases[] = {
        {"first and third mech pay", {1, 0, 4}, 3, 3, {0, 0, 2}},
        {"only part can be paid", {1, 1, 0}, 5, 2, {0, 0, 0}},
        {"nothing asked", {2, 2, 2}, 0, 0, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        for (int m = 0; m < 3; ++m)
            SetReactor(m, 0, 0, 0, c.undo[m], 0);
        bank.cores = 7;
        EXPECT_EQ(screen->RemoveCores(c.price), c.taken) << c.what;
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(mechs[static_cast<size_t>(m)]->GetReactor().iUndoPower, c.left[m]) << c.what << " mech " << m;
        // Unlike RemoveCore, which refunds the purse, cores taken as a price are gone, so the
        // purse stays at 7.
        EXPECT_EQ(bank.cores, 7) << c.what;
    }
}

// The indexes used here are places in the screen's item list: 0 and 1 are the mech's weapon slots,
// 2 is its pilot slot, and stored items start at 3.
TEST_F(ResearchControlTest, WeaponsMoveBetweenTheMechAndTheStorage)
{
    screen->SelectMech(1);
    std::shared_ptr<Skill> bolt = screen->items[0]->GetWeapon();
    ASSERT_TRUE(bolt);
    Reactor& r = mechs[1]->GetReactor();
    const int freeBefore = r.GetFreePower();
    // Whether the weapon starts powered is read, not assumed; the free power expected after the
    // move rises by 1 only if it was.
    const bool powered = bolt->GetPowerSlots().IsPowered();

    // Into the storage: the slot empties, the mech loses the weapon and its power comes back.
    screen->InstallItem(0, ResearchControl::kToStorage);
    EXPECT_FALSE(screen->items[0]->GetWeapon());
    ASSERT_EQ(screen->GetStoredCount(), 1);
    EXPECT_EQ(screen->items[3]->GetWeapon(), bolt);
    EXPECT_FALSE(mechs[1]->HasPoweredWeapon());
    EXPECT_EQ(r.GetFreePower(), freeBefore + (powered ? 1 : 0));
    EXPECT_FALSE(bolt->GetPowerSlots().IsPowered());

    // And back: the stored weapon goes into the first slot, the storage compacts.
    screen->InstallItem(3, 0);
    EXPECT_EQ(screen->items[0]->GetWeapon(), bolt);
    EXPECT_EQ(screen->GetStoredCount(), 0);
    EXPECT_EQ(mechs[1]->GetWeapons(false).back(), bolt);

    // A lone second weapon moves up into the first slot.
    screen->AddWeapon("Science_Lobber");
    ASSERT_EQ(screen->GetStoredCount(), 1);
    screen->InstallItem(3, 1);
    std::shared_ptr<Skill> lobber = screen->items[1]->GetWeapon();
    ASSERT_TRUE(lobber);
    // Slot 0 is emptied while the lobber sits in slot 1, so the lobber must end up in slot 0 and
    // leave slot 1 empty.
    screen->InstallItem(0, ResearchControl::kToStorage);
    EXPECT_EQ(screen->items[0]->GetWeapon(), lobber);
    EXPECT_FALSE(screen->items[1]->GetWeapon());

    // A pilot is no weapon: it is refused by a weapon slot.
    screen->AddPilot("Pilot_Welder");
    // The bolt weapon is back in the storage by now, so the pilot is not at index 3; a new item is
    // added at the end of the list.
    const int pilotIndex = static_cast<int>(screen->items.size()) - 1;
    EXPECT_FALSE(screen->AcceptsDrop(0, pilotIndex));
    EXPECT_TRUE(screen->AcceptsDrop(2, pilotIndex));
    // The first argument is the slot and the second the item dragged: here the weapon in slot 0 is
    // refused by the pilot slot.
    EXPECT_FALSE(screen->AcceptsDrop(2, 0));
}

TEST_F(ResearchControlTest, TheStoragePagesFollowWhatIsStored)
{
    // storageView is the index of the first item shown. A page holds three, so the pages start at
    // 3, 6 and so on, and the fourth stored item, at index 6, opens the second page.
    EXPECT_EQ(screen->storageView, 3);
    for (int i = 0; i < 3; ++i)
        screen->AddWeapon("Ranged_Railbolt");
    EXPECT_EQ(screen->storageView, 3);
    screen->AddWeapon("Science_Lobber");
    EXPECT_EQ(screen->storageView, 6) << "the fourth item shows on the second page";
    screen->FixStoragePaging();
    EXPECT_TRUE(screen->pageUp.IsEnabled());
    EXPECT_FALSE(screen->pageDown.IsEnabled());
    // Wheel down on the last page and up past the first change nothing.
    screen->HandleClick(2, 2);
    EXPECT_EQ(screen->storageView, 6);
    screen->HandleClick(1, 2);
    EXPECT_EQ(screen->storageView, 3);
    screen->HandleClick(1, 2);
    EXPECT_EQ(screen->storageView, 3);
    screen->HandleClick(2, 2);
    EXPECT_EQ(screen->storageView, 6);
    // Taking the fourth out brings the view back on the next frame.
    screen->RemoveFromStorage("Science_Lobber");
    screen->CompactStorage();
    // With three items left the last index is 5, so a page starting at 6 would be empty; this call
    // moves the view back to 3.
    screen->FixStoragePaging();
    EXPECT_EQ(screen->storageView, 3);
    EXPECT_EQ(screen->GetStoredCount(), 3);
}

// storage_size is not the number of stored items but one past the last index: 3 when the storage
// is empty, 5 when entries 3 and 4 are filled.
TEST_F(ResearchControlTest, StoredEntriesSaveLoadAndSaveTheSameText)
{
    EXPECT_NE(SaveText().find("[\"storage_size\"] = 3"), std::string::npos) << "an empty storage writes 3";
    screen->AddWeapon("Ranged_Railbolt");
    screen->AddPilot("Pilot_Welder");
    const std::string first = SaveText();
    EXPECT_NE(first.find("[\"storage_size\"] = 5"), std::string::npos) << first;
    EXPECT_NE(first.find("[\"storage_3\"] = {[\"weapon\"] = \"Ranged_Railbolt\""), std::string::npos) << first;
    EXPECT_NE(first.find("[\"storage_4\"] = {[\"pilot\"] = true"), std::string::npos) << first;

    ResearchControl loaded{g_ActiveLua};
    loaded.SetMechs(mechs);
    LoadText(loaded, first);
    ASSERT_EQ(loaded.GetStoredCount(), 2);
    EXPECT_EQ(loaded.items[3]->GetId(), "Ranged_Railbolt");
    EXPECT_EQ(loaded.items[4]->GetId(), "Pilot_Welder");
    LuaWriter w;
    w.BeginTable("SquadData");
    loaded.SaveStorage(w);
    w.EndTable();
    // Comparing the whole text also covers the fields of an entry that the checks above do not
    // look at.
    EXPECT_EQ(w.text, first);
}

// The first row has entries 3 and 5, so its size is cut to 6: indexes 3, 4 and 5 are loaded, with
// 4 as an empty gap, and the stored count is 3 until compacting. Where no usable entry or size is
// present, nothing is stored.
TEST_F(ResearchControlTest, ADamagedStoredSizeIsCappedByTheEntriesPresent)
{
    struct Case {
        const char* what;
        const char* text;
        int stored;
    } cases[] = {
        {"huge size, two entries", "SquadData = {storage_size = 2000000000, storage_3 = {weapon = \"Ranged_Railbolt\"}, "
                                   "storage_5 = {pilot = true}}", 3},
        {"negative size", "SquadData = {storage_size = -7, storage_3 = {weapon = \"Ranged_Railbolt\"}}", 0},
        {"no size", "SquadData = {storage_3 = {weapon = \"Ranged_Railbolt\"}}", 0},
        {"a key that only looks like an entry", "SquadData = {storage_size = 99999999, storage_x = {}, "
                                                "storage_99999999999999999999 = {}}", 0},
    };
    for (const Case& c : cases) {
        ResearchControl loaded{g_ActiveLua};
        const auto start = std::chrono::steady_clock::now();
        Logged([&] { LoadText(loaded, c.text); });
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Catches a load that loops up to the size given in the text: two billion steps would run
        // far over the limit, which is scaled to the machine's speed.
        EXPECT_LT(seconds, 5.0 * test_support::WallClockScale()) << c.what;
        EXPECT_EQ(loaded.GetStoredCount(), c.stored) << c.what;
        loaded.CompactStorage();
        EXPECT_LE(loaded.GetStoredCount(), 2) << c.what;
    }
    // The pilot table without an id makes the default pilot.
    ResearchControl loaded{g_ActiveLua};
    LoadText(loaded, cases[0].text);
    // This screen was not compacted, so the pilot still has the index of its own key, storage_5.
    EXPECT_EQ(loaded.items[5]->GetId(), "Pilot_Soldier");
}

// The width starts at 175 and grows by 10 until the text fits or the width passes the unwrapped
// one. For the word 600 wide whose height stays at 80, that is 43 steps, ending at 605. A box of
// 90 still refuses a text 80 high, so the box's height is not the only limit.
TEST(UpgradeTestBoxTest, TheWrapWidthGrowsUntilTheTextFitsOrCannotWrapAnyMore)
{
    struct Case {
        const char* what;
        int unwrapped;
        int boxHeight;
        std::function<int(int)> heightAt;
        int wrap;
    } cases[] = {
        {"fits at once", 400, 90, [](int) { return 40; }, 175},
        {"fits after two steps", 400, 90, [](int w) { return w < 195 ? 80 : 60; }, 195},
        {"one long word never gets shorter", 600, 30, [](int) { return 80; }, 605},
        {"taller than the box but not 65", 400, 30, [](int w) { return w < 215 ? 50 : 20; }, 215},
    };
    for (const Case& c : cases) {
        int calls = 0;
        const int wrap = FitTestTextWrap(175, c.unwrapped, c.boxHeight, [&](int w) {
            ++calls;
            return c.heightAt(w);
        });
        EXPECT_EQ(wrap, c.wrap) << c.what;
        EXPECT_LT(calls, 100) << c.what;
    }
}

TEST_F(ResearchControlTest, AMissingLayoutLocationMapsToASafePosition)
{
    EXPECT_EQ(SafeLayoutPoint(Point()), Point(-10000, -10000));
    EXPECT_EQ(SafeLayoutPoint(Point(3, 4)), Point(3, 4));
    // Replaces the script function for this test, so that every name asked for comes back without
    // a location.
    Run("function GetImageLoc(name) return nil end");
    Point p;
    std::string log = Logged([&] { p = UpgradeLoc(g_ActiveLua, "upgrade_nowhere"); });
    EXPECT_EQ(p, Point(-10000, -10000));
    // Offsets the screen adds stay far from the integer limits.
    Point moved = p + Point(-202, 40);
    EXPECT_EQ(moved, Point(-10202, -9960));
}

}  // namespace
