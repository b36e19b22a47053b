#pragma once
// The run's small challenge counter: while an island is played one quest is active and a progress
// count runs towards or against its goal. Goals come from the scripts ("getQuestType" and
// "getQuestGoal"); the state is two program-wide ints.
#include <string>

class LuaEnv;
class LuaWriter;

namespace QuestTracker {

// 1 means no quest (the value at start-up); 0 is the island quest; 2 to 4 select further counters.
constexpr int QUEST_NONE = 1;
constexpr int QUEST_ISLAND = 0;
constexpr int QUEST_GRID_LOSS = 2;
constexpr int QUEST_REPUTATION = 3;
constexpr int QUEST_REWARDS = 4;

int GetId();
int GetProgress();
void Set(int id, int progress);
void SetProgress(int progress);
// Adds to the progress while the quest of that id is active.
void AddProgress(int id, int amount);
// Sets the progress while the quest of that id is active.
void SetProgressFor(int id, int progress);
// 0 nothing to report, 1 achieved, 2 failed; `final`: the island has come to its end. The goal is
// asked of the scripts in the environment given.
int GetStatus(LuaEnv& lua, bool final);
// Writes "quest_tracker" and "quest_id" into the open table.
void Save(LuaWriter& writer);
// Back to start-up (tests).
void Reset();

}  // namespace QuestTracker
