#pragma once
// The battle screen's tests' fixture: a sample battle recorded without a window, with the
// pointer, touch and drawing helpers the tests of each of its areas share.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <filesystem>
#include <functional>
#include <set>

#include "support/HeadlessResources.h"
#include "BattleTestSupport.h"
#include "Utilities/DrawRecorder.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Language.h"
#include "Utilities/FileHelper.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/CEvent.h"
#include "engine/core/EngineCommands.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "Utilities/FontControl.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "game/view/SpaceDraw.h"
#include "game/board/GameEvents.h"
#include "game/board/Tileset.h"
#include "game/board/LavaTile.h"
#include "game/board/PowerBar.h"
#include "game/hud/TipWindow.h"
#include "game/hud/UnitStatusPanel.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

namespace battle_test {

class BattleScreenTest : public BattleFixture {
protected:
    // The built sample archive gives the images and fonts their sizes; nothing reaches GL.
    void SetUp() override
    {
        BattleFixture::SetUp();
        ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
        rec.texts = true;
    }
    void TearDown() override
    {
        StopDrawRecording();
        g_FingersDown = 0;
        ResetInputMode();
        ResourceControl::Reset();
        BattleFixture::TearDown();
    }
    unsigned int nextTexture = 0;

    // The sample battle in the player's first turn with every mech placed.
    BoardPlayer& PlayerTurn(const std::string& mission)
    {
        BoardPlayer& b = NewBattle(mission);
        Deploy(b);
        EXPECT_TRUE(ReachPlayerTurn(b));
        return b;
    }

    // Records one interface layer of the battle.
    void Record(BoardPlayer& b)
    {
        rec.Clear();
        ScopedDrawRecording recording(rec);
        b.Draw();
    }

    bool Drew(const std::string& text) const { return rec.FindText(text) != nullptr; }
    int TextIndex(const std::string& text) const
    {
        for (size_t i = 0; i < rec.calls.size(); ++i)
            if (rec.calls[i].kind == DRAWCALL_TEXT && rec.calls[i].image == text)
                return static_cast<int>(i);
        return -1;
    }

    Pawn* Mech(BoardPlayer& b, int id) { return b.board->GetPawn(id); }
    // The picture a unit's small sprite is drawn from.
    static std::string SpriteImage(Pawn& unit)
    {
        DrawRecorder own;
        {
            ScopedDrawRecording recording(own);
            unit.DrawSprite(0, 0, 1.0f, GL_Color(255, 255, 255, 1.0f), -2);
        }
        for (const DrawCall& c : own.calls)
            if (c.kind == DRAWCALL_IMAGE && !c.image.empty())
                return c.image;
        return "";
    }
    Pawn* FirstEnemy(BoardPlayer& b)
    {
        for (Pawn* p : b.board->pawns)
            if (p->GetTeam() == TEAM_ENEMY && !p->IsDead())
                return p;
        return nullptr;
    }

    void Select(BoardPlayer& b, Pawn* mech)
    {
        b.selectedPawn = mech;
        mech->SetSelected(true);
        Frame(b);
    }

    // The pointer moves and clicks as the program's events hand them to the battle.
    static void MoveTo(BoardPlayer& b, int x, int y)
    {
        SetMousePosition(Point(x, y));
        b.OnMouseMove(x, y);
    }
    static void Click(BoardPlayer& b)
    {
        b.OnMouseButton(1, 1);
        b.OnMouseButton(2, 1);
    }

    // One finger tapping the screen as the program hands it to the battle: down, the pointer moves
    // there and the battle is touched; up, the pointer moves, a left click, and the touch ends.
    static void Tap(BoardPlayer& b, const Point& p)
    {
        g_FingersDown = 1;
        MoveTo(b, p.x, p.y);
        b.OnTouch(false, 1, p.x, p.y);
        g_FingersDown = 0;
        MoveTo(b, p.x, p.y);
        Click(b);
        b.OnTouch(false, 2, p.x, p.y);
    }

    // A space the mech's first weapon hits an enemy on, the mech first stepped next to an enemy
    // when none is in reach; (-1, -1) when there is none. The weapon is left unarmed.
    Point EnemyTargetFor(BoardPlayer& b, Pawn* mech)
    {
        auto find = [&] {
            Point found(-1, -1);
            for (const Point& t : mech->GetTargetArea(1, mech->GetSpace()))
                if (!b.board->IsValid(found) && b.board->IsPawnTeam(t, TEAM_ENEMY) && Hits(*b.board, mech, 1, t) > 0)
                    found = t;
            mech->ArmWeapon(-1);
            return found;
        };
        Point target = find();
        Pawn* enemy = FirstEnemy(b);
        if (b.board->IsValid(target) || !enemy)
            return target;
        for (const Point& d : {Point(-1, 0), Point(1, 0), Point(0, -1), Point(0, 1)}) {
            Point p = enemy->GetSpace() + d;
            if (b.board->IsValid(p) && !b.board->IsPawnSpace(p) && !b.board->IsBlocked(p, mech->GetPathProf())) {
                mech->SetSpace(p);
                return find();
            }
        }
        return target;
    }

    // The centre of a slot of the unit box on screen.
    static Point SlotCentre(const PawnBox& box, int slot)
    {
        const Rect2D& r = box.slotRects[static_cast<size_t>(slot)];
        return Point(box.anchor.x + r.x + r.w / 2, box.anchor.y + r.y + r.h / 2);
    }

    DrawRecorder rec;
};

}  // namespace battle_test
