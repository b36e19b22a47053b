/*
 * Builds the five trackers of a box, which differ in their first argument.
 */
#include "game/hud/NetworkedBox.h"

NetworkedBox::NetworkedBox()
    : trackers{AnimTracker(0.35f, false, false), AnimTracker(0.55f, false, false), AnimTracker(0.45f, false, false),
               AnimTracker(1.5f, false, false), AnimTracker(1.0f, false, false)}
{
}
