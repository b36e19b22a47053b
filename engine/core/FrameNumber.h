#pragma once
// Frames begun since start-up: each frame-timer update (FrameTimer.h) begins one. What must
// advance once a frame, however often it is drawn, remembers the frame it last advanced in.
unsigned GetFrameNumber();
