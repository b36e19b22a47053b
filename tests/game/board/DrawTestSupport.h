#pragma once
// Drawing tests without a window: the sample content's scripts (or the test content's, as the test
// chooses) and the built sample archive (textures are only numbered, nothing reaches GL) and the
// drawing layer in recording mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/HeadlessResources.h"
#include "support/TestContent.h"
#include "BoardTestSupport.h"
#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/script/GlobalLuaCall.h"
#include "game/board/Tileset.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

class RecordedDrawTest : public ::testing::Test {
protected:
    enum class Content { Sample, Test };
    explicit RecordedDrawTest(Content which = Content::Sample) : contentSet(which) {}

    void SetUp() override
    {
        if (contentSet == Content::Test) {
            testContent = std::make_unique<test_support::UseTestContent>();
            ASSERT_TRUE(testContent->Ok()) << test_support::TestGameDir();
        }
        ResetGameEvents();
        g_fFrameDelta = 1.0f;
        test_support::LogCapture logged;
        bool failed = g_ActiveLua.Init();
        bool loaded = PreloadHeadlessResources(nextTexture);
        std::string log = logged.Take();
        ASSERT_FALSE(failed) << GetLastLuaError();
        ASSERT_TRUE(loaded) << log;
        ClearAnimationDefinitions();
        ResetTileImages();
        BoardSpace::LoadTileset("tiles_grass");
        ResetDrawingState();
        f = std::make_unique<BoardFixture>();
        StartDrawRecording(&rec);
    }
    void TearDown() override
    {
        StopDrawRecording();
        f.reset();
        ResetDrawingState();
        SetDrawLayer(0);
        ResetTileImages();
        ResourceControl::Reset();
        g_ActiveLua.Close();
        ResetGameEvents();
        testContent.reset();
    }

    // A unit of a type of the content on the board (the fixture owns it).
    Pawn* Sample(int team, const Point& p, const std::string& type)
    {
        f->units.push_back(std::make_unique<Pawn>(g_ActiveLua, team, type));
        Pawn* unit = f->units.back().get();
        unit->SetId(static_cast<int>(f->units.size()) + 300);
        f->board.AddPawn(unit, p);
        return unit;
    }

    // The images of the calls (shapes skipped), in order.
    std::vector<std::string> Images() const { return rec.Images(true); }
    static std::string Tile(const std::string& name) { return "combat/tiles_grass/" + name; }

    unsigned int nextTexture = 0;
    DrawRecorder rec;
    std::unique_ptr<BoardFixture> f;
    Content contentSet;
    std::unique_ptr<test_support::UseTestContent> testContent;
};
