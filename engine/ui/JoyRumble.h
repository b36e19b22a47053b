#pragma once
// A gamepad rumble as the scripts describe it by name: strength 0..1 and length in milliseconds.
struct JoyRumble {
    float mag = 0.0f;
    int length = 0;

    JoyRumble() = default;
    JoyRumble(float m, int l) : mag(m), length(l) {}
};
