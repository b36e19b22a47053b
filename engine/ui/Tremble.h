#pragma once
// A shake split in its two halves, for code that moves the picture and leaves the pad to somebody
// else: the battle rules make a unit or the board tremble and report the shake, and the battle
// screen's listener asks for the rumble. Shaker::Shake does both at once.
class Shaker;

// Starts the shake's motion without a rumble (the "disable_shake" setting still stops it).
void Tremble(Shaker& shaker, float strength);
// Asks the pad for the rumble of a shake of strength s, as Shaker::Shake does.
void RumbleForShake(float strength, float rumbleStrength);
