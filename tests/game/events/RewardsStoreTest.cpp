// The corporate store's rules on the sample content, headless: the stock, buying and selling, the
// undo (also after a save and load, and of the power an item drew), the challenges a purchase
// breaks, and the store's and the rewards' save entries.
#include <algorithm>

#include "RewardsFixture.h"

namespace {

using rewards_test::RewardsTest;
using rewards_test::RewardsScreenTest;

TEST_F(RewardsTest, StockShapeFollowsTheIslandCount)
{
    for (int n : {0, 1, 2, 5}) {
        Store().RollStock(n);
        ASSERT_EQ(Store().stock.size(), 6u) << n;
        int weapons = 0, soldOut = 0;
        for (int i = 0; i < 4; ++i) {
            const Effect& e = Store().stock[static_cast<size_t>(i)].effect;
            if (e.stock == 0) {
                ++soldOut;
            } else {
                ++weapons;
                EXPECT_FALSE(e.weapon.empty()) << n;
                EXPECT_TRUE(e.weaponObject) << n;
                EXPECT_EQ(e.money, -2);
            }
        }
        EXPECT_EQ(weapons, std::min(n + 2, 4)) << n;
        EXPECT_EQ(soldOut, 4 - weapons) << n;
        EXPECT_EQ(Store().stock[4].effect.cores, 1);
        EXPECT_EQ(Store().stock[4].effect.money, -3);
        EXPECT_EQ(Store().stock[5].effect.power, 1);
        EXPECT_EQ(Store().stock[5].effect.stock, -1);
    }
}

TEST_F(RewardsTest, BuyingAndUndoingRestoresPurseStockAndStorage)
{
    Store().RollStock(2);
    SquadCtl().bank.reputation = 10;
    StoreItem* weapon = &Store().stock[0];
    const std::string id = weapon->effect.weapon;
    Store().Transact(weapon);
    EXPECT_EQ(Reputation(), 8);
    EXPECT_EQ(Store().stock[0].effect.stock, 0) << "a weapon sells out";
    EXPECT_EQ(StoredWeapons(id), 1);
    Store().Transact(&Store().stock[0]);
    EXPECT_EQ(Reputation(), 8) << "a sold-out entry is refused";
    Store().Transact(&Store().stock[4]);
    Store().Transact(&Store().stock[4]);
    EXPECT_EQ(Reputation(), 2) << "the core twice costs 6";
    EXPECT_EQ(SquadCtl().bank.cores, 2);
    ASSERT_EQ(Store().undoList.size(), 3u);
    // Closing and reopening keeps the undo scope.
    Store().Open();
    Store().Close();
    Store().Undo();
    EXPECT_EQ(Reputation(), 10);
    EXPECT_EQ(SquadCtl().bank.cores, 0);
    EXPECT_EQ(StoredWeapons(id), 0);
    EXPECT_EQ(Store().stock[0].effect.stock, 1);
    EXPECT_EQ(Store().stock[0].effect.weapon, id);
    EXPECT_EQ(Store().stock[0].effect.money, -2);
    EXPECT_TRUE(Store().undoList.empty());
    // An empty undo list does nothing.
    Store().Undo();
    EXPECT_EQ(Reputation(), 10);
}

// Each purchase is logged by what was bought, not by its summary line with the price in it.
TEST_F(RewardsTest, APurchaseIsLoggedByWhatWasBought)
{
    Store().RollStock(2);
    SquadCtl().bank.reputation = 20;
    Map().grid.SetMax(7);
    Map().grid.AddValue(3 - Map().grid.GetValue());
    const std::string weapon = Store().stock[0].effect.weapon;
    const std::string power = std::to_string(Store().stock[5].effect.power);
    const struct {
        size_t entry;
        std::string named;
    } cases[] = {{0, "weapon " + weapon + " for"}, {4, "1 reactor core for"}, {5, power + " grid power for"}};
    for (const auto& c : cases) {
        test_support::LogCapture logged;
        Store().Transact(&Store().stock[c.entry]);
        const std::string log = logged.Take();
        EXPECT_NE(log.find("Store: bought " + c.named), std::string::npos) << log;
        EXPECT_EQ(log.find("Reputation"), std::string::npos) << log;
    }
}

TEST_F(RewardsTest, UndoTakesBackTheVeryItemBoughtAlsoAfterSaveAndLoad)
{
    Store().RollStock(2);
    SquadCtl().bank.reputation = 10;
    const std::string id = Store().stock[0].effect.weapon;
    // The squad owns a copy already; two more of the same id are bought.
    SquadCtl().AddWeapon(id);
    Store().stock[1].effect = Store().stock[0].effect;
    Store().stock[1].effect.ResolveDrops(g_ActiveLua, 1, test_support::Achievements());
    Store().stock[1].effect.weaponObject = std::make_shared<Skill>(g_ActiveLua, nullptr, TEAM_PLAYER, id);
    std::shared_ptr<Skill> owned = Stored().back()->GetWeapon();
    Store().Transact(&Store().stock[0]);
    Store().Transact(&Store().stock[1]);
    ASSERT_EQ(StoredWeapons(id), 3);

    SaveAndLoadSquad();
    ASSERT_EQ(Store().undoList.size(), 2u);
    EXPECT_EQ(StoredWeapons(id), 3);
    // The owned copy is the first stored one: mark it by its uses to find it after the load.
    Stored().front()->GetWeapon()->SetUses(5);
    Store().Undo();
    EXPECT_EQ(StoredWeapons(id), 1) << "only the two bought copies leave";
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored().front()->GetWeapon()->GetUses(), 5) << "the copy owned before stays";
    EXPECT_EQ(Reputation(), 10);
    // Both weapon slots come back, the later purchase into the first sold-out slot.
    EXPECT_EQ(Store().stock[0].effect.stock, 1);
    EXPECT_EQ(Store().stock[1].effect.stock, 1);
    (void)owned;
}

// A weapon or pilot sold off a mech comes back onto that mech (the weapon into its own slot, also
// after a save and load) when the undo runs: a mech left without its weapon or pilot would go into
// the next battle unarmed. When its place has been filled meanwhile, it goes to the storage.
TEST_F(RewardsTest, UndoPutsAnItemSoldOffAMechBackInItsPlace)
{
    struct Case {
        const char* name;
        bool pilot;
        int slot;     // the weapon slot sold from
        bool reload;  // a save and load between the sale and the undo
        bool taken;   // the place is filled again before the undo
    };
    const Case cases[] = {
        {"first weapon", false, 0, false, false}, {"second weapon", false, 1, false, false},
        {"first weapon, reloaded", false, 0, true, false}, {"pilot", true, 0, false, false},
        {"pilot, reloaded", true, 0, true, false}, {"pilot, seat taken", true, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().RollStock(1);
        ResearchControl& research = SquadCtl().research;
        ASSERT_FALSE(research.mechs.empty());
        Pawn* mech = research.mechs[0];
        auto weaponIds = [](const Pawn* m) {
            std::vector<std::string> ids;
            for (const std::shared_ptr<Skill>& w : m->GetWeapons(false))
                ids.push_back(w->GetId());
            return ids;
        };
        std::vector<std::shared_ptr<Skill>> weapons = mech->GetWeapons(false);
        ASSERT_GE(weapons.size(), 2u);
        if (weapons.size() < 3)
            mech->ReplaceWeapons(weapons[1], std::make_shared<Skill>(g_ActiveLua, nullptr, TEAM_PLAYER, Store().stock[0].effect.weapon));
        mech->UpdatePower();
        research.SelectMech(0);
        const std::vector<std::string> before = weaponIds(mech);
        const std::shared_ptr<Pilot> seated = mech->GetPilot();
        ASSERT_TRUE(seated);
        const size_t stored = Stored().size();
        const int reputation = Reputation();
        Store().Refresh();
        StoreItem* entry = nullptr;
        for (StoreItem& e : c.pilot ? Store().pilotsForSale : Store().weaponsForSale)
            if ((c.pilot && e.soldPilot == seated) ||
                (!c.pilot && e.soldWeapon == mech->GetWeapons(false)[static_cast<size_t>(c.slot) + 1]))
                entry = &e;
        ASSERT_TRUE(entry);
        Store().Transact(entry);
        if (c.pilot) {
            ASSERT_FALSE(mech->HasPilot()) << "the sale took the pilot";
        } else {
            ASSERT_EQ(weaponIds(mech).size(), before.size() - 1) << "the sale took the weapon";
        }
        if (c.reload) {
            SaveAndLoadSquad();
            mech = research.mechs[0];
            research.SelectMech(0);
        }
        if (c.taken)
            mech->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Original"));
        Store().Undo();
        EXPECT_EQ(Reputation(), reputation);
        if (c.taken) {
            EXPECT_TRUE(Stores(seated)) << "a filled seat sends the pilot to the storage";
            continue;
        }
        EXPECT_EQ(weaponIds(mech), before) << "each weapon in its own slot";
        ASSERT_TRUE(mech->HasPilot());
        EXPECT_EQ(mech->GetPilot()->GetId(), seated->GetId());
        if (!c.reload) {
            EXPECT_EQ(mech->GetPilot(), seated);
        }
        EXPECT_EQ(Stored().size(), stored) << "nothing lands in the storage";
        // The upgrade screen's slots show the mech's items again.
        if (c.pilot) {
            EXPECT_EQ(research.items[2]->GetPilot(), mech->GetPilot());
        } else {
            EXPECT_EQ(research.items[static_cast<size_t>(c.slot)]->GetWeapon(),
                      mech->GetWeapons(false)[static_cast<size_t>(c.slot) + 1]);
        }
    }
}

// The undo of a sale off a mech gives the mech back the power its item drew: the sale refunded
// it to the mech's reactor, and a pilot back in its seat without it would fly with its ability
// switched off. Power the reactor has spent since stays where it went; nothing is paid twice.
TEST_F(RewardsTest, UndoPowersAnItemSoldOffAMechAgainWhereItsPowerIsStillFree)
{
    struct Case {
        const char* name;
        bool pilot;
        bool reload;          // a save and load between the sale and the undo
        bool spentMeanwhile;  // the refunded core powers the health upgrade before the undo
        const char* damaged = nullptr;  // the saved power list replaced by this one
    };
    const Case cases[] = {
        {"pilot", true, false, false},
        {"pilot, reloaded", true, true, false},
        {"pilot, its core spent meanwhile", true, false, true},
        {"weapon", false, false, false},
        {"weapon, reloaded", false, true, false},
        {"pilot, reloaded from an unknown kind of power", true, true, false, "{ 7 }"},
        {"pilot, reloaded from a list too long", true, true, false, "{ 1, 1, 1 }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().RollStock(1);
        ResearchControl& research = SquadCtl().research;
        Pawn* mech = research.mechs.at(0);
        // A pilot whose ability draws one core, powered from a core of the mech's own.
        mech->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Courier"));
        ASSERT_EQ(mech->GetPilot()->GetPowerSlots().slots.size(), 1u);
        // Exactly that core is free (whatever an earlier case left).
        mech->ResetHealthPower();
        mech->UpdatePower();
        mech->GetReactor().iNormalPower = 1;
        mech->GetReactor().iUndoPower = 0;
        ASSERT_EQ(mech->GetReactor().GetFreePower(), 1);
        PowerSlotList paid;
        paid.slots = mech->GetReactor().Spend(1);
        mech->GetPilot()->SetPowerSlots(paid);
        mech->UpdatePower();
        research.SelectMech(0);
        const std::shared_ptr<Skill> weapon = mech->GetWeapons(false).at(1);
        ASSERT_TRUE(weapon->GetPowerSlots().IsPowered() || weapon->GetPowerCost() == 0);
        ASSERT_TRUE(mech->GetPilot()->GetPowerSlots().IsPowered());
        const Reactor before = mech->GetReactor();
        Store().Refresh();
        StoreItem* entry = nullptr;
        for (StoreItem& e : c.pilot ? Store().pilotsForSale : Store().weaponsForSale)
            if (c.pilot ? e.soldPilot == mech->GetPilot() : e.soldWeapon == weapon)
                entry = &e;
        ASSERT_TRUE(entry);
        Store().Transact(entry);
        if (c.pilot) {
            ASSERT_GE(mech->GetReactor().GetFreePower(), 1) << "the sale refunded the pilot's core";
        }
        if (c.reload) {
            std::string text = SquadCtl().Save(false);
            if (c.damaged) {
                const size_t key = text.find("[\"sold_pilot_power\"]");
                ASSERT_NE(key, std::string::npos);
                const size_t open = text.find('{', key), close = text.find('}', key);
                text.replace(open, close - open + 1, c.damaged);
            }
            ASSERT_TRUE(g_ActiveLua.RunDataString(text, "squad"));
            SquadCtl().Load();
            mech = research.mechs.at(0);
            research.SelectMech(0);
        }
        if (c.spentMeanwhile) {
            PowerSlotList health;
            health.slots = mech->GetReactor().Spend(1);
            mech->SetHealthPower(health);
            mech->UpdatePower();
            ASSERT_TRUE(mech->GetHealthPower().IsPowered());
        }
        const int free = mech->GetReactor().GetFreePower();
        Store().Undo();
        ASSERT_TRUE(mech->HasPilot());
        if (c.spentMeanwhile || c.damaged) {
            EXPECT_FALSE(mech->GetPilot()->GetPowerSlots().IsPowered()) << "no core is spent twice or made up";
            EXPECT_EQ(mech->GetHealthPower().IsPowered(), c.spentMeanwhile);
            EXPECT_EQ(mech->GetReactor().GetFreePower(), free);
            continue;
        }
        EXPECT_TRUE(mech->GetPilot()->GetPowerSlots().IsPowered()) << "the pilot's ability is powered again";
        EXPECT_TRUE(mech->GetPilot()->HasSkill("Flying"));
        const std::shared_ptr<Skill> back = mech->GetWeapons(false).at(1);
        EXPECT_TRUE(back->GetPowerSlots().IsPowered() || back->GetPowerCost() == 0) << "the weapon is powered again";
        const Reactor& after = mech->GetReactor();
        EXPECT_EQ(after.iNormalPower, before.iNormalPower);
        EXPECT_EQ(after.iUsedPower, before.iUsedPower);
        EXPECT_EQ(after.GetFreePower(), before.GetFreePower()) << "the reactor as before the sale";
    }
}

// A weapon sold off a mech comes back powered as it was sold, also when a battle between made the
// cores it was paid with final (its slots then name a kind of power the reactor no longer has),
// and after a save and load; a core spent on something else since stays there (the upgrade then
// goes without), and a damaged power list in the save brings the weapon back unpowered with a
// line in the log.
TEST_F(RewardsTest, UndoPowersAWeaponSoldOffAMechAsItWasSold)
{
    enum Between { NOTHING, BATTLE, RELOAD, SPENT, DAMAGED, HALF_UPGRADE };
    struct Case {
        const char* name;
        Between between;
    };
    const Case cases[] = {
        {"nothing between", NOTHING}, {"a battle between", BATTLE}, {"a save and load between", RELOAD},
        {"its core spent meanwhile", SPENT}, {"its saved power list damaged", DAMAGED},
        {"its upgrade half powered, a battle between", HALF_UPGRADE},
    };
    ResearchControl& research = SquadCtl().research;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().RollStock(1);
        Pawn* mech = research.mechs.at(0);
        // The mech's only weapon costs power and has an upgrade, both paid with cores installed
        // in this visit (undo power), as the upgrade screen pays them.
        const auto weapon = std::make_shared<Skill>(g_ActiveLua, nullptr, TEAM_PLAYER, "Ranged_Railbolt");
        ASSERT_GT(weapon->GetPowerCost(), 0);
        ASSERT_GT(weapon->GetUpgradeCost(0), 0);
        mech->ReplaceWeapons(weapon, nullptr);
        mech->ResetHealthPower();
        mech->UpdatePower();
        Reactor& r = mech->GetReactor();
        r.iNormalPower = 0;
        r.iUndoPower = weapon->GetPowerCost() + weapon->GetUpgradeCost(0);
        PowerSlotList power, upgrade;
        power.slots = r.Spend(weapon->GetPowerCost());
        // A half powered upgrade keeps its first pip on and the rest off.
        const int upgradeOn = c.between == HALF_UPGRADE ? 1 : weapon->GetUpgradeCost(0);
        upgrade.slots = r.Spend(upgradeOn);
        upgrade.slots.resize(static_cast<size_t>(weapon->GetUpgradeCost(0)), POWER_OFF);
        weapon->SetPowerSlots(power);
        weapon->SetUpgradeSlots(0, upgrade);
        mech->UpdatePower();
        ASSERT_TRUE(mech->HasPoweredWeapon());
        ASSERT_TRUE(c.between == HALF_UPGRADE || weapon->IsUpgraded(0));
        const int freeBefore = r.GetFreePower();
        research.SelectMech(0);
        const int cores = mech->GetReactor().GetCoreCount();
        const size_t stored = Stored().size();
        Store().Refresh();
        StoreItem* entry = nullptr;
        for (StoreItem& e : Store().weaponsForSale)
            if (e.soldWeapon == weapon)
                entry = &e;
        ASSERT_TRUE(entry);
        Store().Transact(entry);
        ASSERT_FALSE(mech->HasPoweredWeapon()) << "the sale left the mech without a weapon";
        test_support::LogCapture logged;
        if (c.between == BATTLE || c.between == HALF_UPGRADE) {
            GameMap& map = Map();
            int region = 0;
            ASSERT_NO_FATAL_FAILURE(FindMissionRegion(region));
            ASSERT_NO_FATAL_FAILURE(WinBattleInRegion(region));
            ASSERT_TRUE(map.victoryInUse);
            map.victoryInUse->Close();
            for (int i = 0; i < 300 && map.GetActiveBattle(); ++i)
                game->Update();
            ASSERT_FALSE(map.GetActiveBattle());
            ASSERT_FALSE(mech->GetReactor().HasUndoPower()) << "the battle made the cores final";
        }
        if (c.between == RELOAD || c.between == DAMAGED) {
            std::string text = SquadCtl().Save(false);
            if (c.between == DAMAGED) {
                const size_t key = text.find("[\"sold_weapon_power\"]");
                ASSERT_NE(key, std::string::npos);
                const size_t open = text.find('{', key), close = text.find('}', key);
                text.replace(open, close - open + 1, "{ 9 }");
            }
            ASSERT_TRUE(g_ActiveLua.RunDataString(text, "squad"));
            SquadCtl().Load();
        }
        mech = research.mechs.at(0);
        if (c.between == SPENT) {
            PowerSlotList health;
            health.slots = mech->GetReactor().Spend(1);
            mech->SetHealthPower(health);
            mech->UpdatePower();
            ASSERT_TRUE(mech->GetHealthPower().IsPowered());
        }
        const int free = mech->GetReactor().GetFreePower();
        Store().Undo();
        const std::string log = logged.Take();
        const std::vector<std::shared_ptr<Skill>> back = mech->GetWeapons(false);
        ASSERT_EQ(back.size(), 2u) << "the weapon is on its mech again";
        EXPECT_EQ(back[1]->GetId(), "Ranged_Railbolt");
        EXPECT_EQ(Stored().size(), stored) << "nothing lands in the storage";
        EXPECT_EQ(mech->GetReactor().GetCoreCount(), cores) << "no core is made up or lost";
        const bool spent = c.between == SPENT, damaged = c.between == DAMAGED, half = c.between == HALF_UPGRADE;
        EXPECT_EQ(mech->HasPoweredWeapon(), !damaged) << "the map's mech tab shows no \"No weapon\" tag";
        if (half) {
            const std::vector<int> pips = back[1]->GetUpgradeSlots(0).slots;
            EXPECT_EQ(std::count_if(pips.begin(), pips.end(), [](int kind) { return kind != POWER_OFF; }), 1)
                << "a half powered upgrade comes back half powered";
            EXPECT_EQ(mech->GetReactor().GetFreePower(), freeBefore) << "it takes back only what it held";
        } else {
            EXPECT_EQ(back[1]->IsUpgraded(0), !spent && !damaged) << "its upgrade is powered again where its cores are free";
            EXPECT_EQ(mech->GetReactor().GetFreePower(), damaged ? free : spent ? 1 : 0) << "no core is spent twice";
        }
        EXPECT_EQ(mech->GetHealthPower().IsPowered(), spent) << "a core spent since the sale stays there";
        EXPECT_EQ(log.find("Error: the store's sale record") != std::string::npos, damaged) << log;
    }
}

TEST_F(RewardsTest, PowerUndoRefundsExactlyWhatThePurchaseGaveAtEveryDifficulty)
{
    struct Case {
        int difficulty;
        int value;  // grid power before, of the maximum below
        int max;
    };
    const Case cases[] = {{1, 3, 7}, {1, 7, 7}, {3, 3, 7}, {3, 6, 7}, {3, 7, 7}};
    for (const Case& c : cases) {
        SetDifficulty(c.difficulty);
        Store().RollStock(0);
        SquadCtl().bank.reputation = 5;
        Map().grid.SetMax(c.max);
        Map().grid.AddValue(c.value - Map().grid.GetValue());
        Map().grid.overflow = 0;
        Store().Transact(&Store().stock[5]);
        ASSERT_EQ(Store().undoList.size(), 1u);
        const Effect& record = Store().undoList[0].effect;
        EXPECT_EQ(record.powerUndo, c.difficulty == 3 ? -2 : -1) << c.difficulty << " " << c.value;
        const bool changed = Map().grid.GetValue() != c.value || Map().grid.overflow != 0;
        EXPECT_TRUE(changed) << "the purchase gave something";
        Store().Undo();
        EXPECT_EQ(Map().grid.GetValue(), c.value) << c.difficulty << " " << c.value;
        EXPECT_EQ(Map().grid.overflow, 0) << c.difficulty << " " << c.value;
        EXPECT_EQ(Reputation(), 5);
    }
}

// What breaks each of the three challenges whose texts name a rule of their own: any store
// purchase breaks the random squad's "no store purchases"; only fitting gear the squad did not start
// with breaks "only the starting weapons and pilots" (buying a core or a weapon left in the storage
// does not); only a grid below 4 breaks "never below 4".
TEST_F(RewardsTest, EachChallengeIsBrokenByWhatItsTextNames)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->achievement_tracker.squadPrefix = "Random";
    const char* const names[] = {"Random_2", "Global_Challenge_New", "Global_Challenge_Power"};
    ResearchControl& research = SquadCtl().research;
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<int> counted;  // per name above: 1 when the act breaks it
    };
    const Case cases[] = {
        {"a reactor core bought", [&] { Store().Transact(&Store().stock[4]); }, {1, 0, 0}},
        {"a weapon bought into the storage", [&] { Store().Transact(&Store().stock[0]); }, {1, 0, 0}},
        {"the bought weapon fitted on a mech",
         [&] {
             int stored = -1;
             for (size_t i = ResearchControl::kFirstStored; i < research.items.size(); ++i)
                 if (research.items[i]->GetWeapon() && !research.items[i]->GetWeapon()->bStarting)
                     stored = static_cast<int>(i);
             ASSERT_GE(stored, 0);
             research.SelectMech(0);
             research.InstallItem(stored, 1);
         },
         {0, 1, 0}},
        {"the squad's own weapons swapped", [&] { research.SelectMech(1); research.InstallItem(0, 1); }, {0, 0, 0}},
        {"the grid down to 4", [&] { Map().grid.ChangePower(4 - Map().grid.GetValue(), false); }, {0, 0, 0}},
        {"the grid down to 3", [&] { Map().grid.ChangePower(-1, false); }, {0, 0, 1}},
    };
    Store().RollStock(2);
    SquadCtl().bank.reputation = 20;
    SquadCtl().bank.cores = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> before;
        for (const char* name : names)
            before.push_back(profile->GetTrackerValue(name));
        c.act();
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(profile->GetTrackerValue(names[i]) > before[i], c.counted[i] == 1) << names[i];
    }
}

TEST_F(RewardsTest, StoreAndRewardSaveEntriesRoundTrip)
{
    Store().RollStock(1);
    SquadCtl().bank.reputation = 10;
    Store().Transact(&Store().stock[0]);
    Store().Transact(&Store().stock[5]);
    // A sale record too: a stored pilot given back.
    SquadCtl().AddPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Original"));
    Store().Refresh();
    ASSERT_FALSE(Store().pilotsForSale.empty());
    Store().Transact(&Store().pilotsForSale[0]);
    ASSERT_EQ(Store().undoList.size(), 3u);
    SquadCtl().reward.SetupRewards();
    const std::string first = SquadCtl().Save(false);
    EXPECT_NE(first.find("store_undo_2"), std::string::npos);
    EXPECT_NE(first.find("RewardClaimed"), std::string::npos);
    const std::string weapon = SquadCtl().reward.rewards[0].weapon;
    const std::string pilot = SquadCtl().reward.rewards[1].pilot;
    SaveAndLoadSquad();
    EXPECT_EQ(SquadCtl().Save(false), first);
    EXPECT_EQ(SquadCtl().reward.rewards[0].weapon, weapon);
    EXPECT_EQ(SquadCtl().reward.rewards[1].pilot, pilot);

    // A save whose stock list is short is rolled again, but its undo records are still read.
    ASSERT_TRUE(g_ActiveLua.RunDataString("SquadData = { CorpStore = { CreateEffect({cores = 1,}) }, "
                                          "island_store_count = 2, store_undo_size = 1, "
                                          "store_undo_0 = { Effect = CreateEffect({money = 3,cores = -1,}) } }",
                                          "short"));
    SquadCtl().Load();
    EXPECT_EQ(Store().stock.size(), 6u);
    EXPECT_EQ(Store().islandStoreCount, 2);
    ASSERT_EQ(Store().undoList.size(), 1u);
    EXPECT_EQ(Store().undoList[0].effect.money, 3);
}

// A pilot traded in at the store leaves the mech to the artificial pilot: the mech flies as the
// autopilot with the artificial pilot's own face (not a soldier's), and the sale is logged as a
// purchase is.
TEST_F(RewardsScreenTest, ATradedInPilotLeavesItsMechToTheArtificialPilotAndTheSaleIsLogged)
{
    Store().RollStock(1);
    ResearchControl& research = SquadCtl().research;
    Pawn* mech = research.mechs.at(0);
    const std::shared_ptr<Pilot> seated = mech->GetPilot();
    ASSERT_TRUE(mech->HasPilot());
    const std::string name = seated->GetName();
    const int value = seated->GetStoreValue();
    research.SelectMech(0);
    Store().Refresh();
    StoreItem* entry = nullptr;
    for (StoreItem& e : Store().pilotsForSale)
        if (e.soldPilot == seated)
            entry = &e;
    ASSERT_TRUE(entry);
    test_support::LogCapture logged;
    Store().Transact(entry);
    const std::string log = logged.Take();
    ASSERT_FALSE(mech->HasPilot());
    EXPECT_NE(log.find("Store: sold pilot " + name + " for " + std::to_string(value) + "; reputation " +
                       std::to_string(Reputation()) + "\n"),
              std::string::npos)
        << log;
    const std::shared_ptr<Pilot> stand = mech->GetPilot();
    EXPECT_EQ(mech->GetPilotName(0), GetText("Pilot_Artificial_Name"));
    EXPECT_EQ(stand->GetId(), "Pilot_Artificial");
    EXPECT_EQ(stand->GetPortraitImage(), "portraits/pilots/Pilot_Artificial.png") << "its own face";
}

}  // namespace
