#pragma once
// Budgets for chains of unit events that content can make endless: death effects that spawn units
// that die at once, pushes that set off further pushes without end. Each kind may run a bounded
// number of times per board turn; past the bound the rest is dropped with one log line.
class Board;

enum ChainKind { CHAIN_DEATH_EFFECT = 0, CHAIN_PUSH = 1, CHAIN_KIND_COUNT = 2 };

// Far above what a real turn on a board of 8 x 8 spaces can use.
constexpr int CHAIN_BUDGET = 256;

// Takes one from the budget of the kind on the board's current turn; false (logged once per turn)
// when it is spent.
bool TakeChainBudget(const Board* board, ChainKind kind);
// The budgets are kept per board turn: a board laid anew (cleared, a map loaded) or destroyed
// starts them over, so that a later board at the same address on the same turn number (the next
// battle) never finds the last one's spent.
void ForgetChainBudgets(const Board* board);
// A fresh budget (tests).
void ResetChainBudgets();
