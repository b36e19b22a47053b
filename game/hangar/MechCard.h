#pragma once
// A compact card for one mech: name, powered weapons, health, move, flying or armour, class.
#include "engine/core/GL_Color.h"
#include "engine/core/Rect2D.h"

class Pawn;

// The card's width: 257, or wider for a long name.
int MechCardWidth(Pawn* mech);
// Draws the card with its reference point at (x, y); returns the card's rectangle.
Rect2D DrawMechCard(Pawn* mech, int x, int y, const GL_Color& background);
