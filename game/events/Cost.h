#pragma once
// A price in the two currencies the scripts name.
struct Cost {
    int money = 0;
    int bones = 0;

    Cost() = default;
    explicit Cost(int m) : money(m) {}
    Cost(int m, int b) : money(m), bones(b) {}
};
