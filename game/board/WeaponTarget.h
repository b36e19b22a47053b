#pragma once
// The interface through which weapons, units and flying animations act on a board. Every slot has
// a harmless default so that other holders (the tip previews) override only what they need.
#include <string>

#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"

struct FeedbackEvent;
struct SpaceDamage;
struct SkillEffect;

class WeaponTarget {
public:
    virtual ~WeaponTarget() = default;

    // What the rules report goes to the board's listener; other holders drop it.
    virtual void Report(const FeedbackEvent&) const {}
    virtual void DamageSpace(const SpaceDamage&) {}
    virtual void DamageSpace(const Point&, int) {}
    virtual void NoteSpace(const Point&, const std::string&) {}
    virtual void ExecuteSkillEffect(const SkillEffect&, bool) {}
    virtual bool QuerySpace(int, int, int) { return false; }
    virtual bool IsValid(int, int) const { return false; }
    virtual bool IsBlocked(int, int, int) const { return false; }
    virtual Point ToScreen(int x, int y) const { return Point(x, y); }
    virtual Point ToScreenF(float x, float y) const { return Point(x, y); }
    virtual Point GetSize() const { return Point(0, 0); }
    virtual void MarkSpaceColor(const Point&, const GL_Color&) {}
    virtual void AddSpaceMark(int, int, int, int) {}
    virtual void AddSpaceMarkHigh(int, int, int, int) {}
    virtual void MarkSpaceDamage(const SpaceDamage&) {}
    virtual void NoteSpaceImage(const Point&, const std::string&) {}
    virtual void SetSpaceMarked(int, int) {}
    // Starts the holder's shake (strength, rumble strength).
    virtual void Shake(float, float) {}
    virtual void AddPreviewMove(int, int, int, int) {}
    virtual void MarkPath(const PointList&, bool, int) {}
    virtual bool IsPawnSpace(const Point&, bool) const { return false; }
    virtual bool IsPawnSpace(const Point&) const { return false; }
    virtual bool IsCursorSpace(int, int) const { return false; }
    virtual bool IsFriendlyOccupied(int, int) const { return false; }
    virtual std::string GetPawnType(const Point&) const { return std::string(); }
    virtual void MarkArc(const Point&, const Point&, const GL_Color&, int) {}
    virtual void NoteValue(int) {}
    virtual bool IsBusy() const { return false; }
    virtual void MarkThreatened(int, int) {}
    virtual void AddPod(int, int) {}
    virtual void AddAlert(const Point&, const std::string&) {}
    virtual int GetImpactMaterial(int, int) const { return 0; }
    virtual bool IsTerrain(const Point&, int) const { return false; }
    virtual PointList GetSimplePath(const Point&, const Point&) { return PointList(); }
    virtual bool IsPawnIdTeam(int, int) const { return false; }
    virtual bool IsPawnTeam(const Point&, int) const { return false; }
    virtual bool IsPawnIdBoosted(int) const { return false; }

    // The projection of a fractional point without rounding to whole pixels: what moves by less
    // than a pixel a frame (weather drops at a large board scale) would otherwise advance in jumps.
    virtual void ToScreenF(float x, float y, float& sx, float& sy) const
    {
        sx = x;
        sy = y;
    }
};
