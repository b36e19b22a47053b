#pragma once
// The built-in font ids. Text styles, scripts and saved layouts use these numbers, so they never
// change; FontControl.cpp lists the TrueType file and size behind each.
enum FontId {
    FONT_DIGITS = 5,
    FONT_TINY = 9,
    FONT_SMALL = 10,
    FONT_NORMAL = 11,
    FONT_BOLD = 12,
    FONT_BOLD_13 = 13,
    FONT_LARGE = 15,
    FONT_NORMAL_12 = 16,
    FONT_TITLE = 18,
    FONT_HEADLINE = 20,
    // Fixed aliases: always the Latin font behind them, whatever the language (digits, key
    // badges and the like that the language fonts would draw differently).
    FONT_FIXED_TITLE = 700,
    FONT_FIXED_BOLD = 701,
    FONT_FIXED_LARGE = 702,
    FONT_FIXED_SMALL = 703,
    FONT_FIXED_HEADLINE = 704,
    FONT_FIXED_DIGITS = 705,
};
