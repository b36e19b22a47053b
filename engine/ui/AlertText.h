#pragma once
// A short floating label in a small framed box ("Alert_Fire", "Alert_Resisted", a pilot ability's
// name ...) shown over a board space, a unit, a region or a meter. One alert at a time: a second
// Show replaces the first at once. Each id picks its duration, colour, box style and behaviour
// from one fixed table. The box itself is drawn by DrawAlertBox, which other screens also use.
#include <string>

#include "Utilities/FontIds.h"
#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"

// Box styles.
enum { ALERT_STANDARD = 0, ALERT_WARNING = 1, ALERT_POWER = 2, ALERT_REWARD = 3 };

class AlertText : public AnimTracker {
public:
    AlertText() : AnimTracker(2.0f, false, false) {}

    // Starts an alert, replacing any alert that shows.
    void Show(bool mirrored, const std::string& id, const Point& position);
    // Every frame, also when nothing shows: advances and fades; the alert ends in the frame its
    // timer finishes.
    void Update() override;
    // Draws the alert while it runs, in the owner's coordinate frame.
    void Draw();
    std::string GetId() const { return id; }
    bool IsShowing() const { return running; }

    float alpha = 1.0f;
    Point position{0, 0};
    bool blocksBoard = true;
    std::string id;
    bool fade = true;
    int kind = ALERT_STANDARD;
    bool largeFont = true;
    bool mirrored = false;
    GL_Color colour{255, 255, 255, 1.0f};
};

// The font, text scale and text offset an alert box uses in the current language.
struct AlertFont {
    int font = FONT_TINY;
    float scale = 1.0f;
    Point offset{0, 0};
};
AlertFont GetAlertFont(int language, bool largeFont, int boxScale);

// One alert box anchored at the current origin.
void DrawAlertBox(int kind, int scale, bool largeFont, bool mirrored, const std::string& id, const GL_Color& colour);
// How far right of its point a standard alert box (DrawAlertBox, kind 0) reaches, in its units.
int GetAlertBoxRight(int scale, bool largeFont, const std::string& id);
// The same, moved to the position and scaled by the integer scale.
void DrawAlertBoxAt(int kind, int scale, bool largeFont, bool mirrored, const std::string& id, const Point& position,
                    const GL_Color& colour);
