#pragma once
// The game's side of the application: the services the engine reaches the game through (the game
// object, profiles, maps, store, overlay). Installed once before the program starts: by main, and
// by the tests' main so that the application's tests run with the game as the program does.
void InstallGameServices();
