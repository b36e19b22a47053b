#pragma once
// Upper-casing of single code points without the machine's locales (containers have none, and
// the program keeps the "C" locale for numbers): Latin with its Latin-1 and Extended-A letters,
// Greek and Cyrillic. Other code points come back unchanged. Turkish's dotted capital I is the
// caller's: the small i is replaced first.
char32_t ToUpperCodePoint(char32_t c);
// True for the languages (1 to 17) whose letters the mapping covers.
bool HasCaseMapping(int language);
