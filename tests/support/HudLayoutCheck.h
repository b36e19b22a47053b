#pragma once
// The layout rules live with the program (its developer console checks a frame with them); the
// tests reach them under this name too.
#include "Utilities/LayoutCheck.h"
