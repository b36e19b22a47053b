/*
 * Counts chain events per kind in one shared record for the latest board and turn, and refuses
 * them once the budget is spent.
 */
#include "game/units/PawnLimits.h"

#include <cstdio>

#include "game/board/Board.h"
#include "platform/os/Log.h"

namespace {
struct ChainBudgets {
    const Board* board = nullptr;
    int turn = -1;
    int used[CHAIN_KIND_COUNT] = {};
    bool logged[CHAIN_KIND_COUNT] = {};
} g_budgets;

const char* const kChainNames[CHAIN_KIND_COUNT] = {"death effects", "pushes"};
}  // namespace

bool TakeChainBudget(const Board* board, ChainKind kind)
{
    int turn = board ? board->turn : -1;
    // Another board or turn starts all kinds afresh. Calls without a board share turn -1.
    if (board != g_budgets.board || turn != g_budgets.turn) {
        g_budgets = ChainBudgets();
        g_budgets.board = board;
        g_budgets.turn = turn;
    }
    // Calls 1 to 256 pass; the 257th is refused and logged, later ones refused silently.
    if (g_budgets.used[kind] >= CHAIN_BUDGET) {
        if (!g_budgets.logged[kind])
            Log("Error: more than %d %s in one turn; the rest are dropped\n", CHAIN_BUDGET, kChainNames[kind]);
        g_budgets.logged[kind] = true;
        return false;
    }
    ++g_budgets.used[kind];
    return true;
}

void ForgetChainBudgets(const Board* board)
{
    // Another board's counts stay untouched.
    if (g_budgets.board == board)
        g_budgets = ChainBudgets();
}

void ResetChainBudgets() { g_budgets = ChainBudgets(); }
