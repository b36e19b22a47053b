/*
 * Keeps one quest id and its count in two file-wide ints, which the setters change and GetStatus
 * judges against a goal it asks of the scripts on every call.
 */
#include "game/profile/QuestTracker.h"

#include "engine/script/LuaCall.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaWriter.h"

namespace QuestTracker {
namespace {
int s_id = QUEST_NONE;
int s_progress = 0;
}  // namespace

int GetId() { return s_id; }
int GetProgress() { return s_progress; }

void Set(int id, int progress)
{
    s_id = id;
    s_progress = progress;
}

void SetProgress(int progress) { s_progress = progress; }

void AddProgress(int id, int amount)
{
    if (s_id == id)
        s_progress += amount;
}

void SetProgressFor(int id, int progress)
{
    if (s_id == id)
        s_progress = progress;
}

int GetStatus(LuaEnv& lua, bool final)
{
    if (s_id == QUEST_NONE)
        return 0;
    const std::string type = CallLuaFunction<std::string>(lua, "getQuestType", s_id);
    const int goal = CallLuaFunction<int>(lua, "getQuestGoal", s_id);
    // A "less" goal is a ceiling: with goal 3, progress 3 gives 0 during play and 1 at the end,
    // while 4 gives 2 at once.
    if (type == "less") {
        if (s_progress > goal)
            return 2;
        return final ? 1 : 0;
    }
    // Here reaching the goal counts at once; falling short fails only at the end.
    if (s_progress >= goal)
        return 1;
    return final ? 2 : 0;
}

void Save(LuaWriter& writer)
{
    writer.AddInt("quest_tracker", s_progress);
    writer.AddInt("quest_id", s_id);
}

void Reset() { Set(QUEST_NONE, 0); }

}  // namespace QuestTracker
