/*
 * Gives each test a fresh squad and a screen wired to it. SetUp builds the base fixture, then the
 * squad, then the screen, which gets its bank and mechs before one is selected. Screen and tests
 * share the same Pawn objects, so a reactor written by SetReactor is the one the screen works on.
 * SaveText and LoadText meet in a Lua table named SquadData: one writes it as text, the other runs
 * such text and reads the table back.
 */
#pragma once
// The upgrade screen's tests' fixture: a squad of three test mechs, headless, the screen made for
// them with a bank of its own, and the reactor, save and load helpers its rules' tests share.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <functional>

#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "support/LogCapture.h"
#include "engine/core/CApp.h"
#include "Utilities/LayoutCheck.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaTable.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "support/HeadlessResources.h"
#include "support/WallClock.h"
#include "engine/ui/TextLayout.h"
#include "game/hangar/InventoryItem.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/ScriptLine.h"
#include "game/hangar/ResearchControl.h"
#include "game/board/VoiceEvents.h"
#include "game/hangar/UpgradeTestBox.h"
#include "game/hud/BankMeter.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/units/Squad.h"
#include "tests/game/units/UnitTestSupport.h"

namespace research_test {

class ResearchControlTest : public unit_test::UnitFixture {
protected:
    ResearchControlTest() : UnitFixture(unit_test::Content::Test) {}

    void SetUp() override
    {
        UnitFixture::SetUp();
        GetCurrentSquad() = Squad({"Squad_Breakers", "PunchMech", "BoltMech", "MortarMech"}, {});
        mechs = GetCurrentSquad().mechs;
        ASSERT_EQ(mechs.size(), 3u);
        screen = std::make_unique<ResearchControl>(g_ActiveLua);
        screen->SetBank(&bank);
        screen->SetMechs(mechs);
        screen->SelectMech(0);
    }
    void TearDown() override
    {
        // The screen was built on g_ActiveLua and holds the mechs, so it goes before the base
        // fixture takes its part down.
        screen.reset();
        UnitFixture::TearDown();
    }

    // Writes the counts straight into the reactor and does not touch the weapons' power slots; a
    // test that needs both to agree also calls ClearPower and UpdatePower. The mech index must be
    // 0 to 2, as it is not checked.
    void SetReactor(int mech, int normal, int used, int bonus, int undo, int usedUndo)
    {
        Reactor& r = mechs[static_cast<size_t>(mech)]->GetReactor();
        r.iNormalPower = normal;
        r.iUsedPower = used;
        r.iBonusPower = bonus;
        r.iUsedBonus = 0;
        r.iUndoPower = undo;
        r.iUsedUndo = usedUndo;
    }

    std::string SaveText() const
    {
        LuaWriter w;
        w.BeginTable("SquadData");
        screen->SaveStorage(w);
        w.EndTable();
        return w.text;
    }

    void LoadText(ResearchControl& target, const std::string& text)
    {
        Run(text);
        LuaTable t("SquadData");
        target.RefreshMechs();
        target.LoadStorage(t);
    }

    // Declared before the screen, which is given its address, so that it is destroyed after it.
    BankMeter bank{g_ActiveLua};
    std::vector<Pawn*> mechs;
    std::unique_ptr<ResearchControl> screen;
};

}  // namespace research_test
