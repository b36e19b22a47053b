// Counts the allocations of this thread while a test asks for it. The counting operator new
// replaces the global one for the whole test program; it only forwards to malloc and free.
// Under AddressSanitizer the sanitizer's own operator new stays and the count is not taken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "game/board/Board.h"
#include "tests/game/board/BoardTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define VORNHOLT_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORNHOLT_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef VORNHOLT_COUNT_ALLOCATIONS
#define VORNHOLT_COUNT_ALLOCATIONS 1
#endif

namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;

struct CountAllocations {
    CountAllocations()
    {
        t_allocations = 0;
        t_counting = true;
    }
    ~CountAllocations() { t_counting = false; }
    long Count() const { return t_allocations; }
};
}  // namespace

#if VORNHOLT_COUNT_ALLOCATIONS
void* operator new(std::size_t size)
{
    if (t_counting)
        ++t_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

TEST(BoardOffBoardTest, ReadsAndWritesOffTheBoardAllocateNothing)
{
    if (!VORNHOLT_COUNT_ALLOCATIONS)
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    BoardFixture f;
    const GL_Color red(255.0f, 0.0f, 0.0f, 0.5f);
    const std::string description = "a description key longer than a short string";
    const std::string alert = "Alert_Threat";
    // What the weapon previews and the board's marks do to points off the board in every frame.
    auto frame = [&](int i) {
        const Point off(-1 - i % 3, 4);
        BoardSpace& spare = f.board.GetSpace(off);
        spare.MarkSpaceColor(red);
        spare.MarkSpaceDesc(description, true);
        spare.MarkPath(Point(3, 4), false, 2);
        spare.markValues.push_back(7);
        spare.markKinds.push_back(1);
        f.board.MarkArc(Point(2, 4), off, red, 1);
        f.board.GetSpace(8, 8).ShowAlert(alert);
        (void)f.board.GetTerrain(off);
        (void)f.board.IsPawnSpace(off);
        (void)f.board.GetPawnTeam(off);
        (void)f.board.GetImpactMaterial(off.x, off.y);
    };
    frame(0);  // the spare's buffers grow once
    long count = 0;
    {
        CountAllocations counter;
        for (int i = 0; i < 200; ++i)
            frame(i);
        count = counter.Count();
    }
    EXPECT_EQ(count, 0);

    // It is still renewed on every writable access: nothing written is read back.
    const BoardSpace& spare = f.board.GetSpace(-1, 4);
    EXPECT_TRUE(spare.sDescription.empty());
    EXPECT_TRUE(spare.markedPath.empty());
    EXPECT_TRUE(spare.markValues.empty());
    EXPECT_EQ(spare.markColors[0].g, 255.0f);
    EXPECT_EQ(spare.arrowMarks[0] + spare.arrowMarks[1] + spare.arrowMarks[2] + spare.arrowMarks[3], 0);
    EXPECT_TRUE(spare.alert.GetId().empty());
}

TEST(BoardOffBoardTest, TheSpareSpaceDropsItsEmittersAndKeepsItsVariant)
{
    BoardFixture f;
    BoardSpace& spare = f.board.GetSpace(-1, -1);
    const int variant = spare.iVariant;
    spare.AddEmitter("Emitter_Nothing");
    spare.look.fireEmitter = spare.look.emitters.back().get();
    ASSERT_EQ(spare.look.emitters.size(), 1u);
    BoardSpace& again = f.board.GetSpace(-2, 0);
    EXPECT_TRUE(again.look.emitters.empty());
    EXPECT_EQ(again.look.fireEmitter, nullptr);
    EXPECT_EQ(again.iVariant, variant);
}
