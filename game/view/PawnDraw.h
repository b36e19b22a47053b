#pragma once
// The units' drawing that the board's view calls beside the units' own drawing members.
#include <vector>

class Pawn;

// Puts the already drawn sheets of the units (and the marks over them) into shared textures: a
// board of units then changes texture a few times a frame instead of once a unit.
void PackUnitPictures(const std::vector<Pawn*>& units);
