#include "engine/core/CaseMapping.h"

char32_t ToUpperCodePoint(char32_t c)
{
    if (c < 0x80)
        return (c >= U'a' && c <= U'z') ? c - 0x20 : c;
    if (c < 0x100) {
        if (c == 0xB5)
            return 0x039C;  // micro sign -> capital mu
        if (c == 0xFF)
            return 0x0178;
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            return c - 0x20;
        return c;  // sharp s has no single capital
    }
    if (c <= 0x017F) {
        if (c == 0x0131)
            return U'I';  // dotless i
        if (c == 0x017F)
            return U'S';  // long s
        if (c == 0x0130 || c == 0x0138 || c == 0x0149)
            return c;
        // Pairs start on even code points except in 0x0139..0x0148 and 0x0179..0x017E.
        bool oddCapitals = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
        bool small = oddCapitals ? (c % 2 == 0) : (c % 2 == 1);
        return small ? c - 1 : c;
    }
    if (c >= 0x0370 && c <= 0x03FF) {
        if (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2)
            return c - 0x20;
        switch (c) {
        case 0x03C2: return 0x03A3;  // final sigma
        case 0x03AC: return 0x0386;
        case 0x03AD: return 0x0388;
        case 0x03AE: return 0x0389;
        case 0x03AF: return 0x038A;
        case 0x03CC: return 0x038C;
        case 0x03CD: return 0x038E;
        case 0x03CE: return 0x038F;
        case 0x03CA: return 0x03AA;
        case 0x03CB: return 0x03AB;
        default: return c;
        }
    }
    if (c >= 0x0400 && c <= 0x04FF) {
        if (c >= 0x0430 && c <= 0x044F)
            return c - 0x20;
        if (c >= 0x0450 && c <= 0x045F)
            return c - 0x50;
        // 0x0460..0x0481 and 0x048A..0x04BF pair on even code points.
        if (((c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF)) && c % 2 == 1)
            return c - 1;
        return c;
    }
    return c;
}

bool HasCaseMapping(int language) { return language >= 1 && language <= 17; }
