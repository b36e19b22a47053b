#pragma once
// Guards for program-wide state that a fixture or a test changes for its own run: the old value is
// taken when the guard is made and put back when it ends, whichever way the test leaves, so that
// nobody saves and restores such a value by hand (and forgets one of the two).
#include <string>
#include <utility>

#include "engine/core/Settings.h"

namespace test_support {

// A plain global (or any variable that outlives the guard) set to a value for the guard's life.
template <typename T>
class ScopedValue {
public:
    ScopedValue(T& guarded, T value) : target(guarded), saved(guarded) { target = std::move(value); }
    ~ScopedValue() { target = saved; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target;
    T saved;
};

// One setting set to a value for the guard's life; an absent setting comes back as 0, its default.
class ScopedSetting {
public:
    ScopedSetting(std::string name, int value) : key(std::move(name)), saved(GetSetting(key, 0))
    {
        SetSetting(key, value);
    }
    ~ScopedSetting() { SetSetting(key, saved); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    std::string key;
    int saved;
};

}  // namespace test_support
