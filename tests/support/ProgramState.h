#pragma once
// Puts the program-wide state of every module back to what a fresh test process starts with.
// The unit tests also run in one process in a shuffled order; the test main calls this before each
// test so that no test sees what another one left behind.
namespace test_support {
void ResetProgramState();
// The part of it that the unit tests' fixture runs around each of its tests: a fresh run context
// (the unit registry, squad, corporation, profiles, tip pictures and the rest of the run), ids,
// pilot names, quests, weapon-script caches and the text tables.
void ResetUnitRecords();
}
