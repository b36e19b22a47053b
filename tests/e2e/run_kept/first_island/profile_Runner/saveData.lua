GameData = {["save_version"] = 1, ["language"] = 1, ["network"] = 7, ["networkMax"] = 7, ["overflow"] = 6, ["seed"] = 24971, ["new_enemies"] = 0, ["new_missions"] = 0, ["new_equip"] = 0, ["difficulty"] = 1, ["new_abilities"] = 0, ["ach_info"] = {["squad"] = "Archive_A", ["trackers"] = {["Detritus_B_2"] = 0, ["Global_Challenge_Power"] = 0, ["Archive_A_1"] = 0, ["Archive_B_2"] = 0, ["Rust_A_2"] = 0, ["Rust_A_3"] = 0, ["Pinnacle_A_3"] = 0, ["Archive_B_1"] = 0, ["Pinnacle_B_3"] = 0, ["Detritus_B_1"] = 0, ["Pinnacle_B_1"] = 0, ["Global_Island_Mechs"] = 0, ["Global_Island_Building"] = 0, ["Squad_Mist_1"] = 0, ["Squad_Bomber_2"] = 0, ["Squad_Spiders_1"] = 0, ["Squad_Mist_2"] = 0, ["Squad_Heat_1"] = 0, ["Squad_Cataclysm_1"] = 0, ["Squad_Cataclysm_2"] = 0, ["Squad_Cataclysm_3"] = 0, },
},


["current"] = {["score"] = 5000, ["time"] = 608584.716797, ["kills"] = 11, ["damage"] = 0, ["failures"] = 0, ["difficulty"] = 1, ["victory"] = false, ["islands"] = 1, ["squad"] = 0, 
["mechs"] = {"PunchMech", "BoltMech", "MortarMech", },
["colors"] = {0, 0, 0, },
["weapons"] = {"Prime_Ramfist", "", "Ranged_Railbolt", "", "Science_Lobber", "Passive_Skirmish", },
["pilot0"] = {["id"] = "Pilot_Original", ["name"] = "Ralda Veit", ["name_id"] = "Pilot_Original_Name", ["renamed"] = false, ["skill1"] = 2, ["skill2"] = 3, ["exp"] = 10, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
["pilot1"] = {["id"] = "Pilot_Veteran", ["name"] = "Ines Valkoja", ["name_id"] = "Pilot_Veteran_Name", ["renamed"] = false, ["skill1"] = 2, ["skill2"] = 1, ["exp"] = 17, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
["pilot2"] = {["id"] = "Pilot_Soldier", ["name"] = "Jarno Eskola", ["name_id"] = "", ["renamed"] = false, ["sex"] = 0, ["name_pieces"] = {0, 9, 4, },
["skill1"] = 0, ["skill2"] = 3, ["exp"] = 3, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
},
["current_squad"] = 0, }
 

RegionData = {
["sector"] = 1, ["island"] = -1, ["secret"] = false, 
["island0"] = {["corporation"] = "Corp_Grass", ["id"] = 0, ["secured"] = true, },
["island1"] = {["corporation"] = "Corp_Desert", ["id"] = 1, ["secured"] = false, },
["island2"] = {["corporation"] = "Corp_Snow", ["id"] = 2, ["secured"] = false, },
["island3"] = {["corporation"] = "Corp_Factory", ["id"] = 3, ["secured"] = false, },
}
ScriptSaveData = { islandsEntered = 1, missions = { "Mission_Purge", "Mission_Ambush", "Mission_Hold", "Mission_Ridge", "Mission_Purge", "Mission_Ambush", "Mission_Hold", "Mission_Tower" }, final = false, weaponDrops = {  }, pilotDrops = { "Pilot_Welder", "Pilot_Courier" } }
 

SquadData = {
["money"] = 0, ["cores"] = 1, ["bIsFavor"] = false, ["repairs"] = 0, ["CorpReward"] = {CreateEffect({weapon = "Prime_Ramfist",}), CreateEffect({skill1 = "Health",skill2 = "Grid",pilot = "Pilot_Courier",pilot_xp = 23,}), CreateEffect({power = 2,stock = 0,}), },
["RewardClaimed"] = true, 


["pawn0"] = {["type"] = "PunchMech", ["name"] = "", ["id"] = 0, ["mech"] = true, ["offset"] = 0, ["reactor"] = {["iNormalPower"] = 0, ["iUsedPower"] = 0, ["iBonusPower"] = 0, ["iUsedBonus"] = 0, ["iUndoPower"] = 0, ["iUsedUndo"] = 0, },
["movePower"] = {0, },
["healthPower"] = {0, },
["primary"] = "Prime_Ramfist", ["primary_power"] = {},
["primary_power_class"] = false, ["primary_mod1"] = {0, },
["primary_mod2"] = {0, 0, },
["primary_damaged"] = false, ["primary_starting"] = true, ["primary_uses"] = 1, ["pilot"] = {["id"] = "Pilot_Original", ["name"] = "Ralda Veit", ["name_id"] = "Pilot_Original_Name", ["renamed"] = false, ["skill1"] = 2, ["skill2"] = 3, ["exp"] = 10, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
["iTeamId"] = 1, ["timebonus"] = false, ["iFaction"] = 0, ["iKills"] = 0, ["is_corpse"] = true, ["health"] = 3, ["max_health"] = 3, ["iOwner"] = 0, },


["pawn1"] = {["type"] = "BoltMech", ["name"] = "", ["id"] = 1, ["mech"] = true, ["offset"] = 0, ["reactor"] = {["iNormalPower"] = 0, ["iUsedPower"] = 1, ["iBonusPower"] = 0, ["iUsedBonus"] = 0, ["iUndoPower"] = 0, ["iUsedUndo"] = 0, },
["movePower"] = {0, },
["healthPower"] = {0, },
["primary"] = "Ranged_Railbolt", ["primary_power"] = {1, },
["primary_power_class"] = false, ["primary_mod1"] = {0, 0, },
["primary_mod2"] = {},
["primary_damaged"] = false, ["primary_starting"] = true, ["primary_uses"] = 1, ["pilot"] = {["id"] = "Pilot_Veteran", ["name"] = "Ines Valkoja", ["name_id"] = "Pilot_Veteran_Name", ["renamed"] = false, ["skill1"] = 2, ["skill2"] = 1, ["exp"] = 17, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
["iTeamId"] = 1, ["timebonus"] = false, ["iFaction"] = 0, ["iKills"] = 0, ["is_corpse"] = true, ["health"] = 2, ["max_health"] = 2, ["iOwner"] = 1, },


["pawn2"] = {["type"] = "MortarMech", ["name"] = "", ["id"] = 2, ["mech"] = true, ["offset"] = 0, ["reactor"] = {["iNormalPower"] = 0, ["iUsedPower"] = 2, ["iBonusPower"] = 0, ["iUsedBonus"] = 0, ["iUndoPower"] = 0, ["iUsedUndo"] = 0, },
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
["iTeamId"] = 1, ["timebonus"] = false, ["iFaction"] = 0, ["iKills"] = 0, ["is_corpse"] = true, ["health"] = 2, ["max_health"] = 2, ["iOwner"] = 2, },


["storage_size"] = 4, ["storage_3"] = {["weapon"] = "Prime_Ramfist", },

["CorpStore"] = {CreateEffect({weapon = "Science_Lobber",money = -2,}), CreateEffect({weapon = "Science_Flyover",money = -2,}), CreateEffect({stock = 0,}), CreateEffect({stock = 0,}), CreateEffect({money = -3,stock = -1,cores = 1,}), CreateEffect({money = -1,power = 1,stock = -1,}), },
["island_store_count"] = 0, ["store_undo_size"] = 3, ["store_undo_0"] = {["Effect"] = CreateEffect({money = 1,stock = -1,grid = -2,}), },
["store_undo_1"] = {["Effect"] = CreateEffect({money = 1,stock = -1,grid = -2,}), },
["store_undo_2"] = {["Effect"] = CreateEffect({money = 1,stock = -1,grid = -2,}), },
}
 

