#pragma once
// A tip of a battle: a text with an arrow that points at a board space or a part of the interface.
// STAND-IN: the record and its closing only; its drawing, click handling and the closing
// animation's look are missing (the closing takes a fixed time that the owner's frames advance).
#include <string>

#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"

class Board;

class TipWindow {
public:
    TipWindow(bool stays, const Point& screenAnchor, const std::string& textId, const Point& anchor)
        : bStays(stays), screen(screenAnchor), text(textId), point(anchor) {}

    // Starts closing (a second call changes nothing).
    void Close()
    {
        if (bClosed)
            return;
        bClosed = true;
        closing.Start(0.0f);
    }
    // The player's dismiss input: a tip that stays ignores it.
    void Dismiss()
    {
        if (!bStays)
            Close();
    }
    void Update() { closing.Update(); }
    bool IsClosed() const { return bClosed; }
    bool IsClosingRunning() const { return closing.IsRunning(); }
    const std::string& GetText() const { return text; }
    const Point& GetPoint() const { return point; }

    bool bStays;
    Point screen;
    std::string text;
    Point point;
    int arrowKind = 0;
    Point offset{0, 0};
    Board* board = nullptr;
    bool bClosed = false;
    AnimTracker closing{0.2f, false, false};
};
