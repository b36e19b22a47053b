#pragma once
// The radio window: the portrait box that slides in beside a screen, says one line after another
// with the speaker's portrait, name and voice, and slides out. Every screen that talks owns one;
// the lines come from the program-wide popup queue (the scripts' answers to voice events) or from
// the owner (a CEO briefing, the title's lines).
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Animation.h"
#include "game/board/VoiceEvents.h"
#include "game/board/PawnHolder.h"

class Pawn;

class RadioWindow {
public:
    static constexpr float kReadTimeCap = 3.5f;

    RadioWindow();

    void Reset();
    void Update();
    void Render();
    bool IsBusy() const;
    void ShowBriefing(const std::string& textId);
    void ShowObjectiveBriefing(const std::string& textId, int x, int y);
    void ShowOfficeLine(const std::string& textId);
    void AddLine(const std::string& textId, const std::string& portrait, int x, int y, int radioX, int radioY,
                 const std::string& speakerName);

    // The read time of a line: 1 s plus 0.03 s per byte of its dialogue text, at most the cap.
    float GetReadTime(const VoicePopup& popup) const;
    // A line shows (sliding, staying or a briefing) and has text.
    bool IsShowing() const;
    bool HasPending() const { return !pending.empty(); }
    const VoicePopup& GetCurrent() const { return current; }
    const std::vector<VoicePopup>& GetPending() const { return pending; }
    // The two parts of the line now shown: the part in the player's language, then the rest of
    // the native line.
    std::pair<std::string, std::string> GetShownText() const;

    AnimTracker displayTimer{3.5f, false, false};
    AnimTracker slideTimer{0.23f, false, false};
    AnimTracker nativeTimer{1.0f, false, false};
    PawnHolder* owner = nullptr;
    std::vector<VoicePopup> pending;
    bool briefingShown = false;
    bool briefingTitleShown = false;
    bool chainLines = false;
    bool ignoreBarks = false;
    bool leftSide = false;
    // Set by the battle each frame it draws (or, under automatic turns, would draw) this window.
    // Kept for the battle's sake only: the window shows, times and places its lines the same in a
    // battle as anywhere else, so nothing here reads it.
    bool bInBattle = false;
    VoicePopup current;
    int widthOverride = 0;
    // What the window must leave in view at its left (0: nothing): a window opening to the left
    // of its point narrows, its text wrapping sooner, rather than cover a panel there (the
    // battle's unit list beside the objective box's briefing).
    int leftBound = 0;
    // Panels a window opening to the left leaves in view where they stand at its height (the
    // battle's unit panel and deployment boxes beside the objective box's briefing).
    std::vector<Rect2D> keepClearOf;
    // What the last drawing covered (the portrait's frame and the speech box); empty when it drew
    // no line: what must stay in view of the line while it shows.
    Rect2D shownRect{-1, -1, 0, 0};
    bool noPortrait = false;
    int textStyle = 12;
    bool centred = false;
    Animation radioAnim;
    Animation timeTravelAnim;
    float readTimeCap = kReadTimeCap;
    int languageSeen = 0;

private:
    void StartNext();
    // Makes the popup the current line and starts its timers (sliding in unless chained).
    void Begin(const VoicePopup& popup, bool slide);
    void PlayVoice();
    bool TimersRun() const;
    // The speaking unit of the line now shown shows its radio mark and a yellow highlight; the
    // unit marked before (id, -1 none) loses its mark.
    void MarkSpeaker(int id);
    int markedSpeaker = -1;
    bool timeTravelStarted = false;
};
