#pragma once
// Drawing hidden under a screen that covers the whole window (engine/ui/ScreenStack.h): between
// Begin and End the drawing code runs as before (its matrices, colours, clips and the state of
// whatever draws), but no call reaches GL and no recorder keeps it. Levels nest; the recorder that
// was active before the outermost Begin, and what it kept, is active again after End.
void BeginHiddenDrawing();
void EndHiddenDrawing();
bool IsDrawingHidden();
