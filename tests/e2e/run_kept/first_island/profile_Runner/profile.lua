Profile = {
["version"] = 1, ["visible_name"] = "Runner", ["opening"] = true, ["hide_tutorials"] = true, 
["last_squad"] = 0, ["last_pilot"] = 1, 
["timer"] = 608584.716797, 
["unlocked_island"] = 1, 

["tutorials"] = {"Tutorial_Combat", },

["squads"] = {true, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, },

["pilots"] = {"Pilot_Original", },


["achievements"] = {["Global_Island_Building"] = 1, ["Archive_A_3"] = 1, ["Global_Island_Perfect"] = 1, },

["trackers"] = {["Archive_A_3"] = 1, ["Global_Challenge_Pods"] = 3, ["Global_Meta_Perfect"] = 1, ["Global_Meta_Reputation"] = 3, ["Global_Meta_Rescue"] = 5000, ["Global_Pilot_Unlocked"] = 1, },


["stat_tracker"] = {["games"] = 0, ["travelers"] = 0, ["kills"] = 0, ["islands"] = 1, ["pods"] = 3, ["total"] = 0, ["victories"] = {0, 0, 0, },


["current"] = {["score"] = 5000, ["time"] = 608584.716797, ["kills"] = 11, ["damage"] = 0, ["failures"] = 0, ["difficulty"] = 1, ["victory"] = false, ["islands"] = 1, ["squad"] = 0, 
["mechs"] = {"PunchMech", "BoltMech", "MortarMech", },
["colors"] = {0, 0, 0, },
["weapons"] = {"Prime_Ramfist", "", "Ranged_Railbolt", "", "Science_Lobber", "Passive_Skirmish", },
["pilot0"] = {["id"] = "Pilot_Original", ["name"] = "Ralda Veit", ["name_id"] = "Pilot_Original_Name", ["renamed"] = false, ["skill1"] = 2, ["skill2"] = 3, ["exp"] = 10, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
["pilot1"] = {["id"] = "Pilot_Veteran", ["name"] = "Ines Valkoja", ["name_id"] = "Pilot_Veteran_Name", ["renamed"] = false, ["skill1"] = 2, ["skill2"] = 1, ["exp"] = 17, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
["pilot2"] = {["id"] = "Pilot_Soldier", ["name"] = "Jarno Eskola", ["name_id"] = "", ["renamed"] = false, ["sex"] = 0, ["name_pieces"] = {0, 9, 4, },
["skill1"] = 0, ["skill2"] = 3, ["exp"] = 3, ["level"] = 0, ["travel"] = 0, ["final"] = 0, ["starting"] = true, },
},


["squad0"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 11, },

["squad1"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad2"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad3"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad4"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad5"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad6"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad7"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad8"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad9"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad10"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad11"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad12"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad13"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad14"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["squad15"] = {["victories"] = {0, 0, 0, },
["games"] = 0, ["score"] = 0, ["kills"] = 0, },

["pilots"] = {

["Pilot_Original"] = {["battles"] = 5, ["kills"] = 4, },

["Pilot_Soldier"] = {["battles"] = 5, ["kills"] = 1, },

["Pilot_Veteran"] = {["battles"] = 5, ["kills"] = 6, },
},

["enemies"] = {

["Scuttler"] = {["battles"] = 0, ["kills"] = 0, ["deaths"] = 8, },

["Spitter"] = {["battles"] = 0, ["kills"] = 0, ["deaths"] = 3, },
},
},
}
