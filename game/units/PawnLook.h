#pragma once
// How a unit looks this frame, apart from what it is: its flashes, pulses, status marks, particles
// and overlays, its alert, its tint and where it was last drawn. The unit's rules may start a flash
// or show an alert, but never read these to decide anything; the view steps them once a frame
// (Pawn::AdvanceLooks) and the drawing reads them. A board's rules run without them moving.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/ui/AlertText.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Animation.h"

class ParticleEmitter;

struct PawnLook {
    PawnLook() = default;
    // Out of line: the emitters are complete only where they are made.
    ~PawnLook();
    PawnLook(const PawnLook&) = delete;
    PawnLook& operator=(const PawnLook&) = delete;

    // The hover of the idle body and the pulse of the status tints.
    AnimTracker idleTracker{1.5f, true, true};
    AnimTracker pulseTracker{1.0f, true, false};
    // The flash when a hit lands or armour takes a point off (hitFlashAmount 0 shows the armour
    // icon).
    AnimTracker hitFlashTracker{1.0f, false, false};
    int hitFlashAmount = 0;
    // The buff icon's flash (1 s). While it runs the unit shows flashColor itself; its space takes
    // the colour over afterwards.
    AnimTracker buffTracker{1.0f, false, false};
    std::string buffIcon;
    GL_Color flashColor = COLOR_NONE;
    AnimTracker boostTracker{1.0f, false, false};
    // Sparks around a boosted unit (made at its first boost), the boost's second, slower glow,
    // and the motes of an infected unit; the last two are made when their status first shows.
    std::unique_ptr<ParticleEmitter> emitterBoost;
    std::unique_ptr<ParticleEmitter> emitterBoost2;
    std::unique_ptr<ParticleEmitter> emitterInfected;
    // The status marks over the unit. The radio mark shows over a unit that speaks in the radio
    // window (bRadio, set by that window); the blocking mark over a unit that stands where an enemy
    // is due to emerge.
    Animation animGuarding{"Guarding"};
    Animation animSupply{"Supply"};
    Animation animOnFire{"OnFire"};
    Animation animBlocking{"Blocking"};
    Animation animAcid{"Acid"};
    Animation animRadio{"Radio"};
    bool bRadio = false;
    // The ice block forming or breaking, and the shield rising or bursting (empty when none).
    Animation animIce;
    Animation animShield;
    // The flames, acid drops and motes laid over the body while those statuses last.
    std::vector<Animation> fireOverlays;
    std::vector<Animation> acidOverlays;
    std::vector<Animation> infectOverlays;
    // Not drawn once its jump out of the timeline has played its middle frame.
    bool bHidden = false;
    // The unit's alert, drawn over the unit by its overlay.
    AlertText alert;
    // The colour of the space's mark the unit takes (white when none), set by the board's marks.
    GL_Color tint{255, 255, 255, 1.0f};
    // The board's wish to show this unit's health bar, copied in by the board every frame before
    // the overlays are drawn: 0 or more shows it, below 0 leaves the choice to the unit.
    int iShowBar = -1;
    // The sprite variant of the last frame; 9 when the unit was not drawn (sunk in water).
    int drawRow = 0;
    // The screen position of the unit's space in board pixels.
    std::pair<float, float> screenPos{0.0f, 0.0f};
    // A charge's afterimages: the last points drawn, as screen offsets from the destination.
    std::vector<std::pair<float, float>> flightTrail;
    // The frame the trail last took a point in (a unit may be drawn twice a frame).
    unsigned flightTrailFrame = ~0u;
};
