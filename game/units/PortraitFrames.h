#pragma once
// A pilot's portrait advances once a frame however often it is drawn (PilotPanel.cpp): each
// pilot's last frame is remembered. A fresh start forgets them.
void ResetPortraitFrames();
