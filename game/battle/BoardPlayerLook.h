#pragma once
// How the battle screen around the board looks this frame, apart from the battle's flow: the
// interface's fade, the enemy-activity warning's fade, the undo buttons' slide, the end-turn pulse,
// the deployment zone's fade, the turn banner's texts, the space the tile box describes. The flow
// may set some of it going (the battle's end starts the interface's fade-out, a phase names its
// banner) but never waits on it; the screen's look step (BoardPlayer::StepLook) advances it once a
// frame, after the flow, and the drawing only reads it. So a frame drawn twice (the debug layout
// check draws the interface a second time) or not at all (a headless battle) moves it by one
// frame's time either way.
// What the flow does wait on is no look and stays with the battle: the banner's timer and its hold
// (the phases wait for the banner), the objective refresh's pacing (it runs the mission's script).
#include <string>

#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"

struct BoardPlayerLook {
    // A one-second loop that runs for the battle's whole life.
    AnimTracker fadeAnim{1.0f, true, true};
    // The opacity of the whole interface layer, 0 to 1: 0 after a load or a mission's second
    // board, fading in; fading out while bFinished is set (the battle is over, or a turn reset is
    // under way).
    float fInterfaceAlpha = 1.0f;
    bool bFinished = false;
    // The opacity of the enemy-activity warning, 0 to 1, fading in while the enemies act.
    float fEnemyWarningAlpha = 0.0f;
    // How far the end-turn and undo buttons have slid in, 0 to 1.
    float fUndoSlide = 0.0f;
    // The pulse of the end-turn button (and of the deployment's confirm button) inviting the player
    // to go on; started with its sound when the invitation begins.
    AnimTracker endTurnPulse{1.0f, true, true};
    // The opacity of the deployment zone's marks, rising to 0.5.
    float fDeployZoneAlpha = 0.0f;
    // The actions-available sound has played for the end-turn button's current hover.
    bool bActionsAlerted = false;
    // The turn banner's title (a text id) and its second line (a text); empty when none shows.
    std::string sBannerText;
    std::string sBannerSubText;
    // The space the tile information box describes, (-1, -1) for none.
    Point spaceInfo{-1, -1};
};
