// The rewards between missions on the sample content, headless: the corporate store (stock, buying,
// selling, undo, save entries), the island's reward window, the mission-end window's reward rows
// (paid once, drawn or not) and its objective records.
#include <SDL.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "Utilities/DrawRecorder.h"
#include "Utilities/DrawRecorderRows.h"
#include "Utilities/DrawState.h"
#include "Utilities/FileHelper.h"
#include "Utilities/LayoutBox.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/CApp.h"
#include "engine/core/Console.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/ScriptLine.h"
#include "engine/script/Random.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextData.h"
#include "game/battle/BattleTestSupport.h"
#include "game/campaign/Game.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/units/ActiveLua.h"
#include "game/units/SquadPassives.h"
#include "game/board/VoiceEvents.h"
#include "game/events/CorpWindow.h"
#include "game/events/StoreItem.h"
#include "game/events/VictoryScreen.h"
#include "game/hangar/ResearchControl.h"
#include "game/board/PowerBar.h"
#include "game/menus/Ending.h"
#include "game/units/Pawn.h"
#include "game/units/Squad.h"
#include "game/hud/ObjectiveList.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "support/AchievementListener.h"
#include "support/HeadlessResources.h"
#include "support/HudLayoutCheck.h"
#include "support/SaveRoundTrip.h"
#include "tools/artgen/SampleArt.h"
#include "support/LogCapture.h"

namespace {

// The rectangle of a sample picture's visible pixels, in the picture's own units (empty when the
// sample art has no such picture).
Rect2D VisiblePart(const std::string& name)
{
    for (const artgen::ArtRecipe& recipe : artgen::SampleArtRecipes()) {
        if (recipe.name != "img/" + name)
            continue;
        const artgen::Canvas c = recipe.draw();
        int l = c.Width(), t = c.Height(), r = -1, b = -1;
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x)
                if (c.Get(x, y).a > 0) {
                    l = std::min(l, x);
                    t = std::min(t, y);
                    r = std::max(r, x);
                    b = std::max(b, y);
                }
        return r < 0 ? Rect2D(0, 0, 0, 0) : Rect2D(l, t, r - l + 1, b - t + 1);
    }
    return Rect2D(0, 0, 0, 0);
}

class RewardsTest : public battle_test::BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        if (withArt) {
            ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
        }
        GetSaveGameCache().Reset();
        const std::string user = GetUserFolder(false);
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        InitSaveGameCache();
        ResetProfiles();
        ASSERT_TRUE(CreateProfile("Runner", false));
        QuestTracker::Reset();
        SetDifficulty(1);
        SeedRandom(7);
        game = std::make_unique<Game>();
        game->StartNewGame(game->mainMenu.GetSelectedSquad());
        ASSERT_TRUE(game->map);
        // Entering an island hands the squad its office, store stock and reward offers.
        game->map->ChooseIsland(0);
        for (int i = 0; i < 5; ++i)
            game->Update();
        ASSERT_FALSE(game->map->squad.store.stock.empty());
    }
    void TearDown() override
    {
        game.reset();
        Console::Reset();
        WaitForSaveThread();
        ResetProfiles();
        SetDifficulty(1);
        if (withArt) {
            // A test that switched the language and stopped halfway leaves the next one English.
            SetLanguage(1);
            ResourceControl::Reset();
        }
        BattleFixture::TearDown();
    }

    GameMap& Map() { return *game->map; }
    SquadControl& SquadCtl() { return game->map->squad; }
    CorpStore& Store() { return game->map->squad.store; }
    int Reputation() { return SquadCtl().bank.reputation; }
    // The squad's stored items that hold something, in storage order.
    std::vector<InventoryItem*> Stored()
    {
        std::vector<InventoryItem*> list;
        const auto& items = SquadCtl().research.items;
        for (size_t i = ResearchControl::kFirstStored; i < items.size(); ++i)
            if (items[i]->GetWeapon() || items[i]->GetPilot())
                list.push_back(items[i].get());
        return list;
    }
    int StoredWeapons(const std::string& id)
    {
        int n = 0;
        for (InventoryItem* i : Stored())
            n += i->GetWeapon() && i->GetWeapon()->GetId() == id ? 1 : 0;
        return n;
    }
    bool Stores(const std::shared_ptr<Pilot>& pilot)
    {
        for (InventoryItem* i : Stored())
            if (i->GetPilot() == pilot)
                return true;
        return false;
    }
    // The squad's table as the run save writes it, read back into the squad.
    void SaveAndLoadSquad()
    {
        const std::string text = SquadCtl().Save(false);
        ASSERT_TRUE(g_ActiveLua.RunDataString(text, "squad"));
        SquadCtl().Load();
    }

    std::unique_ptr<Game> game;
    // The drawing tests load the sample art first, so pictures and texts have their real sizes.
    bool withArt = false;
    unsigned int nextTexture = 0;
};

class RewardsScreenTest : public RewardsTest {
protected:
    RewardsScreenTest() { withArt = true; }

    // One frame of the mission-end window, recorded afresh.
    static void RecordFrame(VictoryScreen& screen, DrawRecorder& rec)
    {
        rec.Clear();
        screen.Update();
        ScopedDrawRecording recording(rec);
        screen.Render();
    }
    // Frames (600 at most) until the rewards are paid and the done button can be pressed.
    static void RunUntilRewardsDone(VictoryScreen& screen, DrawRecorder& rec)
    {
        for (int i = 0; i < 600 && !(screen.AreRewardsDone() && screen.doneButton.IsEnabled()); ++i)
            RecordFrame(screen, rec);
    }

    // The store's window as the player sees it once it has opened: its own drawing only.
    void RecordOpenStore(DrawRecorder& rec)
    {
        Store().Open();
        g_fFrameDelta = 1.0f;
        for (int i = 0; i < 40; ++i) {
            rec.Clear();
            ScopedDrawRecording recording(rec);
            Store().Render();
            Store().RenderQuestion();
        }
    }
};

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

// The open store keeps its layout: no box over another, every text and picture inside its box, and
// each "equipped" label fits its footer, so the player reads it whole (only a longer translation
// has to swing inside it).
// In English and in the scripts whose glyphs reach past a Latin line (the captions' Arabic, the
// passive label's CJK) the open store keeps every text inside its box, and the equipped label fits
// its footer whole (the label swings inside its footer only when it cannot fit).
TEST_F(RewardsScreenTest, TheOpenStoreKeepsEveryTextAndPictureInsideItsBox)
{
    Store().RollStock(2);
    SquadCtl().bank.reputation = 7;
    for (const int language : {1, LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_JAPANESE, LANGUAGE_KOREAN, LANGUAGE_ARABIC, LANGUAGE_THAI}) {
        SetLanguage(language);
        const std::string where = GetLanguageName(language);
        DrawRecorder rec;
        rec.texts = true;
        RecordOpenStore(rec);
        ASSERT_FALSE(Store().weaponsForSale.empty()) << "the mechs' weapons are in the sale row";
        HudLayoutOptions options;
        options.screenW = static_cast<float>(ScreenSizeX());
        options.screenH = static_cast<float>(ScreenSizeY());
        // Each panel's title tab is one drawing with the panel's header strip: the tab stands over
        // the strip and its text runs onto the tab's slanted end by design. Everything else is judged.
        const std::string titles[] = {GetText("Store_BuyTitle"), GetText("Store_SellTitle")};
        auto isTitleTab = [&](const LayoutFault& f) {
            // The strip and the tab both start at the panel's left edge, above the panel.
            for (const Rect2D& panel : {Store().buyPanel, Store().sellPanel}) {
                const std::string left = "box " + std::to_string(panel.x) + ",";
                const size_t first = f.detail.find(left);
                const bool strip = f.detail.find(std::to_string(panel.w) + "x40") != std::string::npos;
                if (f.what == "boxes overlap" && first != std::string::npos && strip &&
                    f.detail.find(left, first + 1) != std::string::npos)
                    return true;
            }
            for (const std::string& title : titles)
                if (f.what == "out of its box" && f.detail.rfind("text \"" + title + "\"", 0) == 0)
                    return true;
            return false;
        };
        std::vector<LayoutFault> faults;
        for (const LayoutFault& f : HudLayoutFaults(rec, options))
            if (!isTitleTab(f))
                faults.push_back(f);
        EXPECT_TRUE(faults.empty()) << DescribeLayoutFaults(faults, "store, " + where);
        const bool passive = std::any_of(rec.calls.begin(), rec.calls.end(), [](const DrawCall& c) {
            return c.kind == DRAWCALL_TEXT && c.image == GetText("Skill_Passive");
        });
        EXPECT_TRUE(passive) << where << ": a passive weapon is in the sale row, with its label";

        const std::string label = GetText("Store_Equipped");
        const std::vector<const DrawCall*> labels = [&rec, &label] {
            std::vector<const DrawCall*> found;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_TEXT && c.image == label && c.w > 0.0f)
                    found.push_back(&c);
            return found;
        }();
        ASSERT_FALSE(labels.empty()) << where << ": equipped weapons and pilots carry the label";
        for (const DrawCall* c : labels) {
            // The footer's room is the box less 4 on each side; the boxes are 64 and 65 wide.
            EXPECT_LE(c->w, 64.0f - 8.0f) << where << ": \"" << label << "\" is cut in its footer";
        }
    }
    SetLanguage(1);
}

// The reward window's line under its title stands in the strip beside the title's tab, left to
// right and right to left (where the tab stands at the strip's right end), never over the title.
// A store section's caption is one shape in the frame's colour: its pointed ends are drawn in the
// colour of its middle (they came out white, given the palette's 0..255 values where 0..1 go).
TEST_F(RewardsScreenTest, AStoreCaptionsEndsTakeItsColour)
{
    DrawRecorder rec;
    {
        ScopedDrawRecording recording(rec);
        DrawSectionCaption("Store_Weapons", 400, 200);
    }
    const DrawCall* middle = nullptr;
    int ends = 0;
    for (const DrawCall& c : rec.calls) {
        if (c.kind == DRAWCALL_RECT && !middle) {
            middle = &c;
        } else if (c.kind == DRAWCALL_TRIANGLE && middle) {
            ++ends;
            EXPECT_NEAR(c.colour.r, middle->colour.r, 0.01f);
            EXPECT_NEAR(c.colour.g, middle->colour.g, 0.01f);
            EXPECT_NEAR(c.colour.b, middle->colour.b, 0.01f);
        }
    }
    ASSERT_TRUE(middle);
    EXPECT_LT(middle->colour.r, 1.0f) << "the frame's colour is no white";
    EXPECT_EQ(ends, 2);
}

// A passive weapon's label that outgrows its strip (the Chinese, Japanese, Korean, Thai and Arabic
// ones hang lower than a Latin one) makes the strip hold it whole: under the strip's top and above
// the strip's line. The English label keeps the strip of 10 its layout gives.
TEST_F(RewardsScreenTest, APassiveLabelStandsInsideItsStripInEveryLanguage)
{
    const std::shared_ptr<Skill> passive = MakeSkill(g_ActiveLua, nullptr, "Passive_Skirmish", TEAM_PLAYER);
    ASSERT_TRUE(passive && passive->IsPassive());
    for (const int language : {1, LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_CHINESE_TRADITIONAL, LANGUAGE_JAPANESE,
                               LANGUAGE_KOREAN, LANGUAGE_THAI, LANGUAGE_ARABIC}) {
        SetLanguage(language);
        DrawRecorder rec;
        rec.texts = true;
        {
            ScopedDrawRecording recording(rec);
            passive->DrawIcon(100, 100, 1, GL_Color(255, 255, 255, 1.0f));
        }
        const DrawCall* strip = nullptr;
        const DrawCall* line = nullptr;
        const DrawCall* label = rec.FindText(GetText("Skill_Passive"));
        for (const DrawCall& c : rec.calls) {
            if (c.kind == DRAWCALL_RECT && !strip)
                strip = &c;
            if (c.kind == DRAWCALL_LINE && !line)
                line = &c;
        }
        ASSERT_TRUE(strip && line && label) << GetLanguageName(language);
        if (language == 1) {
            EXPECT_EQ(strip->ey - strip->sy, 10.0f);
            continue;
        }
        EXPECT_GE(label->by, strip->sy) << GetLanguageName(language) << ": the label rises above its strip";
        // The line is a band of one row centred on its place: the label's last row stays above it.
        EXPECT_LT(label->by + label->h, line->sy) << GetLanguageName(language) << ": the strip's line is drawn over the label";
    }
    SetLanguage(1);
}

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

// A battle that ends with a time pod on the board: done shows the pod panel instead of closing, the
// pod and its smoke are clipped to the panel's inside by the stencil, the door opens it, the
// contents show a second later with the done button, and done pays the pod exactly once.
TEST_F(RewardsScreenTest, ThePodPanelOpensShowsItsContentsAndPaysOnce)
{
    BoardPlayer& battle = NewBattle("Mission_Purge");
    VictoryScreen screen(g_ActiveLua);
    screen.mechs = GetCurrentSquad().mechs;
    screen.board = battle.board.get();
    screen.victory = VICTORY_WON;
    screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
    Effect pod;
    pod.cores = 1;
    pod.weapon = "Ranged_Railbolt";
    screen.SetMission(1, pod, false);
    screen.Open();
    g_fFrameDelta = 1.0f;
    DrawRecorder rec;
    rec.texts = true;
    auto frame = [&] { RecordFrame(screen, rec); };
    RunUntilRewardsDone(screen, rec);
    ASSERT_TRUE(screen.doneButton.IsEnabled());
    const int coresBefore = SquadCtl().bank.cores;
    const int railsBefore = StoredWeapons("Ranged_Railbolt");

    screen.GamepadInput(1, 0);
    EXPECT_FALSE(screen.closed) << "done shows the pod instead of closing";
    frame();
    const int back = rec.IndexOf("ui/combat/pod_back.png");
    ASSERT_GE(back, 0) << "the pod panel is drawn";
    EXPECT_FALSE(screen.doneButton.IsEnabled()) << "no done button before the pod is opened";
    ASSERT_NE(rec.FindText(GetText("Alert_Open")), nullptr) << "the door asks to be opened";
    // The campaign's top bar is drawn over the window: the panel's title stands below it.
    const DrawCall* title = rec.FindText(GetText("Pod_Title"));
    ASSERT_NE(title, nullptr);
    const Rect2D topBar = LayoutBox("top_bar").GetRect();
    EXPECT_GE(title->by, static_cast<float>(topBar.y - 2 + topBar.h)) << "the top bar covers the pod panel's title";

    // The stencil marks the panel's inside (the stats box, 50 higher and taller but not under the
    // top bar, inset 2), the pod is drawn under its test, and the test ends before the alert box over
    // the door.
    Rect2D panel = LayoutBox("victory_stats").GetRect();
    const int top = std::max(panel.y - 50, topBar.y + topBar.h + 2);
    panel.h += panel.y - top;
    panel.y = top;
    int write = -1, test = -1, end = -1;
    for (int i = 0; i < static_cast<int>(rec.calls.size()); ++i) {
        const DrawCall& c = rec.calls[static_cast<size_t>(i)];
        if (c.kind != DRAWCALL_STENCIL)
            continue;
        const int mode = static_cast<int>(c.x);
        if (mode == STENCIL_WRITE && write < 0 && i < back)
            write = i;
        else if (mode == STENCIL_TEST && write >= 0 && test < 0 && i < back)
            test = i;
        else if (mode == STENCIL_OFF && test >= 0 && i > back && end < 0)
            end = i;
    }
    ASSERT_GE(write, 0) << "the panel's inside is written to the stencil";
    ASSERT_GT(test, write);
    ASSERT_GT(end, back) << "the clip ends after the pod";
    const DrawCall& mask = rec.calls[static_cast<size_t>(write + 1)];
    EXPECT_EQ(mask.kind, DRAWCALL_RECT);
    EXPECT_EQ(static_cast<int>(mask.sx), panel.x + 2);
    EXPECT_EQ(static_cast<int>(mask.sy), panel.y + 2);
    EXPECT_EQ(static_cast<int>(mask.ex - mask.sx), panel.w - 4);
    EXPECT_EQ(static_cast<int>(mask.ey - mask.sy), panel.h - 4);
    for (const char* image : {"ui/combat/pod_door.png", "ui/combat/pod_base.png", "ui/combat/pod_door_OL.png"}) {
        const int at = rec.IndexOf(image);
        EXPECT_TRUE(at > test && at < end) << image << " is drawn inside the clip";
    }
    int alertText = -1;
    for (int i = 0; i < static_cast<int>(rec.calls.size()); ++i)
        if (rec.calls[static_cast<size_t>(i)].kind == DRAWCALL_TEXT &&
            rec.calls[static_cast<size_t>(i)].image == GetText("Alert_Open"))
            alertText = i;
    EXPECT_GT(alertText, end) << "the alert box stands outside the clip";

    // The door opens the pod; the contents and the done button come once the door has flown.
    screen.GamepadInput(1, 0);
    EXPECT_TRUE(screen.podOpened);
    int frames = 0;
    for (; frames < 200 && !screen.doneButton.IsEnabled(); ++frames)
        frame();
    ASSERT_TRUE(screen.doneButton.IsEnabled());
    EXPECT_GE(frames, 12) << "the contents wait for the door's flight (about a second)";
    frame();
    EXPECT_EQ(screen.contentBoxes.size(), 2u) << "a core and a weapon show as two contents";
    // The pointer over a content's box as drawn hovers it, down to its lower edge; above it, not.
    for (size_t i = 0; i < screen.contentBoxes.size(); ++i) {
        const Rect2D b = screen.contentBoxes[i];
        screen.MouseMove(b.x + b.w / 2, b.y + b.h - 5);
        EXPECT_EQ(screen.hoveredContent, static_cast<int>(i)) << "the lower part of content " << i;
        screen.MouseMove(b.x + b.w / 2, b.y - 20);
        EXPECT_NE(screen.hoveredContent, static_cast<int>(i)) << "above content " << i;
    }
    screen.MouseMove(-1, -1);
    const DrawCall* contains = rec.FindText(GetText("Pod_Contains"));
    ASSERT_NE(contains, nullptr);
    // The heading stands at its label, in the contents' box (drawn 50 higher with the panel) and
    // above the first content.
    const TextData& containsLabel = ResourceControl::GetTextData("pod_contains");
    EXPECT_NEAR(contains->bx + contains->w / 2, static_cast<float>(containsLabel.pos.x), 2.0f);
    const Rect2D contentsBox = LayoutBox("pod_box").GetRect();
    EXPECT_GE(contains->by, static_cast<float>(contentsBox.y - 50));
    EXPECT_LT(contains->by + contains->h, static_cast<float>(screen.contentBoxes[0].y));

    EXPECT_EQ(SquadCtl().bank.cores, coresBefore) << "nothing is paid before the window closes";

    screen.GamepadInput(1, 0);
    EXPECT_TRUE(screen.closed);
    EXPECT_EQ(SquadCtl().bank.cores, coresBefore + 1);
    EXPECT_EQ(StoredWeapons("Ranged_Railbolt"), railsBefore + 1);
    screen.Close();
    screen.GamepadInput(1, 0);
    EXPECT_EQ(SquadCtl().bank.cores, coresBefore + 1) << "closing twice pays the pod once";
    EXPECT_EQ(StoredWeapons("Ranged_Railbolt"), railsBefore + 1);
}

// The line under each pilot: a mech flying on its stand-in after its pilot died shows "---"; a
// destroyed mech's pilot is reported killed, unless the squad's medical passive brings it back.
TEST_F(RewardsScreenTest, TheMissionEndTellsTheStandInAndAMedicallySavedPilotApart)
{
    std::vector<Pawn*> mechs = GetCurrentSquad().mechs;
    ASSERT_EQ(mechs.size(), 3u);
    mechs[0]->SetPilot(nullptr);
    ASSERT_TRUE(mechs[0]->GetPilot()->artificial);
    ASSERT_EQ(mechs[0]->GetPilot()->GetId(), "Pilot_Artificial") << "the stand-in is the artificial pilot type";
    ASSERT_TRUE(mechs[1]->HasPilot());
    ASSERT_FALSE(mechs[1]->GetPilot()->HasSkill("Survive_Death"));
    ASSERT_FALSE(mechs[1]->IsAbility("Invulnerable"));
    mechs[1]->ModifyHealth(-mechs[1]->GetHealth(), false, 0);
    ASSERT_TRUE(mechs[1]->IsDead());
    const std::string killed = GetText("Victory_Killed_In_Action");
    for (bool medical : {false, true}) {
        SCOPED_TRACE(medical ? "medical passive" : "no passive");
        SetPassiveSkill("Passive_Medical", medical);
        BoardPlayer& battle = NewBattle("Mission_Purge");
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
        screen.Open();
        g_fFrameDelta = 1.0f;
        DrawRecorder rec;
        rec.texts = true;
        RunUntilRewardsDone(screen, rec);
        RecordFrame(screen, rec);
        EXPECT_NE(rec.FindText("---"), nullptr) << "the stand-in gains no experience";
        EXPECT_EQ(rec.FindText(killed) != nullptr, !medical);
    }
    SetPassiveSkill("Passive_Medical", false);
}

// The mission's end shows each mech beside its pilot in the colour the squad gave it.
TEST_F(RewardsScreenTest, ThePilotsMechsShowInTheSquadsColours)
{
    const std::vector<Pawn*> mechs = GetCurrentSquad().mechs;
    ASSERT_EQ(mechs.size(), 3u);
    const int colourCount = g_ActiveLua.CallFunction<int>("GetColorCount");
    std::vector<int> colours;
    for (Pawn* mech : mechs) {
        colours.push_back((mech->GetImageOffset() + 1) % colourCount);
        mech->SetImageOffset(colours.back());
    }
    BoardPlayer& battle = NewBattle("Mission_Purge");
    VictoryScreen screen(g_ActiveLua);
    screen.mechs = mechs;
    screen.board = battle.board.get();
    screen.victory = VICTORY_WON;
    screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
    screen.Open();
    g_fFrameDelta = 1.0f;
    DrawRecorder rec;
    RunUntilRewardsDone(screen, rec);
    RecordFrame(screen, rec);
    std::vector<int> rows;
    for (size_t i = 0; i < rec.calls.size(); ++i) {
        const DrawCall& c = rec.calls[i];
        if (c.kind == DRAWCALL_IMAGE && c.image.find("units/player/") != std::string::npos &&
            c.image.find("#outline") == std::string::npos)
            rows.push_back(RecordedDrawRow(rec, i));
    }
    EXPECT_EQ(rows, colours);
    // The map's upgrade tabs, the controller's mech bar and closed view show them so too.
    ResearchControl& research = SquadCtl().research;
    research.SetMechs(mechs);
    auto rowsDrawn = [&](const std::function<void()>& draw) {
        DrawRecorder one;
        {
            ScopedDrawRecording recording(one);
            draw();
        }
        std::vector<int> drawn;
        for (size_t i = 0; i < one.calls.size(); ++i)
            if (one.calls[i].kind == DRAWCALL_IMAGE && one.calls[i].image.find("units/player/") != std::string::npos &&
                one.calls[i].image.find("#outline") == std::string::npos)
                drawn.push_back(RecordedDrawRow(one, i));
        return drawn;
    };
    for (size_t i = 0; i < 3; ++i) {
        const int index = static_cast<int>(i);
        EXPECT_EQ(rowsDrawn([&] { research.DrawTab(index, 100, 300); }), std::vector<int>{colours[i]}) << i;
        research.SelectMech(index);
        EXPECT_EQ(rowsDrawn([&] { research.DrawGamepadMechBar(100, 300, 600); }),
                  (std::vector<int>{colours[(i + 2) % 3], colours[(i + 1) % 3], colours[i]}))
            << i;
    }
    EXPECT_EQ(rowsDrawn([&] { research.DrawClosedView(); }), colours);
}

// A player rests the pointer where the done button will appear and clicks once it shows: the
// pointer sent its last move before the button was laid out, so the click must be judged where the
// pointer stands, with and without a pod (whose panel moves the button).
TEST_F(RewardsScreenTest, ThePressOnDoneCountsWhenThePointerRestedThereBeforeItAppeared)
{
    for (int podKind : {0, 1}) {
        SCOPED_TRACE(podKind);
        BoardPlayer& battle = NewBattle("Mission_Purge");
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
        Effect pod;
        pod.cores = 1;
        screen.SetMission(podKind, pod, false);
        screen.Open();
        g_fFrameDelta = 1.0f;
        DrawRecorder rec;
        // The window's first frame: the button is neither enabled nor laid out; the pointer comes
        // to rest at the place the button takes once the rewards are paid.
        RecordFrame(screen, rec);
        // One objective: the stats panel keeps its laid-out height.
        const Rect2D box = LayoutBox("victory_stats").GetRect();
        const Point rest(box.x + box.w - 60, box.y + box.h + 24);
        SetMousePosition(rest);
        screen.MouseMove(rest.x, rest.y);
        RunUntilRewardsDone(screen, rec);
        ASSERT_TRUE(screen.doneButton.IsEnabled());
        ASSERT_TRUE(screen.doneButton.Contains(rest.x, rest.y)) << "the pointer rests on the button";
        // A press elsewhere does nothing; the press where the pointer rests is taken.
        SetMousePosition(Point(5, 5));
        screen.Confirm();
        EXPECT_FALSE(screen.closed);
        EXPECT_FALSE(screen.podShown);
        SetMousePosition(rest);
        screen.Confirm();
        if (podKind == 0) {
            EXPECT_TRUE(screen.closed) << "the press on the done button closes the window";
            continue;
        }
        ASSERT_TRUE(screen.podShown) << "the press on the done button shows the pod";
        screen.GamepadInput(1, 0);
        for (int i = 0; i < 200 && !screen.doneButton.IsEnabled(); ++i)
            RecordFrame(screen, rec);
        RecordFrame(screen, rec);
        ASSERT_TRUE(screen.doneButton.IsEnabled());
        const Rect2D moved = screen.doneButton.hitRect;
        const Point on(moved.x + moved.w / 2, moved.y + moved.h / 2);
        SetMousePosition(on);
        screen.Confirm();
        EXPECT_TRUE(screen.closed) << "the press on the moved done button closes the window";
    }
    SetMousePosition(Point(-1, -1));
}

// The pod's panel rises above the stats panel for its title, but its whole frame stays in sight
// below the campaign's top bar (drawn over the window), and the title stands inside it above the
// separator.
TEST_F(RewardsScreenTest, ThePodsPanelStaysBelowTheTopBar)
{
    const Rect2D bar = LayoutBox("top_bar").GetRect();
    ASSERT_GT(bar.h, 0) << "the sample layout names the top bar";
    // The campaign draws its bar 2 above the layout's box.
    const int barBottom = bar.y - 2 + bar.h;
    const Rect2D stats = LayoutBox("victory_stats").GetRect();
    {
        BoardPlayer& battle = NewBattle("Mission_Purge");
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
        Effect pod;
        pod.cores = 1;
        screen.SetMission(1, pod, false);
        screen.Open();
        g_fFrameDelta = 1.0f;
        DrawRecorder rec;
        rec.texts = true;
        RunUntilRewardsDone(screen, rec);
        screen.GamepadInput(1, 0);
        ASSERT_TRUE(screen.podShown);
        RecordFrame(screen, rec);
        const DrawCall* panel = nullptr;
        for (const DrawCall& c : rec.calls)
            if (!panel && c.kind == DRAWCALL_OUTLINE && static_cast<int>(c.sx) == stats.x && c.ex - c.sx == stats.w)
                panel = &c;
        ASSERT_NE(panel, nullptr) << "the pod's panel is drawn";
        EXPECT_GE(panel->sy, static_cast<float>(barBottom)) << "the panel's top frame lies under the top bar";
        EXPECT_LT(panel->sy, static_cast<float>(stats.y)) << "the panel still rises for its title";
        EXPECT_EQ(panel->ey, static_cast<float>(stats.y + stats.h)) << "its bottom stays with the stats panel";
        const DrawCall* title = rec.FindText(GetText("Pod_Title"));
        ASSERT_NE(title, nullptr);
        EXPECT_GE(title->by, panel->sy + 2.0f) << "the title stands on the panel's top frame";
        ScriptLine separator("pod_line");
        EXPECT_LE(title->by + title->h, static_cast<float>(separator.GetFirstPoint().y))
            << "the title ends above the separator";
    }
}

// The mission-end window at each window size the options offer (the narrowest 1024, a size between,
// the first window and a full screen): the stats panel, the board's thumbnail and the pod's panel
// stand inside the screen side by side, the board (drawn as scenery, which the layout walk leaves
// alone) inside its thumbnail, the pod and its door inside the pod's panel, and the CEO's line
// under the thumbnail on the screen.
TEST_F(RewardsScreenTest, TheMissionEndAndThePodStandOnTheScreenAtEveryWindowWidth)
{
    CApp app;
    auto resize = [&app](int w, int h) {
        test_support::LogCapture logged;
        app.OnWindowResize(w, h);
        ReloadLayoutData();
        logged.Take();
    };
    struct Restore {
        std::function<void()> back;
        ~Restore() { back(); }
    } restore{[&resize] { resize(1280, 720); }};
    BoardPlayer& battle = NewBattle("Mission_Purge");
    struct Edges {
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        void Add(const DrawCall& c)
        {
            left = std::min({left, c.sx, c.ex});
            right = std::max({right, c.sx, c.ex});
            top = std::min({top, c.sy, c.ey});
            bottom = std::max({bottom, c.sy, c.ey});
        }
        std::string Text() const
        {
            return std::to_string(static_cast<int>(left)) + ".." + std::to_string(static_cast<int>(right)) + " x " +
                   std::to_string(static_cast<int>(top)) + ".." + std::to_string(static_cast<int>(bottom));
        }
    };
    const Point sizes[] = {{1024, 720}, {1152, 720}, {1280, 720}, {1920, 1080}};
    for (const Point& size : sizes) {
        resize(size.x, size.y);
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        ASSERT_EQ(ScreenSizeX(), size.x);
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1), RepObj("Mission_Purge_Obj", 1, 1),
                              RepObj("Mission_Purge_Obj", 1, 1)});
        Effect pod;
        pod.cores = 1;
        pod.weapon = "Ranged_Railbolt";
        screen.SetMission(1, pod, false);
        screen.SetCeoLine(GetText("Victory_SimulationText"));
        screen.Open();
        g_fFrameDelta = 1.0f;
        DrawRecorder rec;
        rec.texts = true;
        RunUntilRewardsDone(screen, rec);
        ASSERT_TRUE(screen.doneButton.IsEnabled());

        const float W = static_cast<float>(ScreenSizeX());
        const Rect2D stats = LayoutBox("victory_stats").GetRect();
        const Rect2D map = LayoutBox("victory_map").GetRect();
        EXPECT_GE(stats.x, 2) << "the stats panel runs past the screen's left edge";
        EXPECT_LE(map.x + map.w + 2, ScreenSizeX()) << "the thumbnail runs past the screen's right edge";
        EXPECT_LT(stats.x + stats.w, map.x) << "the panel and the thumbnail overlap";
        // The board and the whole of what the window draws besides it.
        Edges board, window;
        for (const DrawCall& c : rec.calls) {
            if (c.kind == DRAWCALL_STENCIL || c.kind == DRAWCALL_TEXT)
                continue;
            (c.scenery ? board : window).Add(c);
        }
        EXPECT_GE(board.left, static_cast<float>(map.x) + 2.0f) << "board " << board.Text();
        EXPECT_LE(board.right, static_cast<float>(map.x + map.w) - 2.0f) << "board " << board.Text();
        EXPECT_GE(board.top, static_cast<float>(map.y)) << "board " << board.Text();
        EXPECT_LE(board.bottom, static_cast<float>(map.y + map.h)) << "board " << board.Text();
        EXPECT_GE(window.left, 0.0f) << "window " << window.Text();
        EXPECT_LE(window.right, W) << "window " << window.Text();
        EXPECT_LE(window.bottom, static_cast<float>(ScreenSizeY())) << "window " << window.Text();

        // The pod's panel, opened: the pod, its door and its contents' box inside it.
        screen.GamepadInput(1, 0);
        ASSERT_TRUE(screen.podShown);
        screen.OpenPod();
        for (int i = 0; i < 200 && !screen.doneButton.IsEnabled(); ++i)
            RecordFrame(screen, rec);
        ASSERT_TRUE(screen.doneButton.IsEnabled());
        const Rect2D door = LayoutBox("pod_door").GetRect();
        const Rect2D box = LayoutBox("pod_box").GetRect();
        const DrawCall* back = rec.Find("ui/combat/pod_back.png");
        ASSERT_NE(back, nullptr);
        EXPECT_GE(back->sx, static_cast<float>(stats.x)) << "the pod stands past the panel's left side";
        EXPECT_GT(door.x, stats.x);
        EXPECT_LT(back->ex, static_cast<float>(box.x)) << "the pod stands under its contents' box";
        EXPECT_LT(door.x + door.w, box.x) << "the door stands under the contents' box";
        EXPECT_LE(box.x + box.w, stats.x + stats.w - 2) << "the contents' box runs past the panel";
        Edges podPanel;
        for (const DrawCall& c : rec.calls)
            if (!c.scenery && c.kind != DRAWCALL_STENCIL && c.kind != DRAWCALL_TEXT && c.overlay == 0)
                podPanel.Add(c);
        EXPECT_GE(podPanel.left, 0.0f) << podPanel.Text();
        EXPECT_LE(podPanel.right, W) << podPanel.Text();
    }
}

// The crashed pod's smoke belongs to the window that offers the pod: it is loaded from the scripts
// of that moment and started full, so a later window (another test, a reloaded script) shows its
// own, never the first one's.
TEST_F(RewardsScreenTest, EachPodOfferLoadsItsOwnSmokeStartedFull)
{
    NewBattle("Mission_Purge");
    VictoryScreen none(g_ActiveLua);
    none.SetMission(0, Effect(), false);
    EXPECT_TRUE(none.crashSmoke.GetParticles().empty()) << "no pod, no smoke";

    Effect pod;
    pod.cores = 1;
    g_fFrameDelta = 1.0f;
    struct Case {
        const char* what;
        int particles;
    };
    for (const Case& c : {Case{"a small smoke", 6}, Case{"a larger one, changed after the first window", 12}}) {
        ASSERT_EQ(g_ActiveLua.RunString("Emitter_Pod_Crashed = { birth_rate = 0.25, lifespan = 2.0, max_particles = " +
                                        std::to_string(c.particles) + " }"),
                  "");
        VictoryScreen screen(g_ActiveLua);
        screen.SetMission(1, pod, false);
        EXPECT_EQ(screen.crashSmoke.GetParticles().size(), static_cast<size_t>(c.particles)) << c.what;
        EXPECT_GT(screen.crashSmoke.GetLiveCount(), 0) << c.what << ": the smoke stands when the pod is first seen";
    }
}

// Whatever a pod holds, its contents' panel keeps its layout once opened: every picture and text
// inside its own reward box, the boxes' shadows inside the contents' box (a pilot's taller box
// too, also when it is alone and the box is shorter), no two boxes over each other, and a core's
// name written above its picture, never over what the picture shows.
TEST_F(RewardsScreenTest, ThePodsContentsStandInTheirBoxesWhateverThePodHolds)
{
    struct Pod {
        const char* what;
        int cores;
        const char* weapon;
        const char* pilot;
        size_t boxes;
    } pods[] = {{"a weapon and a core", 1, "Ranged_Railbolt", "", 2},
                {"a pilot and a core", 1, "", "Pilot_Soldier", 2},
                {"a pilot alone", 0, "", "Pilot_Soldier", 1},
                {"a core alone", 1, "", "", 1}};
    const Rect2D seen = VisiblePart("weapons/reactor_core.png");
    ASSERT_GT(seen.w, 0);
    for (const Pod& p : pods) {
        SCOPED_TRACE(p.what);
        BoardPlayer& battle = NewBattle("Mission_Purge");
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
        Effect pod;
        pod.cores = p.cores;
        pod.weapon = p.weapon;
        pod.pilot = p.pilot;
        pod.ResolveDrops(g_ActiveLua, 0, test_support::Achievements());
        screen.SetMission(1, pod, false);
        screen.Open();
        g_fFrameDelta = 1.0f;
        DrawRecorder rec;
        rec.texts = true;
        auto frame = [&] { RecordFrame(screen, rec); };
        RunUntilRewardsDone(screen, rec);
        screen.GamepadInput(1, 0);
        frame();
        screen.GamepadInput(1, 0);
        ASSERT_TRUE(screen.podOpened);
        for (int i = 0; i < 200 && !screen.doneButton.IsEnabled(); ++i)
            frame();
        frame();
        ASSERT_EQ(screen.contentBoxes.size(), p.boxes);

        // From the contents' box to its label.
        const Rect2D podBox = LayoutBox("pod_box").GetRect();
        int first = -1, last = -1;
        for (int i = 0; i < static_cast<int>(rec.calls.size()); ++i) {
            const DrawCall& c = rec.calls[static_cast<size_t>(i)];
            if (first < 0 && (c.kind == DRAWCALL_RECT || c.kind == DRAWCALL_OUTLINE) &&
                static_cast<int>(c.ex - c.sx) == podBox.w)
                first = i;
            if (first >= 0 && c.kind == DRAWCALL_TEXT && c.image == GetText("Pod_Contains"))
                last = i;
        }
        ASSERT_GE(first, 0) << "the contents' box is drawn";
        ASSERT_GT(last, first);
        DrawRecorder contents;
        contents.calls.assign(rec.calls.begin() + first, rec.calls.begin() + last + 1);
        const std::vector<LayoutFault> faults = HudLayoutFaults(contents, HudLayoutOptions());
        EXPECT_TRUE(faults.empty()) << DescribeLayoutFaults(faults, p.what);
        EXPECT_EQ(contents.Count("ui/tooltipshadow_1.png"), static_cast<int>(p.boxes)) << "each box casts its shadow";

        const DrawCall* core = contents.Find("weapons/reactor_core.png");
        const DrawCall* name = contents.FindText(GetText("Store_Core"));
        ASSERT_EQ(core != nullptr, p.cores > 0);
        if (!core)
            continue;
        ASSERT_NE(name, nullptr);
        const float k = (core->ex - core->sx) /
                        static_cast<float>(ResourceControl::GetImage("weapons/reactor_core.png")->GetWidth());
        const float top = core->sy + k * static_cast<float>(seen.y);
        const float left = core->sx + k * static_cast<float>(seen.x);
        const float right = left + k * static_cast<float>(seen.w);
        EXPECT_FALSE(name->by + name->h > top && name->bx < right && name->bx + name->w > left)
            << "\"" << name->image << "\" (" << name->bx << "," << name->by << " " << name->w << "x" << name->h
            << ") is written over the core's picture (from " << top << " down)";
    }
}

// Selling a pilot asks first, and the question shows the very entry it asks about: the pilot's
// picture, drawn inside the question's box beside its text.
TEST_F(RewardsScreenTest, TheStoresQuestionShowsTheEntryItAsksAbout)
{
    Store().RollStock(2);
    DrawRecorder rec;
    rec.texts = true;
    RecordOpenStore(rec);
    ASSERT_FALSE(Store().pilotsForSale.empty());
    StoreItem& entry = Store().pilotsForSale[0];
    const std::string picture = entry.GetPictureName();
    ASSERT_FALSE(picture.empty());
    const int inRow = rec.Count(picture);
    Store().hoveredItem = &entry;
    Store().Confirm();
    ASSERT_TRUE(Store().confirmBox.IsOpen());
    EXPECT_EQ(Store().confirmBox.storeItem, &entry);
    for (int i = 0; i < 40; ++i) {
        rec.Clear();
        ScopedDrawRecording recording(rec);
        Store().Render();
        Store().RenderQuestion();
    }
    ASSERT_EQ(rec.Count(picture), inRow + 1) << "the question draws the pilot's picture";
    const DrawCall* shown = rec.FindAll(picture).back();
    const DrawCall* text = rec.FindText(GetText("SellPilot_Confirm"));
    ASSERT_NE(text, nullptr);
    const Rect2D box = Store().confirmBox.boxRect;
    EXPECT_TRUE(shown->sx >= box.x && shown->sy >= box.y && shown->ex <= box.x + box.w && shown->ey <= box.y + box.h)
        << "the picture (" << shown->sx << "," << shown->sy << ") stands outside the question's box";
    EXPECT_LE(shown->ex, text->bx) << "the picture stands left of the question";
}

// The question's picture carries the entry's tooltip, level with the picture's top and beside the
// question's box where there is room, whatever the entry: the store row's own offsets (150 above a
// weapon for sale, 125 below a weapon on offer) would take it away from the picture, and at the
// picture's right a tall weapon tooltip hid the question and its Yes button.
TEST_F(RewardsScreenTest, TheQuestionsTooltipStandsBesideItsPicture)
{
    Store().RollStock(2);
    SquadCtl().bank.reputation = 10;
    DrawRecorder rec;
    RecordOpenStore(rec);
    ASSERT_FALSE(Store().weaponsForSale.empty());
    ASSERT_FALSE(Store().pilotsForSale.empty());
    struct Case {
        const char* name;
        void (*mode)();
        StoreItem* entry;
    };
    const Case cases[] = {{"a weapon for sale", SetMouseInputMode, &Store().weaponsForSale[0]},
                          {"a pilot for sale", SetMouseInputMode, &Store().pilotsForSale[0]},
                          {"a weapon on offer", SetGamepadInputMode, &Store().stock[0]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.mode();
        Store().hoveredItem = c.entry;
        Store().cursorList = 0;
        Store().cursorIndex = 0;
        Store().Confirm();
        ASSERT_TRUE(Store().confirmBox.IsOpen());
        ASSERT_EQ(Store().confirmBox.storeItem, c.entry);
        for (int i = 0; i < 40; ++i) {
            const Rect2D picture = Store().confirmBox.imageRect;
            SetMousePosition(Point(picture.x + picture.w / 2, picture.y + picture.h / 2));
            rec.Clear();
            ScopedDrawRecording recording(rec);
            Store().Render();
            Store().RenderQuestion();
        }
        const Rect2D picture = Store().confirmBox.imageRect;
        // The tooltip is what the box draws after the gold outline round the pointed picture.
        size_t outline = rec.calls.size();
        for (size_t i = 0; i < rec.calls.size(); ++i) {
            const DrawCall& call = rec.calls[i];
            if (call.kind == DRAWCALL_OUTLINE && static_cast<int>(call.sx) == picture.x &&
                static_cast<int>(call.sy) == picture.y && call.colour.r > 0.84f && call.colour.b < 0.54f)
                outline = i;
        }
        ASSERT_LT(outline, rec.calls.size()) << "the pointed picture is outlined";
        float left = 1e9f, top = 1e9f, bottom = -1e9f;
        for (size_t i = outline + 1; i < rec.calls.size(); ++i) {
            const DrawCall& call = rec.calls[i];
            const bool covers = call.kind == DRAWCALL_IMAGE || call.kind == DRAWCALL_RECT ||
                                call.kind == DRAWCALL_OUTLINE || call.kind == DRAWCALL_TEXT;
            if (covers && call.w > 0.0f) {
                left = std::min(left, call.kind == DRAWCALL_TEXT ? call.bx : call.sx);
                top = std::min(top, call.kind == DRAWCALL_TEXT ? call.by : call.sy);
                bottom = std::max(bottom, call.kind == DRAWCALL_TEXT ? call.by + call.h : call.ey);
            }
        }
        ASSERT_LT(left, 1e9f) << "no tooltip drawn";
        // Beside the question's box, where it hides none of the question and its buttons.
        const Rect2D box = Store().confirmBox.boxRect;
        const int besideX = box.x + box.w + 10;
        ASSERT_LE(besideX + c.entry->GetTooltipWidth(), ScreenSizeX()) << "the test screen has room beside the box";
        // Nothing of the tooltip over the answer buttons (a weapon's tooltip reaches a little left
        // of its point, with its picture).
        const Rect2D yes = Store().confirmBox.yesButton.hitRect;
        for (size_t i = outline + 1; i < rec.calls.size(); ++i) {
            const DrawCall& call = rec.calls[i];
            if (call.kind != DRAWCALL_RECT && call.kind != DRAWCALL_OUTLINE && call.kind != DRAWCALL_IMAGE)
                continue;
            if (call.w <= 0.0f)
                continue;
            EXPECT_FALSE(call.sx < yes.x + yes.w && yes.x < call.ex && call.sy < yes.y + yes.h && yes.y < call.ey)
                << "the tooltip covers the Yes button";
        }
        if (c.entry->soldPilot) {
            EXPECT_NEAR(left, besideX, 3.0f);
        }
        // Level with the picture, or, when that would take it off the screen, moved up only as far
        // as keeps it whole.
        // A weapon's tooltip is its own drawing at that point (level with the picture, moved up as far
        // as keeps it on the screen); a pilot's panel stands level with the picture.
        std::shared_ptr<Skill> weapon = c.entry->soldWeapon ? c.entry->soldWeapon : c.entry->effect.weaponObject;
        if (weapon) {
            const bool rows = !c.entry->soldWeapon;
            const int height = weapon->GetTooltipRect(rows).h;
            const int y = std::min(picture.y, ScreenSizeY() - 15 - height);
            DrawRecorder alone;
            {
                ScopedDrawRecording recording(alone);
                weapon->RenderTooltip(rows, besideX, y, -1, -1);
            }
            float aloneLeft = 1e9f, aloneTop = 1e9f;
            for (const DrawCall& call : alone.calls)
                if ((call.kind == DRAWCALL_IMAGE || call.kind == DRAWCALL_RECT || call.kind == DRAWCALL_OUTLINE ||
                     call.kind == DRAWCALL_TEXT) && call.w > 0.0f) {
                    aloneLeft = std::min(aloneLeft, call.kind == DRAWCALL_TEXT ? call.bx : call.sx);
                    aloneTop = std::min(aloneTop, call.kind == DRAWCALL_TEXT ? call.by : call.sy);
                }
            EXPECT_NEAR(left, aloneLeft, 1.0f);
            EXPECT_NEAR(top, aloneTop, 1.0f);
        } else {
            EXPECT_NEAR(top, picture.y, 3.0f);
        }
        EXPECT_LE(bottom, ScreenSizeY()) << "the tooltip stays on the screen";
        Store().confirmBox.Close();
    }
    Store().hoveredItem = nullptr;
    SetMousePosition(Point(-1, -1));
    ResetInputMode();
}

// The entry under the pointer shows its tooltip with the mouse; with a controller (the pointer's
// last entry still marked) or a finger not held long enough it does not.
TEST_F(RewardsScreenTest, TheStoresPointerTooltipFollowsTheInputMode)
{
    DrawRecorder rec;
    RecordOpenStore(rec);
    ASSERT_FALSE(Store().weaponsForSale.empty());
    struct Case {
        const char* mode;
        void (*set)();
        bool shown;
    };
    const Case cases[] = {{"mouse", SetMouseInputMode, true},
                          {"controller", SetGamepadInputMode, false},
                          {"touch, not held", SetTouchInputMode, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        c.set();
        Store().hoveredItem = &Store().weaponsForSale[0];
        rec.Clear();
        {
            // The tooltips are the store's layer over the map's windows.
            ScopedDrawRecording recording(rec);
            Store().Render();
            Store().TouchAction();
        }
        int tooltipCalls = 0;
        for (const DrawCall& call : rec.calls)
            tooltipCalls += call.overlay > 0 ? 1 : 0;
        EXPECT_EQ(tooltipCalls > 0, c.shown);
    }
    Store().hoveredItem = nullptr;
    ResetInputMode();
}

// The store as the player works it: each case sets the input mode, rolls a stock, and sends the
// pointer's moves, presses and releases (a finger's taps in touch input) and the controller's
// buttons through the squad control, one frame after each. It then checks what was bought or sold
// (the purse, the first weapon's stock, the undo records), what is picked or asked, the pages, the
// cursor, and whether the store stays open.
TEST_F(RewardsScreenTest, TheStoreAnswersEachInputAsThePlayerMeansIt)
{
    enum Mode { MOUSE, TOUCH, PAD };
    // Where an input lands.
    enum Target { STOCK0, STOCK5, WEAPON0, ACTION, CANCEL, RIGHT, LEFT, LEAVE, UNDO, YES, BESIDE };
    enum Act {
        CLICK,    // move there, press, release
        PRESS,    // move there, press
        RELEASE,  // move there, release
        BUTTON,   // a controller button pressed and released (the input mode follows it)
    };
    struct Step {
        Act act;
        int what;  // a target, or a controller button
    };
    struct Expect {
        int reputation;
        int firstWeaponStock;  // the stock of the first stock entry, a weapon
        size_t undo;
        bool open;       // neither closed nor closing
        bool asking;     // the confirmation box is open
        int picked;      // the touch entry: its stock index, 100 for a sale entry, -1 for none
        int weaponPage;
        int cursorList;
        int cursorIndex;
    };
    struct Case {
        const char* name;
        Mode mode;
        int roll;  // the island count the stock is rolled for
        std::vector<Step> steps;
        Expect expect;
    };
    const int kSaleWeapons = 10;
    const Case cases[] = {
        // The mouse buys at once and asks before a sale.
        {"mouse: a click on a weapon buys it", MOUSE, 2, {{CLICK, STOCK0}}, {8, 0, 1, true, false, -1, 0, 0, 0}},
        {"mouse: a click on a weapon for sale asks", MOUSE, 2, {{CLICK, WEAPON0}}, {10, 1, 0, true, true, -1, 0, 0, 0}},
        {"mouse: yes sells it", MOUSE, 2, {{CLICK, WEAPON0}, {CLICK, YES}}, {11, 1, 1, true, false, -1, 0, 0, 0}},
        {"mouse asks, the controller says yes: the weapon asked about is sold",
         MOUSE, 2, {{CLICK, WEAPON0}, {BUTTON, 0}}, {11, 1, 1, true, false, -1, 0, 0, 0}},
        {"mouse: a click beside the panels closes", MOUSE, 2, {{CLICK, BESIDE}}, {10, 1, 0, false, false, -1, 0, 0, 0}},
        {"mouse: leave acts on its release", MOUSE, 2, {{PRESS, LEAVE}}, {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"mouse: leave pressed and released closes", MOUSE, 2, {{CLICK, LEAVE}}, {10, 1, 0, false, false, -1, 0, 0, 0}},
        {"mouse: undo takes the purchase back", MOUSE, 2, {{CLICK, STOCK0}, {CLICK, UNDO}},
         {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"mouse: the right arrow pages by six", MOUSE, 2, {{CLICK, RIGHT}}, {10, 1, 0, true, false, -1, 6, 0, 0}},
        {"mouse: no page past the last entry", MOUSE, 2, {{CLICK, RIGHT}, {CLICK, RIGHT}},
         {10, 1, 0, true, false, -1, 6, 0, 0}},
        {"mouse: the left arrow pages back", MOUSE, 2, {{CLICK, RIGHT}, {CLICK, LEFT}},
         {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"mouse: an arrow pressed and released elsewhere does not page", MOUSE, 2, {{PRESS, RIGHT}, {RELEASE, BESIDE}},
         {10, 1, 0, true, false, -1, 0, 0, 0}},
        // A finger picks first, then buys or sells with the action button, never asking.
        {"touch: a tap picks and buys nothing", TOUCH, 2, {{CLICK, STOCK0}}, {10, 1, 0, true, false, 0, 0, 0, 0}},
        {"touch: the action button buys the picked weapon and drops it", TOUCH, 2, {{CLICK, STOCK0}, {CLICK, ACTION}},
         {8, 0, 1, true, false, -1, 0, 0, 0}},
        {"touch: the action button pressed and dragged off buys nothing", TOUCH, 2,
         {{CLICK, STOCK0}, {PRESS, ACTION}, {RELEASE, BESIDE}}, {10, 1, 0, true, false, 0, 0, 0, 0}},
        {"touch: grid power stays picked and buys again", TOUCH, 2, {{CLICK, STOCK5}, {CLICK, ACTION}, {CLICK, ACTION}},
         {8, 1, 2, true, false, 5, 0, 0, 0}},
        {"touch: a weapon for sale is sold without asking", TOUCH, 2, {{CLICK, WEAPON0}, {CLICK, ACTION}},
         {11, 1, 1, true, false, -1, 0, 0, 0}},
        {"touch: cancel drops the pick", TOUCH, 2, {{CLICK, STOCK0}, {CLICK, CANCEL}}, {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"touch: a tap beside the panels drops the pick and the store stays", TOUCH, 2,
         {{CLICK, STOCK0}, {CLICK, BESIDE}}, {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"touch: a tap beside the panels without a pick closes", TOUCH, 2, {{CLICK, BESIDE}},
         {10, 1, 0, false, false, -1, 0, 0, 0}},
        // The controller moves a cursor and asks before every purchase and sale.
        {"controller: confirm on a weapon asks", PAD, 2, {{BUTTON, 0}}, {10, 1, 0, true, true, -1, 0, 0, 0}},
        {"controller: yes buys it and the cursor moves on", PAD, 2, {{BUTTON, 0}, {BUTTON, 0}},
         {8, 0, 1, true, false, -1, 0, 0, 1}},
        {"controller: no buys nothing", PAD, 2, {{BUTTON, 0}, {BUTTON, 1}}, {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"controller: right passes over sold-out entries", PAD, 0, {{BUTTON, 22}, {BUTTON, 22}},
         {10, 1, 0, true, false, -1, 0, 0, 4}},
        {"controller: left passes back over them", PAD, 0, {{BUTTON, 22}, {BUTTON, 22}, {BUTTON, 21}},
         {10, 1, 0, true, false, -1, 0, 0, 1}},
        {"controller: down to the weapons for sale keeps the column", PAD, 2, {{BUTTON, 22}, {BUTTON, 20}},
         {10, 1, 0, true, false, -1, 0, 1, 1}},
        {"controller: down to the pilots, no further, and up again", PAD, 2,
         {{BUTTON, 22}, {BUTTON, 20}, {BUTTON, 20}, {BUTTON, 20}, {BUTTON, 19}},
         {10, 1, 0, true, false, -1, 0, 1, 1}},
        {"controller: up from the stock stays", PAD, 2, {{BUTTON, 19}}, {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"controller: the page follows the cursor by one", PAD, 2,
         {{BUTTON, 20}, {BUTTON, 22}, {BUTTON, 22}, {BUTTON, 22}, {BUTTON, 22}, {BUTTON, 22}, {BUTTON, 22}},
         {10, 1, 0, true, false, -1, 1, 1, 6}},
        {"controller: yes on a weapon for sale sells it", PAD, 2, {{BUTTON, 20}, {BUTTON, 0}, {BUTTON, 0}},
         {11, 1, 1, true, false, -1, 0, 1, 0}},
        {"controller: a click beside the panels does not close; the press confirms the cursor's entry", PAD, 2,
         {{CLICK, BESIDE}}, {10, 1, 0, true, true, -1, 0, 0, 0}},
        {"controller: back closes", PAD, 2, {{BUTTON, 1}}, {10, 1, 0, false, false, -1, 0, 0, 0}},
    };

    // Spare weapons in the storage make the weapon row longer than a page.
    Store().RollStock(2);
    Store().Refresh();
    for (int i = static_cast<int>(Store().weaponsForSale.size()); i < kSaleWeapons; ++i)
        SquadCtl().AddWeapon(Store().stock[0].effect.weapon);
    Store().Refresh();
    ASSERT_EQ(static_cast<int>(Store().weaponsForSale.size()), kSaleWeapons);
    ASSERT_FALSE(Store().pilotsForSale.empty());
    Map().grid.SetMax(7);
    g_fFrameDelta = 1.0f;
    // The store alone stands open (entering the island may have opened the office).
    for (FocusWindow* w : SquadCtl().GetWindowList())
        if (w != &Store())
            w->open = false;

    auto frame = [this] {
        Store().Update();
        Store().Render();
        Store().RenderQuestion();
        Store().TouchAction();
    };
    auto centre = [](const Rect2D& r) { return Point(r.x + r.w / 2, r.y + r.h / 2); };
    auto place = [&](int target) {
        CorpStore& s = Store();
        switch (target) {
        case STOCK0: return centre(s.stock[0].hitBox);
        case STOCK5: return centre(s.stock[5].hitBox);
        case WEAPON0: return centre(s.weaponsForSale[static_cast<size_t>(s.weaponPage)].hitBox);
        case ACTION: return centre(s.touchActionButton.GetRect());
        case CANCEL: return centre(s.touchCancelButton.GetRect());
        case RIGHT: return centre(s.weaponsRight.GetRect());
        case LEFT: return centre(s.weaponsLeft.GetRect());
        case LEAVE: return centre(s.leaveButton.GetRect());
        case UNDO: return centre(s.undoButton.GetRect());
        case YES: return centre(s.confirmBox.yesButton.GetRect());
        // Beside both panels, clear of the picked entry and its tooltip in touch input.
        default: return Point(s.buyPanel.x - 30, s.buyPanel.y + s.buyPanel.h + 40);
        }
    };
    auto point = [&](int target) {
        const Point p = place(target);
        SetMousePosition(p);
        SquadCtl().MouseMove(p.x, p.y);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store: the last case's actions undone, the window opened anew.
        if (Store().confirmBox.open)
            Store().confirmBox.Close();
        Store().Undo();
        Store().RollStock(c.roll);
        SquadCtl().bank.reputation = 10;
        Map().grid.AddValue(2 - Map().grid.GetValue());
        Map().grid.overflow = 0;
        Store().cursorList = 0;
        Store().cursorIndex = 0;
        c.mode == MOUSE ? SetMouseInputMode() : c.mode == TOUCH ? SetTouchInputMode() : SetGamepadInputMode();
        Store().FocusWindow::Close();
        Store().Open();
        for (int i = 0; i < 40; ++i)
            frame();
        ASSERT_EQ(SquadCtl().GetOpenWindow(), &Store());
        ASSERT_FALSE(Store().openTimer.IsRunning());
        ASSERT_EQ(Store().stock[0].effect.stock, 1);
        point(BESIDE);
        for (const Step& step : c.steps) {
            if (step.act == BUTTON) {
                SetGamepadInputMode();
                SquadCtl().ControllerButton(INPUT_PRESSED, step.what);
                SquadCtl().ControllerButton(INPUT_RELEASED, step.what);
            } else {
                point(step.what);
                if (step.act != RELEASE)
                    SquadCtl().MouseButton(MOUSE_LEFT, INPUT_PRESSED);
                if (step.act != PRESS)
                    SquadCtl().MouseButton(MOUSE_LEFT, INPUT_RELEASED);
            }
            frame();
        }
        const Expect& e = c.expect;
        CorpStore& s = Store();
        EXPECT_EQ(Reputation(), e.reputation);
        EXPECT_EQ(s.stock[0].effect.stock, e.firstWeaponStock);
        EXPECT_EQ(s.undoList.size(), e.undo);
        EXPECT_EQ(s.IsOpen() && !s.openTimer.reverse, e.open);
        EXPECT_EQ(s.confirmBox.open, e.asking);
        const bool inStock = s.touchItem && s.touchItem >= &s.stock.front() && s.touchItem <= &s.stock.back();
        const int picked = !s.touchItem ? -1 : inStock ? static_cast<int>(s.touchItem - &s.stock.front()) : 100;
        EXPECT_EQ(picked, e.picked);
        EXPECT_EQ(s.weaponPage, e.weaponPage);
        EXPECT_EQ(s.cursorList, e.cursorList);
        EXPECT_EQ(s.cursorIndex, e.cursorIndex);
    }
    if (Store().confirmBox.open)
        Store().confirmBox.Close();
    Store().touchItem = nullptr;
    SetMousePosition(Point(-1, -1));
    ResetInputMode();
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

TEST_F(RewardsTest, VictoryRowsPayEachStarOnceWhetherDrawnOrNot)
{
    for (bool drawn : {false, true}) {
        VictoryScreen screen(g_ActiveLua);
        RepObj rep("Mission_Purge_Obj", 2, 3);
        RepObj core("Core_Obj", "x");
        screen.ComputeReward({rep, core, core});
        EXPECT_EQ(screen.reward.cores, 1) << "two core objectives still give one core";
        const int before = Reputation();
        const int coresBefore = SquadCtl().bank.cores;
        screen.Open();
        DrawRecorder rec;
        for (int frame = 0; frame < 400; ++frame) {
            screen.Update();
            if (drawn) {
                ScopedDrawRecording recording(rec);
                screen.Render();
                rec.Clear();
            }
        }
        EXPECT_TRUE(screen.AreRewardsDone()) << drawn;
        EXPECT_EQ(Reputation() - before, 2) << drawn;
        EXPECT_EQ(SquadCtl().bank.cores - coresBefore, 2) << "one core per core objective's star";
        // Closing twice pays nothing more.
        screen.Close();
        screen.Close();
        for (int frame = 0; frame < 20; ++frame)
            screen.Update();
        EXPECT_TRUE(screen.IsFinished());
        EXPECT_EQ(Reputation() - before, 2) << drawn;
    }
}

TEST_F(RewardsTest, VictoryScreenShowsTheMissionsExperienceCountsThePeopleAndSpeaksTheCeoLine)
{
    BoardPlayer& battle = NewBattle("Mission_Purge");
    Board* board = battle.board.get();
    ASSERT_NE(board, nullptr);
    int living = 0;
    for (const Point& p : board->buildings)
        living += board->GetSpace(p).iPeople;
    ASSERT_GT(living, 0) << "the map has people to count";
    const int savedBefore = board->GetPopulation();

    std::vector<Pawn*> mechs = GetCurrentSquad().mechs;
    ASSERT_EQ(mechs.size(), 3u);
    std::shared_ptr<Pilot> pilot = mechs[0]->GetPilot();
    ASSERT_TRUE(pilot);
    const int xpBefore = pilot->GetXp();
    mechs[0]->AddExperience(2);
    mechs[0]->AddExperience(1);

    VictoryScreen screen(g_ActiveLua);
    screen.mechs = mechs;
    screen.board = board;
    screen.victory = VICTORY_WON;
    screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
    const std::string line = "Fine work out there; the silos stood.";
    screen.SetCeoLine(line);
    screen.Open();
    ASSERT_EQ(screen.missionXp, (std::vector<int>{3, 0, 0}));

    DrawRecorder rec;
    bool counting = false;
    bool lineShown = false;
    for (int frame = 0; frame < 600 && !(screen.AreRewardsDone() && frame > 20); ++frame) {
        screen.Update();
        ScopedDrawRecording recording(rec);
        screen.Render();
        counting = counting || board->populationTracker.running;
        lineShown = lineShown || (screen.radio.IsShowing() && screen.radio.GetCurrent().text == line);
        rec.Clear();
    }
    EXPECT_TRUE(counting) << "the board's end sequence runs once the window stands";
    EXPECT_TRUE(screen.AreRewardsDone());
    EXPECT_EQ(board->GetPopulation(), savedBefore + living) << "every living person counted once";
    EXPECT_TRUE(lineShown) << "the CEO speaks in the radio box";
    EXPECT_EQ(pilot->GetXp(), xpBefore + 3) << "the experience is paid as it is earned, once";

    // The mission's end clears the count: the next window starts from nothing, nothing more is paid.
    screen.Close();
    SquadCtl().OnMissionEnd(false);
    VictoryScreen next(g_ActiveLua);
    next.mechs = mechs;
    next.Open();
    EXPECT_EQ(next.missionXp, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(pilot->GetXp(), xpBefore + 3);
}

TEST_F(RewardsTest, VictoryScreenCountsThePeopleAndDropsBarksWithoutBeingDrawn)
{
    BoardPlayer& battle = NewBattle("Mission_Purge");
    Board* board = battle.board.get();
    ASSERT_NE(board, nullptr);
    int living = 0;
    for (const Point& p : board->buildings)
        living += board->GetSpace(p).iPeople;
    ASSERT_GT(living, 0);
    const int savedBefore = board->GetPopulation();
    std::vector<Pawn*> mechs = GetCurrentSquad().mechs;
    ASSERT_FALSE(mechs.empty());

    VictoryScreen screen(g_ActiveLua);
    screen.mechs = mechs;
    screen.board = board;
    screen.victory = VICTORY_WON;
    screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
    const std::string line = "The valley is quiet again.";
    screen.SetCeoLine(line);
    screen.Open();
    // A pilot's bark raised while the CEO's line stands: only closing the window would end that
    // line, so the bark must not wait behind it.
    VoicePopup bark;
    bark.pawn = mechs[0]->GetId();
    bark.text = bark.nativeText = "Is that all of them?";
    bool counting = false;
    for (int frame = 0; frame < 600 && !(screen.AreRewardsDone() && frame > 40); ++frame) {
        if (frame == 30)
            GetVoicePopupQueue().push_back(bark);
        screen.Update();
        counting = counting || board->populationTracker.running;
    }
    EXPECT_TRUE(counting) << "the end sequence starts without drawing";
    EXPECT_TRUE(screen.AreRewardsDone());
    EXPECT_EQ(board->GetPopulation(), savedBefore + living) << "the count finishes without drawing";
    EXPECT_TRUE(GetVoicePopupQueue().empty()) << "the bark was taken from the queue";
    EXPECT_FALSE(screen.radio.HasPending()) << "and dropped, not left waiting behind the briefing";
    EXPECT_EQ(screen.radio.GetCurrent().text, line);
    screen.Close();
    EXPECT_FALSE(screen.radio.IsShowing()) << "closing the window silences its box";
}

// The frame a player sees when a battle on the island ends: the campaign screen under the mission's
// window. Nothing of the map (the upgrade screen's mech tabs) stands over the window, no two texts
// overlap, no mech badge covers a text, and the pilots' texts stay inside the window's panel.
TEST_F(RewardsScreenTest, TheMissionEndFrameHasNoOverlappingBoxesOrTexts)
{
    GameMap& map = Map();
    int r = 0;
    while (r < GameMap::kRegionCount && map.regions[r]->GetState() != IncidentRegion::STATE_MISSION)
        ++r;
    ASSERT_LT(r, GameMap::kRegionCount);
    // The training offer of a new profile's first island is declined, and the office that greets
    // the squad is dismissed, as a player does before choosing a mission.
    map.squad.tutorialOffer.open = false;
    if (map.squad.office.IsOpen())
        map.squad.office.Close();
    for (int i = 0; i < 30 && map.squad.office.IsOpen(); ++i)
        game->Update();
    // From the battle's start to the window's last frame no script may fail (the program logs it
    // and goes on, so only the log tells).
    test_support::LogCapture logged;
    ASSERT_TRUE(map.OpenRegion(r));
    map.GetRegion(r)->Deploy();
    for (int i = 0; i < 300 && !map.GetActiveBattle(); ++i)
        game->Update();
    BoardPlayer* battle = map.GetActiveBattle();
    ASSERT_TRUE(battle);
    Deploy(*battle);
    battle->board->KillTeam(TEAM_ENEMY);
    for (int i = 0; i < 200 && battle->board->IsBusy(); ++i)
        game->Update();
    battle->iForcedResult = VICTORY_WON;
    for (int i = 0; i < 2000 && !(map.victoryInUse && map.victoryInUse->AreRewardsDone()); ++i)
        game->Update();
    const std::string log = logged.Take();
    EXPECT_EQ(log.find("Script error"), std::string::npos) << log;
    ASSERT_TRUE(map.victoryInUse);
    VictoryScreen& screen = *map.victoryInUse;
    ASSERT_TRUE(screen.AreRewardsDone());
    ASSERT_EQ(screen.mechs.size(), 3u);

    // The frames run until the map's slide back into view has ended; the last one is judged.
    DrawRecorder rec;
    rec.texts = true;
    for (int frame = 0; frame < 200; ++frame) {
        rec.Clear();
        ScopedDrawRecording recording(rec);
        game->Render();
    }
    // The map stands under the window, dimmed: what is judged is drawn from the dimming on.
    size_t overMap = 0;
    for (size_t i = 0; i < rec.calls.size(); ++i) {
        const DrawCall& c = rec.calls[i];
        if (c.kind == DRAWCALL_RECT && c.sx <= 0.0f && c.sy <= 0.0f && c.ex >= static_cast<float>(ScreenSizeX()) &&
            c.ey >= static_cast<float>(ScreenSizeY()) && std::fabs(c.colour.a - 0.85f) < 0.01f)
            overMap = i + 1;
    }
    ASSERT_GT(overMap, 0u) << "the map is dimmed under the window";
    EXPECT_GE(rec.IndexOf("strategy/watertile.png"), 0) << "the map is drawn under the window";
    DrawRecorder window;
    window.texts = true;
    window.calls.assign(rec.calls.begin() + static_cast<std::ptrdiff_t>(overMap), rec.calls.end());

    // (Headless, pictures have no pixels, so a portrait's frame would count as empty: only the
    // texts are judged here.)
    for (const LayoutFault& fault : window.LayoutFaults())
        if (fault.what == "texts overlap")
            ADD_FAILURE() << fault.what << " " << fault.detail;

    const Rect2D stats = LayoutBox("victory_stats").GetRect();
    struct Box {
        float x, y, w, h;
        bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    };
    std::vector<std::pair<std::string, Box>> texts;
    std::vector<std::pair<std::string, Box>> badges;
    size_t firstOfWindow = window.calls.size();
    for (size_t i = 0; i < window.calls.size(); ++i) {
        const DrawCall& c = window.calls[i];
        if (c.kind == DRAWCALL_OUTLINE && static_cast<int>(c.sx) == stats.x && static_cast<int>(c.sy) == stats.y)
            firstOfWindow = std::min(firstOfWindow, i);
        if (c.kind == DRAWCALL_TEXT && c.w > 0 && c.colour.a > 0.05f)
            texts.push_back({c.image, Box{c.bx, c.by, c.w, c.h}});
        // Pictures left of the board's thumbnail: the mechs' badges in the pilot columns and the
        // objective rows' reward icons.
        const bool picture = c.image.rfind("units/", 0) == 0 || c.image.rfind("ui/star", 0) == 0;
        if (c.kind == DRAWCALL_IMAGE && picture && c.colour.a > 0.05f && c.sx < static_cast<float>(stats.x + stats.w))
            badges.push_back({c.image, Box{c.sx, c.sy, c.w, c.h}});
    }
    ASSERT_LT(firstOfWindow, window.calls.size()) << "the window's panel is drawn";
    EXPECT_GE(badges.size(), 3u + 1u) << "each mech's badge and the won objective's star";
    for (const auto& [image, badge] : badges)
        for (const auto& [text, box] : texts)
            EXPECT_FALSE(badge.Overlaps(box)) << image << " covers \"" << text << "\"";
    // The pilots' experience texts stand inside the panel.
    const Box panel{static_cast<float>(stats.x), static_cast<float>(stats.y), static_cast<float>(stats.w),
                    static_cast<float>(stats.h)};
    for (const auto& [text, box] : texts)
        if (text.find("XP") != std::string::npos) {
            EXPECT_GE(box.x, panel.x) << text;
            EXPECT_LE(box.y + box.h, panel.y + panel.h) << text;
        }
    // No mech tab of the map stands over the window: neither its label nor its mech.
    for (Pawn* mech : screen.mechs)
        EXPECT_EQ(window.FindText(mech->GetMechName()), nullptr) << "a mech tab's label over the window";
}

TEST_F(RewardsTest, OfficeSpeaksTheWelcomeLineOncePerOpening)
{
    CorpWindow& office = SquadCtl().office;
    ASSERT_TRUE(office.IsOpen());
    ASSERT_FALSE(office.welcome.empty());
    auto frames = [&office](int n) {
        int starts = 0;
        DrawRecorder rec;
        for (int i = 0; i < n; ++i) {
            const bool before = office.radio.briefingShown;
            ScopedDrawRecording recording(rec);
            office.Render();
            rec.Clear();
            starts += !before && office.radio.briefingShown ? 1 : 0;
        }
        return starts;
    };
    EXPECT_EQ(frames(80), 1);
    EXPECT_EQ(office.radio.GetCurrent().text, GetDialogText(office.welcome));
    EXPECT_EQ(office.radio.owner, &office);
    // Opening again silences the box and the line is spoken anew.
    office.SetCorporation(ScreenSizeX() / 2, ScreenSizeY() / 2);
    EXPECT_FALSE(office.radio.briefingShown);
    EXPECT_EQ(frames(80), 1);
}

// A language chosen while the office is open empties its radio box: the CEO speaks the welcome
// line again, in the new language and then back in the first.
TEST_F(RewardsTest, OfficeSpeaksTheWelcomeLineAgainAfterALanguageChange)
{
    CorpWindow& office = SquadCtl().office;
    ASSERT_TRUE(office.IsOpen());
    ASSERT_FALSE(office.welcome.empty());
    auto frames = [&office](int n) {
        DrawRecorder rec;
        for (int i = 0; i < n; ++i) {
            ScopedDrawRecording recording(rec);
            office.Render();
            rec.Clear();
        }
    };
    frames(80);
    ASSERT_TRUE(office.radio.briefingShown);
    for (int language : {LANGUAGE_ARABIC, 1}) {
        SCOPED_TRACE(language);
        SetLanguage(language);
        frames(80);
        EXPECT_TRUE(office.radio.briefingShown) << "the welcome line is gone";
        EXPECT_EQ(office.radio.GetCurrent().text, GetDialogText(office.welcome));
    }
}

// The office's title names the corporation: the longest name of the content still stands inside
// the office picture once its bar has slid across.
TEST_F(RewardsScreenTest, TheOfficeTitleStaysInsideThePictureForEveryCorporation)
{
    CorpWindow& office = SquadCtl().office;
    ASSERT_TRUE(office.IsOpen());
    for (const char* name : {"Corp_Grass_Name", "Corp_Desert_Name", "Corp_Snow_Name", "Corp_Factory_Name"}) {
        office.SetCorporation(ScreenSizeX() / 2, ScreenSizeY() / 2);
        office.corporation.name = name;
        const std::string title = GetText("Island_Office", GetText(name));
        DrawRecorder rec;
        rec.texts = true;
        for (int i = 0; i < 80; ++i) {
            rec.Clear();
            ScopedDrawRecording recording(rec);
            office.Render();
        }
        const DrawCall* drawn = rec.FindText(title);
        ASSERT_NE(drawn, nullptr) << title;
        const Rect2D picture = office.pictureRect;
        EXPECT_GE(drawn->bx, picture.x) << title;
        EXPECT_LE(drawn->bx + drawn->w, picture.x + picture.w) << title;
        EXPECT_GT(drawn->w, picture.w * 0.6f) << title << " is not shrunk more than it needs";
    }
}

// The office's done button shows the controller's glyph exactly while the controller is in use.
TEST_F(RewardsScreenTest, TheOfficeDoneButtonShowsItsGlyphOnlyWithTheController)
{
    CorpWindow& office = SquadCtl().office;
    ASSERT_TRUE(office.IsOpen());
    for (const bool pad : {true, false}) {
        if (pad)
            SetGamepadInputMode();
        else
            SetMouseInputMode();
        for (int i = 0; i < 20; ++i) {
            DrawRecorder rec;
            ScopedDrawRecording recording(rec);
            office.Render();
        }
        EXPECT_EQ(office.doneButton.showGlyph, pad);
    }
    ResetInputMode();
}

TEST_F(RewardsTest, FailedObjectivesCountOntoTheRunsTrackers)
{
    Profile* profile = GetProfile("");
    const int failures = profile->stat_tracker.current.failures;
    QuestTracker::Set(QuestTracker::QUEST_ISLAND, 0);
    VictoryScreen screen(g_ActiveLua);
    screen.ComputeReward({RepObj("A", 2, 2), RepObj("B", 0, 1)});
    EXPECT_EQ(profile->stat_tracker.current.failures, failures + 1);
    EXPECT_EQ(QuestTracker::GetProgress(), 1);
}

TEST(ObjectiveRecordTest, RecordsKeepTheCategoryTheBoxShows)
{
    ObjectiveList list{g_ActiveLua};
    // (text, state, category, count, lost): a complete objective paying two grid power.
    list.AddObjective("Obj_Power", OBJ_COMPLETE, REWARD_POWER, 2, 0);
    list.AddObjective("Obj_Failed", OBJ_FAILED, REWARD_REP, 3, 0);
    ASSERT_EQ(list.objectives.size(), 2u);
    EXPECT_EQ(list.objectives[0].category, list.entries[0].category);
    EXPECT_EQ(list.objectives[0].category, REWARD_POWER);
    EXPECT_EQ(list.objectives[0].potential, 2);
    EXPECT_EQ(list.objectives[0].rep, 2);
    EXPECT_EQ(list.objectives[1].category, REWARD_REP);
    EXPECT_EQ(list.objectives[1].rep, 0) << "a failed objective pays nothing";
    EXPECT_TRUE(list.objectives[1].failed);
}

}  // namespace

// The credits roll, from its first line to the closing thanks, names this project's own people and
// tools: every line is a text of our tables (no raw id), and nothing but the space background is
// drawn under it (no third party's logo).
TEST_F(RewardsScreenTest, TheCreditsAreOurOwnAndDrawNoLogo)
{
    Ending ending{g_ActiveLua};
    ending.StartCreditsOnly();
    DrawRecorder rec;
    rec.texts = true;
    std::set<std::string> images;
    std::set<std::string> texts;
    g_fFrameDelta = 0.0f;
    for (float scroll = 0.0f; scroll < 2000.0f; scroll += 20.0f) {
        ending.scroll = scroll;
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            ending.Render();
        }
        for (const DrawCall& c : rec.calls) {
            if (c.kind == DRAWCALL_IMAGE)
                images.insert(c.image);
            if (c.kind == DRAWCALL_TEXT && c.w > 0.0f && c.by > -50.0f && c.by < static_cast<float>(ScreenSizeY()))
                texts.insert(c.image);
        }
    }
    EXPECT_TRUE(texts.count(GetText("Credits_StudioName"))) << "the roll starts with the studio";
    EXPECT_TRUE(texts.count(GetText("Credits_FinalThanks"))) << "and ends on the thanks";
    for (const std::string& t : texts)
        EXPECT_EQ(t.rfind("Credits_", 0), std::string::npos) << "a raw text id: " << t;
    for (const std::string& image : images)
        EXPECT_EQ(image, "main_menus/space_stars.png") << "drawn under the credits: " << image;
}

// With a controller the credits' prompt is the confirm button's glyph and "Continue" starting 150
// left of the screen's right edge, so the whole hint stands inside the screen.
TEST_F(RewardsScreenTest, TheCreditsPromptWithAControllerStartsAtItsPlace)
{
    Ending ending{g_ActiveLua};
    ending.StartCreditsOnly();
    SetGamepadInputMode();
    DrawRecorder rec;
    rec.texts = true;
    {
        ScopedDrawRecording recording(rec);
        ending.Render();
    }
    ResetInputMode();
    const DrawCall* text = rec.FindText(GetText("Gamepad_Continue"));
    ASSERT_TRUE(text);
    const float start = static_cast<float>(ScreenSizeX() - 150);
    EXPECT_GT(text->bx, start) << "the text follows the glyph";
    EXPECT_LE(text->bx + text->w, static_cast<float>(ScreenSizeX()));
    bool glyphAtStart = false;
    for (const DrawCall& c : rec.calls)
        glyphAtStart = glyphAtStart || (c.kind == DRAWCALL_IMAGE && c.sx == start && c.sy < text->by + text->h && c.ey > text->by);
    EXPECT_TRUE(glyphAtStart) << "the button's glyph starts the hint at W - 150";
}

// The heading over the people saved stands at its own text placement, so a layout can move it
// apart from the counter below it.
TEST_F(RewardsScreenTest, ThePeopleHeadingStandsAtItsLabel)
{
    BoardPlayer& battle = NewBattle("Mission_Purge");
    TextData& label = ResourceControl::GetTextData("victory_civilians");
    ASSERT_EQ(label.text, "Victory_Civilians") << "the sample layout places the heading";
    const TextData saved = label;
    Point first(0, 0);  // where the heading stood at the sample layout's place
    for (const Point moved : {Point(0, 0), Point(-30, 12)}) {
        label = saved;
        label.pos = saved.pos + moved;
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward(std::vector<RepObj>(1, RepObj("Mission_Purge_Obj", 1, 1)));
        screen.Open();
        g_fFrameDelta = 4.0f;
        DrawRecorder rec;
        rec.texts = true;
        for (int i = 0; i < 40; ++i)
            RecordFrame(screen, rec);
        const DrawCall* heading = rec.FindText(GetText("Victory_Civilians"));
        ASSERT_NE(heading, nullptr);
        EXPECT_NEAR(heading->bx + heading->w / 2, static_cast<float>(label.pos.x + 11), 2.0f) << moved.x;
        // Its text is centred on its line; the line moves with the label, the counter does not.
        const Point at(static_cast<int>(heading->bx + heading->w / 2), static_cast<int>(heading->y));
        if (moved.x == 0)
            first = at;
        EXPECT_NEAR(at.y, first.y + moved.y, 1) << moved.y;
        EXPECT_NEAR(at.x, first.x + moved.x, 2) << moved.x;
    }
    label = saved;
}

TEST_F(RewardsScreenTest, TheVictoryTitleStandsAtItsLabelAndRisesWithAGrowingPanel)
{
    BoardPlayer& battle = NewBattle("Mission_Purge");
    TextData& label = ResourceControl::GetTextData("victory_title");
    ASSERT_EQ(label.text, "Victory_Title") << "the sample layout places the title";
    const TextData saved = label;
    struct Case {
        int objectives;
        std::string titleId;
        Point moved;  // the label moved by a modder
        int rise;     // how much higher than the label it stands
    };
    const std::vector<Case> cases = {
        {1, "", Point(0, 0), 0},
        {2, "Victory_RegionLost", Point(0, 0), 0},
        {3, "", Point(-40, 1), 0},
        {4, "", Point(0, 0), 35},
        {5, "Victory_Simulation", Point(30, 0), 35},
    };
    for (const Case& c : cases) {
        label = saved;
        label.pos = saved.pos + c.moved;
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward(std::vector<RepObj>(static_cast<size_t>(c.objectives), RepObj("Mission_Purge_Obj", 1, 1)));
        screen.title = c.titleId;
        screen.Open();
        g_fFrameDelta = 4.0f;
        DrawRecorder rec;
        rec.texts = true;
        for (int i = 0; i < 40; ++i)
            RecordFrame(screen, rec);
        const std::string expected = c.titleId.empty() ? GetText("Victory_Title") : GetDialogText(c.titleId);
        const DrawCall* title = rec.FindText(expected);
        ASSERT_NE(title, nullptr) << expected;
        const std::vector<std::string> texts = rec.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), expected), 1) << expected;
        EXPECT_NEAR(title->bx + title->w / 2, static_cast<float>(label.pos.x), 2.0f) << expected;
        EXPECT_NEAR(title->y, static_cast<float>(label.pos.y - c.rise), 1.0f) << expected;
        EXPECT_FLOAT_EQ(title->colour.b, 1.0f);
        EXPECT_FLOAT_EQ(title->colour.r, 1.0f);
        // It stays inside the panel, which grows upwards for four objectives or more, and clear
        // of the objective rows.
        const Rect2D stats = LayoutBox("victory_stats").GetRect();
        EXPECT_GE(title->by, static_cast<float>(stats.y - c.rise)) << expected;
        for (const LayoutFault& fault : rec.LayoutFaults()) {
            if (fault.what == "texts overlap") {
                EXPECT_EQ(fault.detail.find(expected), std::string::npos) << c.objectives << " objectives: " << fault.detail;
            }
        }
    }
    label = saved;
}

// As the player sees the window at 1280 x 720 once it stands: the headline inside its panel, clear
// of the frame (a title pressed against the frame line reads as standing on it), and the board's
// thumbnail framed on all four sides within the screen.
TEST_F(RewardsScreenTest, TheTitleStandsInsideItsPanelAndTheThumbnailIsFramedOnTheScreen)
{
    ASSERT_EQ(ScreenSizeX(), 1280);
    ASSERT_EQ(ScreenSizeY(), 720);
    BoardPlayer& battle = NewBattle("Mission_Purge");
    const float kFrameWidth = 2.0f;
    const float kClear = 6.0f;
    // Each count of objectives places the rows (and from four on the panel) anew; the special
    // titles are longer than the label's own.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, ""}, {2, "Victory_RegionLost"}, {3, ""}, {4, "Victory_Simulation"}, {5, ""}};
    for (const auto& [n, titleId] : cases) {
        SCOPED_TRACE(std::to_string(n) + " objectives");
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward(std::vector<RepObj>(static_cast<size_t>(n), RepObj("Mission_Purge_Obj", 1, 1)));
        screen.title = titleId;
        screen.Open();
        g_fFrameDelta = 4.0f;
        DrawRecorder rec;
        rec.texts = true;
        for (int i = 0; i < 40; ++i)
            RecordFrame(screen, rec);
        ASSERT_FALSE(screen.opening.IsRunning());

        // The panel as drawn: the outline at the stats box's left edge.
        const Rect2D stats = LayoutBox("victory_stats").GetRect();
        const DrawCall* panel = nullptr;
        for (const DrawCall& c : rec.calls)
            if (!panel && c.kind == DRAWCALL_OUTLINE && static_cast<int>(c.sx) == stats.x && c.ex - c.sx == stats.w)
                panel = &c;
        ASSERT_NE(panel, nullptr) << "the stats panel is drawn";
        const std::string heading = titleId.empty() ? GetText("Victory_Title") : GetDialogText(titleId);
        const DrawCall* title = rec.FindText(heading);
        ASSERT_NE(title, nullptr) << heading;
        EXPECT_GE(title->by, panel->sy + kFrameWidth + kClear) << "the title stands on the panel's top frame";
        EXPECT_GE(title->bx, panel->sx + kFrameWidth + kClear);
        EXPECT_LE(title->bx + title->w, panel->ex - kFrameWidth - kClear);
        EXPECT_LE(title->by + title->h, panel->ey - kFrameWidth - kClear);
        ASSERT_FALSE(screen.rows.empty());
        EXPECT_LE(title->by + title->h, static_cast<float>(screen.rows.front().objective.drawnBox.y))
            << "the title stands on the first objective";

        // The thumbnail's box: its fill, then its frame lines.
        const Rect2D map = LayoutBox("victory_map").GetRect();
        size_t fill = rec.calls.size();
        for (size_t i = 0; i < rec.calls.size() && fill == rec.calls.size(); ++i) {
            const DrawCall& c = rec.calls[i];
            if (c.kind == DRAWCALL_RECT && static_cast<int>(c.sx) == map.x && static_cast<int>(c.sy) == map.y &&
                static_cast<int>(c.ex - c.sx) == map.w)
                fill = i;
        }
        ASSERT_LT(fill, rec.calls.size()) << "the thumbnail's box is drawn";
        EXPECT_LE(rec.calls[fill].ex, static_cast<float>(ScreenSizeX())) << "the box runs past the screen's edge";
        bool left = false, right = false, top = false, bottom = false;
        for (size_t i = fill + 1; i < rec.calls.size() && rec.calls[i].kind == DRAWCALL_LINE; ++i) {
            const DrawCall& line = rec.calls[i];
            // Every line with its width lies on the screen.
            EXPECT_GE(std::min(line.sx, line.ex) - kFrameWidth / 2, 0.0f);
            EXPECT_LE(std::max(line.sx, line.ex) + kFrameWidth / 2, static_cast<float>(ScreenSizeX()));
            EXPECT_GE(std::min(line.sy, line.ey) - kFrameWidth / 2, 0.0f);
            EXPECT_LE(std::max(line.sy, line.ey) + kFrameWidth / 2, static_cast<float>(ScreenSizeY()));
            const bool vertical = line.sx == line.ex && std::abs(line.ey - line.sy) >= static_cast<float>(map.h);
            const bool horizontal = line.sy == line.ey && std::abs(line.ex - line.sx) >= static_cast<float>(map.w - 1);
            left = left || (vertical && std::abs(line.sx - static_cast<float>(map.x)) <= 1.0f);
            right = right || (vertical && std::abs(line.sx - static_cast<float>(map.x + map.w)) <= 1.0f);
            top = top || (horizontal && std::abs(line.sy - static_cast<float>(map.y)) <= 1.0f);
            bottom = bottom || (horizontal && std::abs(line.sy - static_cast<float>(map.y + map.h)) <= 1.0f);
        }
        EXPECT_TRUE(left && top && bottom) << "the thumbnail's frame";
        EXPECT_TRUE(right) << "the thumbnail's box stops short of the screen's edge with no right side";
    }
}
