#pragma once
// The numbers the program and the scripts agree on for terrain, teams and path types. The scripts
// see them under the same names; saved maps and runs hold these values, so they never change.

enum TerrainType {
    TERRAIN_ROAD = 0,
    TERRAIN_BUILDING = 1,
    TERRAIN_RUBBLE = 2,
    TERRAIN_WATER = 3,
    TERRAIN_MOUNTAIN = 4,
    TERRAIN_ICE = 5,
    TERRAIN_FOREST = 6,
    TERRAIN_SAND = 7,
    TERRAIN_HOLE = 9,
    // An effect entry with this terrain leaves the space's terrain alone.
    TERRAIN_NO_CHANGE = 10,
    TERRAIN_FIRE = 11,
    TERRAIN_ACID = 12,
    TERRAIN_LAVA = 14,
};

enum TeamType {
    TEAM_ENEMY_MAJOR = -1,
    TEAM_PLAYER = 1,
    TEAM_NONE = 2,
    TEAM_ANY = 2,
    TEAM_MECH = 4,
    // Only as a test: a unit the player commands (team 1 and not neutral), or of team 5.
    TEAM_CONTROLLED = 5,
    TEAM_ENEMY = 6,
    // Only as a test: an enemy that is not a bot.
    TEAM_ENEMY_NOT_BOT = 7,
    TEAM_BOTS = 8,
};

enum PathType {
    PATH_GROUND = 0,
    PATH_FLYER = 1,
    PATH_MASSIVE = 2,
    PATH_PROJECTILE = 3,
    PATH_ROADRUNNER = 4,
    PATH_BURROWER = 7,
    PATH_PHASING = 9,
};
