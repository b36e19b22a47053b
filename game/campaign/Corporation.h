#pragma once
// A corporation: the owner of an island, with its music.
// STAND-IN: only the music lists the sound module reads; the name, texts, store stock, pilots and
// the script table reader that fills the record come with the campaign map, which also sets the
// current record when an island is entered.
#include <string>
#include <vector>

struct Corporation {
    // The corporation's name text (a corporate unit's pilot is made from it; empty: none).
    std::string name;
    // The campaign's sector 0..3 (recruited pilots bring more experience in later sectors).
    int sector = 0;
    // Battle tracks (event paths beginning with "/"), from the script key "Music".
    std::vector<std::string> Music;
    // Map music (event paths), from the script key "Map".
    std::vector<std::string> Map;

    // A copy of the current island's corporation record.
    static Corporation Current();
    static void SetCurrent(const Corporation& corporation);
    // An empty record becomes current (tests, a new run).
    static void ResetCurrent();
};

// The last entry of the corporation's map music list, or "" when the list is empty.
std::string LastStringOrEmpty(const Corporation& corporation);
