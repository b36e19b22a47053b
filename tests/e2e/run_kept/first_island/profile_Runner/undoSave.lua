GameData = {["save_version"] = 1, ["language"] = 1, ["network"] = 5, ["networkMax"] = 7, ["overflow"] = 0, ["seed"] = 24971, ["new_enemies"] = 0, ["new_missions"] = 0, ["new_equip"] = 0, ["difficulty"] = 1, ["new_abilities"] = 0, ["ach_info"] = {["squad"] = "Archive_A", ["trackers"] = {["Detritus_B_2"] = 0, ["Global_Challenge_Power"] = 0, ["Archive_A_1"] = 0, ["Archive_B_2"] = 0, ["Rust_A_2"] = 0, ["Rust_A_3"] = 0, ["Pinnacle_A_3"] = 0, ["Archive_B_1"] = 0, ["Pinnacle_B_3"] = 0, ["Detritus_B_1"] = 0, ["Pinnacle_B_1"] = 0, ["Global_Island_Mechs"] = 3, ["Global_Island_Building"] = 0, ["Squad_Mist_1"] = 0, ["Squad_Bomber_2"] = 0, ["Squad_Spiders_1"] = 0, ["Squad_Mist_2"] = 0, ["Squad_Heat_1"] = 0, ["Squad_Cataclysm_1"] = 0, ["Squad_Cataclysm_2"] = 0, ["Squad_Cataclysm_3"] = 0, },
},


["current"] = {["score"] = 4000, ["time"] = 547892.211914, ["kills"] = 10, ["damage"] = 0, ["failures"] = 0, ["difficulty"] = 1, ["victory"] = false, ["islands"] = 0, ["squad"] = 0, 
["mechs"] = {"PunchMech", "BoltMech", "MortarMech", },
["colors"] = {0, 0, 0, },
["weapons"] = {"Prime_Ramfist", "", "Ranged_Railbolt", "", "Science_Lobber", "Passive_Skirmish", },
["pilot0"] = {["id"] = "Pilot_Original", ["name"] = "Ralda Veit", ["name_id"] = "Pilot_Original_Name", ["renamed"] = false, ["skill1"] = 2, ["skill2"] = 3, ["exp"] = 10, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
["pilot1"] = {["id"] = "Pilot_Veteran", ["name"] = "Ines Valkoja", ["name_id"] = "Pilot_Veteran_Name", ["renamed"] = false, ["skill1"] = 2, ["skill2"] = 1, ["exp"] = 14, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
["pilot2"] = {["id"] = "Pilot_Soldier", ["name"] = "Jarno Eskola", ["name_id"] = "", ["renamed"] = false, ["sex"] = 0, ["name_pieces"] = {0, 9, 4, },
["skill1"] = 0, ["skill2"] = 3, ["exp"] = 3, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
},
["current_squad"] = 0, ["undosave"] = true, }
 

RegionData = {
["sector"] = 0, ["island"] = 0, ["secret"] = false, 
["island0"] = {["corporation"] = "Corp_Grass", ["id"] = 0, ["secured"] = false, },
["island1"] = {["corporation"] = "Corp_Desert", ["id"] = 1, ["secured"] = false, },
["island2"] = {["corporation"] = "Corp_Snow", ["id"] = 2, ["secured"] = false, },
["island3"] = {["corporation"] = "Corp_Factory", ["id"] = 3, ["secured"] = false, },

["turn"] = 4, ["iTower"] = 0, ["quest_tracker"] = 0, ["quest_id"] = 0, ["podRewards"] = {},


["region0"] = {["mission"] = "Mission8", ["player"] = {["battle_type"] = 1, ["iCurrentTurn"] = 2, ["iTeamTurn"] = 1, ["iState"] = 0, ["sMission"] = "Mission8", ["iMissionType"] = 0, ["sBriefingMessage"] = "Mission_Briefing_Mission_Tower", ["podReward"] = CreateEffect({}), ["secret"] = false, ["spawn_needed"] = false, ["env_time"] = 1000, ["actions"] = 0, ["iUndoTurn"] = 1, ["aiState"] = 3, ["aiDelay"] = 0.000000, ["aiSeed"] = 16494, ["victory"] = 2, ["undo_pawns"] = {},


["map_data"] = {["version"] = 7, ["dimensions"] = Point( 8, 8 ), ["name"] = "quarry_2", ["enemy_kills"] = 1, 
["map"] = {{["loc"] = Point( 1, 1 ), ["terrain"] = 1, ["populated"] = 1, ["people1"] = 142, ["people2"] = 0, ["health_max"] = 1, },
{["loc"] = Point( 1, 3 ), ["terrain"] = 1, ["populated"] = 1, ["unique"] = "str_tower1", ["people1"] = 151, ["people2"] = 0, ["health_max"] = 1, },
{["loc"] = Point( 1, 6 ), ["terrain"] = 1, ["populated"] = 1, ["people1"] = 366, ["people2"] = 0, ["health_max"] = 2, },
{["loc"] = Point( 2, 0 ), ["terrain"] = 4, },
{["loc"] = Point( 2, 3 ), ["terrain"] = 0, ["undo_state"] = {["active"] = true, ["neighbor1"] = {["bGuard"] = false, ["bForceField"] = false, ["bFrozen"] = false, ["bOnFire"] = false, ["bAcid"] = false, ["bInfected"] = false, ["bInjured"] = false, ["bBoosted"] = false, ["iStateBonus"] = 0, ["health"] = 3, ["max_health"] = 3, },
},
},
{["loc"] = Point( 2, 4 ), ["terrain"] = 7, },
{["loc"] = Point( 2, 6 ), ["terrain"] = 0, ["undo_state"] = {["active"] = true, },
},
{["loc"] = Point( 3, 2 ), ["terrain"] = 4, },
{["loc"] = Point( 3, 6 ), ["terrain"] = 0, },
{["loc"] = Point( 4, 2 ), ["terrain"] = 4, },
{["loc"] = Point( 4, 4 ), ["terrain"] = 0, ["undo_state"] = {["active"] = true, ["neighbor2"] = {["bGuard"] = false, ["bForceField"] = false, ["bFrozen"] = false, ["bOnFire"] = false, ["bAcid"] = false, ["bInfected"] = false, ["bInjured"] = false, ["bBoosted"] = false, ["iStateBonus"] = 0, ["health"] = 3, ["max_health"] = 3, },
},
},
{["loc"] = Point( 4, 6 ), ["terrain"] = 7, },
{["loc"] = Point( 4, 7 ), ["terrain"] = 4, },
{["loc"] = Point( 5, 1 ), ["terrain"] = 7, },
{["loc"] = Point( 5, 4 ), ["terrain"] = 1, ["populated"] = 1, ["people1"] = 341, ["people2"] = 0, ["health_max"] = 2, },
{["loc"] = Point( 5, 5 ), ["terrain"] = 4, },
{["loc"] = Point( 6, 3 ), ["terrain"] = 7, },
},
["pod"] = Point(5,2), ["spawns"] = {},
["spawn_ids"] = {},
["spawn_points"] = {},
["zones"] = {["deployment"] = {Point( 1, 2 ), Point( 1, 4 ), Point( 1, 5 ), Point( 2, 2 ), Point( 2, 3 ), Point( 2, 5 ), Point( 3, 3 ), Point( 3, 4 ), Point( 3, 5 ), },
["enemy"] = {Point( 5, 2 ), Point( 5, 3 ), Point( 5, 6 ), Point( 6, 1 ), Point( 6, 2 ), Point( 6, 4 ), Point( 6, 5 ), Point( 6, 6 ), Point( 7, 1 ), Point( 7, 2 ), Point( 7, 3 ), Point( 7, 4 ), Point( 7, 5 ), Point( 7, 6 ), },
},
["tags"] = {"generic", "sand", "mountain", },


["pawn1"] = {["type"] = "PunchMech", ["name"] = "", ["id"] = 0, ["mech"] = true, ["offset"] = 0, ["reactor"] = {["iNormalPower"] = 0, ["iUsedPower"] = 0, ["iBonusPower"] = 0, ["iUsedBonus"] = 0, ["iUndoPower"] = 0, ["iUsedUndo"] = 0, },
["movePower"] = {0, },
["healthPower"] = {0, },
["primary"] = "Prime_Ramfist", ["primary_power"] = {},
["primary_power_class"] = false, ["primary_mod1"] = {0, },
["primary_mod2"] = {0, 0, },
["primary_damaged"] = false, ["primary_starting"] = true, ["primary_uses"] = 1, ["pilot"] = {["id"] = "Pilot_Original", ["name"] = "Ralda Veit", ["name_id"] = "Pilot_Original_Name", ["renamed"] = false, ["skill1"] = 2, ["skill2"] = 3, ["exp"] = 10, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
["iTeamId"] = 1, ["timebonus"] = false, ["iFaction"] = 0, ["iKills"] = 0, ["is_corpse"] = true, ["health"] = 2, ["max_health"] = 3, ["undo_state"] = {["health"] = 2, ["max_health"] = 3, },
["undo_ready"] = false, ["undo_point"] = Point(4,4), ["iMissionDamage"] = 0, ["location"] = Point(4,4), ["last_location"] = Point(3,4), ["bActive"] = true, ["iCurrentWeapon"] = 0, ["iTurnCount"] = 2, ["iTurnsRemaining"] = 1, ["undoPosition"] = Point(4,4), ["undoReady"] = false, ["iKillCount"] = 0, ["iOwner"] = 0, ["piTarget"] = Point(4,5), ["piOrigin"] = Point(4,4), ["piQueuedShot"] = Point(-1,-1), ["iQueuedSkill"] = -1, ["priorityTarget"] = Point(-1,-1), ["targetHistory"] = Point(4,5), },


["pawn2"] = {["type"] = "BoltMech", ["name"] = "", ["id"] = 1, ["mech"] = true, ["offset"] = 0, ["reactor"] = {["iNormalPower"] = 0, ["iUsedPower"] = 1, ["iBonusPower"] = 0, ["iUsedBonus"] = 0, ["iUndoPower"] = 0, ["iUsedUndo"] = 0, },
["movePower"] = {0, },
["healthPower"] = {0, },
["primary"] = "Ranged_Railbolt", ["primary_power"] = {1, },
["primary_power_class"] = false, ["primary_mod1"] = {0, 0, },
["primary_mod2"] = {},
["primary_damaged"] = false, ["primary_starting"] = true, ["primary_uses"] = 1, ["pilot"] = {["id"] = "Pilot_Veteran", ["name"] = "Ines Valkoja", ["name_id"] = "Pilot_Veteran_Name", ["renamed"] = false, ["skill1"] = 2, ["skill2"] = 1, ["exp"] = 14, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
["iTeamId"] = 1, ["timebonus"] = false, ["iFaction"] = 0, ["iKills"] = 1, ["is_corpse"] = true, ["health"] = 2, ["max_health"] = 2, ["undo_state"] = {["health"] = 2, ["max_health"] = 2, },
["undo_ready"] = false, ["undo_point"] = Point(2,6), ["iMissionDamage"] = 0, ["location"] = Point(2,6), ["last_location"] = Point(2,5), ["bActive"] = true, ["iCurrentWeapon"] = 0, ["iTurnCount"] = 2, ["iTurnsRemaining"] = 1, ["undoPosition"] = Point(2,6), ["undoReady"] = false, ["iKillCount"] = 2, ["iOwner"] = 1, ["piTarget"] = Point(3,6), ["piOrigin"] = Point(2,6), ["piQueuedShot"] = Point(-1,-1), ["iQueuedSkill"] = -1, ["priorityTarget"] = Point(-1,-1), ["targetHistory"] = Point(3,6), },


["pawn3"] = {["type"] = "MortarMech", ["name"] = "", ["id"] = 2, ["mech"] = true, ["offset"] = 0, ["reactor"] = {["iNormalPower"] = 0, ["iUsedPower"] = 2, ["iBonusPower"] = 0, ["iUsedBonus"] = 0, ["iUndoPower"] = 0, ["iUsedUndo"] = 0, },
["movePower"] = {0, },
["healthPower"] = {0, },
["primary"] = "Science_Lobber", ["primary_power"] = {1, },
["primary_power_class"] = false, ["primary_mod1"] = {0, },
["primary_mod2"] = {},
["primary_damaged"] = false, ["primary_starting"] = true, ["primary_uses"] = 1, ["secondary"] = "Passive_Skirmish", ["secondary_power"] = {1, },
["secondary_power_class"] = false, ["secondary_mod1"] = {0, 0, },
["secondary_mod2"] = {},
["secondary_damaged"] = false, ["secondary_starting"] = true, ["secondary_uses"] = 1, ["pilot"] = {["id"] = "Pilot_Soldier", ["name"] = "Jarno Eskola", ["name_id"] = "", ["renamed"] = false, ["sex"] = 0, ["name_pieces"] = {0, 9, 4, },
["skill1"] = 0, ["skill2"] = 3, ["exp"] = 3, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
["iTeamId"] = 1, ["timebonus"] = false, ["iFaction"] = 0, ["iKills"] = 0, ["is_corpse"] = true, ["health"] = 1, ["max_health"] = 2, ["undo_state"] = {["health"] = 2, ["max_health"] = 2, },
["undo_ready"] = false, ["undo_point"] = Point(2,3), ["iMissionDamage"] = 0, ["location"] = Point(2,3), ["last_location"] = Point(2,4), ["bActive"] = true, ["iCurrentWeapon"] = 0, ["iTurnCount"] = 2, ["iTurnsRemaining"] = 1, ["undoPosition"] = Point(2,3), ["undoReady"] = false, ["iKillCount"] = 0, ["iOwner"] = 2, ["piTarget"] = Point(4,3), ["piOrigin"] = Point(2,3), ["piQueuedShot"] = Point(-1,-1), ["iQueuedSkill"] = -1, ["priorityTarget"] = Point(-1,-1), ["targetHistory"] = Point(4,3), },


["pawn4"] = {["type"] = "Scuttler", ["name"] = "", ["id"] = 113, ["mech"] = false, ["offset"] = 0, ["primary"] = "ScuttlerAtk1", ["primary_uses"] = 1, ["iTeamId"] = 6, ["timebonus"] = false, ["iFaction"] = 0, ["iKills"] = 0, ["is_corpse"] = false, ["health"] = 1, ["max_health"] = 3, ["undo_state"] = {["health"] = 5, ["max_health"] = 5, },
["undo_ready"] = false, ["undo_point"] = Point(-1,-1), ["iMissionDamage"] = 0, ["location"] = Point(3,6), ["last_location"] = Point(4,6), ["iCurrentWeapon"] = 1, ["iTurnCount"] = 2, ["iTurnsRemaining"] = 2, ["undoPosition"] = Point(-1,-1), ["undoReady"] = false, ["iKillCount"] = 0, ["iOwner"] = 113, ["piTarget"] = Point(2,6), ["piOrigin"] = Point(3,6), ["piQueuedShot"] = Point(2,6), ["iQueuedSkill"] = 1, ["priorityTarget"] = Point(-1,-1), ["targetHistory"] = Point(2,6), },
["pawn_count"] = 4, ["blocked_points"] = {},
["blocked_type"] = {},
},



},
["state"] = 1, ["name"] = "Tower Grounds", ["name_piece"] = -1, },

["region1"] = {["mission"] = "", ["state"] = 2, ["name"] = "Hollow Reach", ["objectives"] = {["0"] = {["text"] = "Mission_Hold_Obj", ["param1"] = "", ["param2"] = "", ["value"] = 1, ["potential"] = 1, ["category"] = 0, },
},
["name_piece"] = 1, },

["region2"] = {["mission"] = "", ["state"] = 2, ["name"] = "Bramblegate", ["objectives"] = {["0"] = {["text"] = "Mission_Hold_Obj", ["param1"] = "", ["param2"] = "", ["value"] = 1, ["potential"] = 1, ["category"] = 0, },
["1"] = {["text"] = "Pod_Objective", ["param1"] = "", ["param2"] = "", ["value"] = 1, ["potential"] = 1, ["category"] = 3, },
},
["name_piece"] = 6, },

["region3"] = {["mission"] = "", ["state"] = 2, ["name"] = "Mill Point", ["objectives"] = {["0"] = {["text"] = "Mission_Ambush_Obj", ["param1"] = "", ["param2"] = "", ["value"] = 1, ["potential"] = 1, ["category"] = 0, },
["1"] = {["text"] = "Pod_Objective", ["param1"] = "", ["param2"] = "", ["value"] = 1, ["potential"] = 1, ["category"] = 3, },
},
["name_piece"] = 3, },

["region4"] = {["mission"] = "", ["state"] = 2, ["name"] = "Ferndale", ["objectives"] = {["0"] = {["text"] = "Mission_Purge_Obj", ["param1"] = "", ["param2"] = "", ["value"] = 1, ["potential"] = 1, ["category"] = 0, },
["1"] = {["text"] = "Pod_Objective", ["param1"] = "", ["param2"] = "", ["value"] = 1, ["potential"] = 1, ["category"] = 3, },
},
["name_piece"] = 0, },

["region5"] = {["mission"] = "", ["state"] = 3, ["name"] = "Quiet Acre", ["objectives"] = {["0"] = {["text"] = "Mission_Ambush_Obj", ["param1"] = "", ["param2"] = "", ["value"] = 1, ["potential"] = 1, ["category"] = 0, },
},
["name_piece"] = 5, },

["region6"] = {["mission"] = "", ["state"] = 3, ["name"] = "Thistle Row", ["objectives"] = {["0"] = {["text"] = "Mission_Purge_Obj", ["param1"] = "", ["param2"] = "", ["value"] = 1, ["potential"] = 1, ["category"] = 0, },
},
["name_piece"] = 7, },

["region7"] = {["mission"] = "", ["state"] = 3, ["name"] = "Sorrel Bank", ["objectives"] = {["0"] = {["text"] = "Mission_Purge_Obj", ["param1"] = "", ["param2"] = "", ["value"] = 1, ["potential"] = 1, ["category"] = 0, },
},
["name_piece"] = 4, },
["iBattleRegion"] = 0, }
ScriptSaveData = { islandsEntered = 1, missions = { "Mission_Purge", "Mission_Ambush", "Mission_Hold", "Mission_Ridge", "Mission_Purge", "Mission_Ambush", "Mission_Hold", "Mission_Tower" }, final = false, weaponDrops = {  }, pilotDrops = { "Pilot_Welder", "Pilot_Courier" } }
 

SquadData = {
["money"] = 5, ["cores"] = 1, ["bIsFavor"] = false, ["repairs"] = 0, ["CorpReward"] = {CreateEffect({weapon = "Prime_Ramfist",}), CreateEffect({skill1 = "Health",skill2 = "Grid",pilot = "Pilot_Courier",pilot_xp = 23,}), CreateEffect({power = 2,}), },
["RewardClaimed"] = false, 
["skip_pawns"] = true, 

["storage_size"] = 4, ["storage_3"] = {["weapon"] = "Prime_Ramfist", },

["CorpStore"] = {CreateEffect({weapon = "Science_Lobber",money = -2,}), CreateEffect({weapon = "Science_Flyover",money = -2,}), CreateEffect({stock = 0,}), CreateEffect({stock = 0,}), CreateEffect({money = -3,stock = -1,cores = 1,}), CreateEffect({money = -1,power = 1,stock = -1,}), },
["island_store_count"] = 0, ["store_undo_size"] = 0, }
 

