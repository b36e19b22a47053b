#pragma once
// The upgrade screen's test box lays its text out in a column that widens until the text fits.
#include <functional>

// The wrap width of the test box's text: from the given width it grows by 10 while the text
// (heightAt: its height at a width) is taller than the box or 65, and stops at the unwrapped width.
int FitTestTextWrap(int wrap, int unwrappedWidth, int boxHeight, const std::function<int(int)>& heightAt);
