#pragma once
// A mission objective with its reward: what the objective asked (a text id with up to two
// parameters), which kind of reward it pays, how many reward units it could pay and how many it
// pays. Mission scripts build it (script class "Objective"); the mission-end window, the reward
// rows and the region's mission record keep copies.
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/TextLayout.h"

struct ImageData;

// The kind of reward; the names are also the keys of the category tooltips.
enum RewardCategory { RewardRep = 0, PowerObj = 1, CoreObj = 2, PodObj = 3, PowerUnfairObj = 4 };
// The script-side names of the categories.
enum { REWARD_REP = 0, REWARD_POWER = 1, REWARD_TECH = 2, REWARD_CORE = 2, REWARD_POD = 3, REWARD_POWER_UNFAIR = 4 };
// The state of an entry of the objective box.
enum ObjType { OBJ_STANDARD = 0, OBJ_FAILED = 1, OBJ_COMPLETE = 2 };

class RepObj {
public:
    RepObj() = default;
    // Reputation objectives: (text, n) pays n of n; (text, rep, potential) pays rep of potential.
    RepObj(const std::string& text, int n);
    RepObj(const std::string& text, const std::string& param1, const std::string& param2, int n);
    RepObj(const std::string& text, int rep, int potential);
    RepObj(const std::string& text, const std::string& param1, const std::string& param2, int rep, int potential);
    // One-core objectives; the extra text is accepted and ignored.
    RepObj(const std::string& text, const std::string& id);
    RepObj(const std::string& text, const std::string& param1, const std::string& param2, const std::string& id);

    // A failed copy: nothing paid, the same potential and category; this objective is unchanged.
    RepObj Failed() const;
    // "Objective(<display text>,<rep>,<potential>)".
    std::string GetLuaString() const;
    // The display text: the text id's text with its parameters' texts, or the literal text, then
    // the failure note when failed.
    std::string GetText() const;
    // One row: the reward icons left and the text right, centred on cx; returns the text's size.
    // The strategic map's region information asks for its own (smaller) icons, each centred in
    // the slot a plain icon takes, so that the row keeps its measure.
    TextSize Draw(int wrapWidth, int count, float textScale, int cx, int y, bool strategic = false);
    // (text width + 30, text height) of the display text in the objective font.
    // The row's text size wrapped at `wrapWidth`, plus the room its reward icons take.
    Point Measure(int wrapWidth = 1000) const;
    // The category tooltip beside the row as last drawn.
    void GetCategoryName() const;

    std::string text;
    std::string param1;
    std::string param2;
    int category = REWARD_REP;
    int rep = 0;
    int potential = 0;
    bool failed = false;
    std::vector<Point> iconPoints;
    Rect2D drawnBox{-1, -1, 0, 0};

};

// One reward icon; the twenty images are fetched on the first call. Grid power is drawn with the
// hardest difficulty's icon while that difficulty is on.
ImageData* GetRewardIcon(int category, bool lit, bool strategic);
// A font style of the HUD, two sizes smaller with the large-font setting on a stretched screen.
int GetHudFontStyle(const std::string& style);
// The tooltip key of a category ("RepObj", "PowerObj", ...); empty outside 0 to 4.
std::string GetCategoryKey(int category);
