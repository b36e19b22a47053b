-- The new-run hangar: the sixteen starting squads, the recruits, the pilots of the pilot screen
-- that only the hangar brings in, the hangar's buttons, boxes and animations.

-- A few mechs of their own beside the three first ones; the other squads reuse them.
ShoveMech = UnitType:new{
	Name = "Unit_ShoveMech",
	Class = "Brute",
	Health = 3,
	MoveSpeed = 3,
	Image = "MechRailbolt",
	ImageOffset = 2,
	SoundLocation = "/mech/prime/ramfist",
	DefaultTeam = 1,
	ImpactMaterial = 1,
	Massive = true,
	Corpse = true,
	SkillList = { "Prime_Ramfist" },
}

HookMech = UnitType:new{
	Name = "Unit_HookMech",
	Class = "Prime",
	Health = 4,
	MoveSpeed = 2,
	Image = "MechRamfist",
	ImageOffset = 1,
	SoundLocation = "/mech/prime/ramfist",
	DefaultTeam = 1,
	ImpactMaterial = 1,
	Massive = true,
	Armor = true,
	Corpse = true,
	SkillList = { "Prime_Ramfist" },
}

LanceMech = UnitType:new{
	Name = "Unit_LanceMech",
	Class = "Ranged",
	Health = 2,
	MoveSpeed = 4,
	Image = "MechLobber",
	ImageOffset = 1,
	SoundLocation = "/mech/ranged/railbolt/",
	DefaultTeam = 1,
	ImpactMaterial = 1,
	Massive = true,
	Corpse = true,
	SkillList = { "Ranged_Railbolt" },
}

local STARTING_SQUADS = {
	[0] = { "Squad_Breakers", "PunchMech", "BoltMech", "MortarMech" },
	[1] = { "Squad_Anvils", "ShoveMech", "BoltMech", "MortarMech" },
	[2] = { "Squad_Lancers", "HookMech", "LanceMech", "MortarMech" },
	[3] = { "Squad_Wardens", "PunchMech", "ShoveMech", "LanceMech" },
	[4] = { "Squad_Tidewatch", "HookMech", "ShoveMech", "MortarMech" },
	[5] = { "Squad_Emberline", "PunchMech", "LanceMech", "MortarMech" },
	[6] = { "Squad_Saltrunners", "HookMech", "BoltMech", "MortarMech" },
	[7] = { "Squad_Ironvale", "PunchMech", "ShoveMech", "BoltMech" },
	[8] = { "Hangar_Randomized", "PunchMech", "BoltMech", "MortarMech" },
	[9] = { "Hangar_Custom", "PunchMech", "BoltMech", "MortarMech" },
	[10] = { "Squad_Hollow", "ShoveMech", "LanceMech", "MortarMech" },
	[11] = { "Squad_Gullwing", "HookMech", "LanceMech", "BoltMech" },
	[12] = { "Squad_Quarry", "ShoveMech", "BoltMech", "LanceMech" },
	[13] = { "Squad_Lanterns", "PunchMech", "BoltMech", "LanceMech" },
	[14] = { "Squad_Stormcut", "HookMech", "ShoveMech", "LanceMech" },
	[15] = { "Squad_Lastlight", "PunchMech", "HookMech", "MortarMech" },
}

-- The squad of an index: its name text, then its three mechs (an empty list out of range).
function getStartingSquad(index)
	local squad = STARTING_SQUADS[index]
	if squad == nil then
		return {}
	end
	local copy = {}
	for i, v in ipairs(squad) do
		copy[i] = v
	end
	return copy
end

-- The pilots a new run draws its two recruits from.
Pilot_Recruits = { "Pilot_Soldier", "Pilot_Welder", "Pilot_Courier", "Pilot_Veteran", "Pilot_Drone" }

-- The pilot every profile has, the voice of the opening (with the artificial pilot of pilots.lua),
-- and three guest pilots.
Pilot_Original = PilotType:new{
	Name = "Pilot_Original_Name",
	Sex = 1,
	Portrait = "pilots/Pilot_Original",
	Personality = "Personality_Veteran",
	Skill = "Survive_Death",
	Voice = "/voice/veteran",
}

Pilot_Quillan = PilotType:new{
	Name = "Pilot_Quillan_Name",
	Sex = 0,
	Portrait = "pilots/Pilot_Quillan",
	Skill = "Flying",
	Cost = 2,
	Voice = "/voice/courier",
}

Pilot_Tarrow = PilotType:new{
	Name = "Pilot_Tarrow_Name",
	Sex = 1,
	Portrait = "pilots/Pilot_Tarrow",
	Skill = "Self_Shield",
	Cost = 2,
	Voice = "/voice/welder",
}

Pilot_Ismer = PilotType:new{
	Name = "Pilot_Ismer_Name",
	Sex = 0,
	Portrait = "pilots/Pilot_Ismer",
	Skill = "Double_Shot",
	Cost = 2,
	Voice = "/voice/soldier",
}

-- The pilot screen lists the profile's own pilot first.
table.insert(PilotList, 1, "Pilot_Original")

-- Buttons and boxes of the hangar and its windows.
local HANGAR_BUTTONS = {
	hangar_start = function() return Button(Rect2D(-1, -1, 210, 77), "Button_Hangar_Start", 20) end,
	hangar_back = function() return Button(Rect2D(-1, -1, 210, 77), "Button_Hangar_Back", 20) end,
	hangar_squad = function() return Button(Rect2D(-1, -1, 412, 40), "Button_Hangar_Squad", 12) end,
	hangar_pilots = function() return Button(Rect2D(-1, -1, 412, 40), "Button_Hangar_Pilot", 12) end,
	hangar_random_pilot = function() return Button(Rect2D(-1, -1, 412, 40), "Button_Hangar_RandomPilot", 12) end,
	hangar_mech = function() return Button(Rect2D(-1, -1, 400, 95), "", 9) end,
	hangar_color = function() return Button(Rect2D(-1, -1, 45, 45), "", 9) end,
	hangar_info = function() return Button(Rect2D(-1, -1, 25, 20), "", 9) end,
	hangar_travelmech = function() return Button(Rect2D(-1, -1, 70, 60), "", 9) end,
	hangar_reroll_small = function() return Button(Rect2D(-1, -1, 205, 40), "Button_Hangar_Balanced", 12) end,
	hangar_reroll_chaos = function() return Button(Rect2D(-1, -1, 205, 40), "Button_Hangar_Chaos", 12) end,
	hangar_recustom = function() return Button(Rect2D(-1, -1, 200, 75), "Button_Hangar_Customize", 15) end,
	hangar_custommech = function() return Button(Rect2D(-1, -1, 110, 90), "", 9) end,
	hangar_select = function() return Button(Rect2D(-1, -1, 450, 90), "", 9) end,
	hangar_ach = function() return Button(Rect2D(-1, -1, 300, 80), "Button_Hangar_Achievements", 15) end,
	hangar_cancel = function() return Button(Rect2D(-1, -1, 200, 79), "Button_Hangar_Cancel", 18) end,
	hangar_timetravel = function() return Button(Rect2D(-1, -1, 300, 140), "", 9) end,
	hangar_pilot = function() return Button(Rect2D(-1, -1, 140, 140), "", 9) end,
	pilot_select = function() return Button(Rect2D(-1, -1, 140, 50), "Button_Hangar_SelectPilot", 15) end,
	pilot_news_done = function() return Button(Rect2D(-1, -1, 125, 60), "Button_Continue", 18) end,
	upgrade_armory_left_big = function() return Button(Rect2D(-1, -1, 60, 50), "Hangar_PageLeft", 18) end,
	upgrade_armory_right_big = function() return Button(Rect2D(-1, -1, 60, 50), "Hangar_PageRight", 18) end,
}
local hangarGetButton = GetButton
function GetButton(id)
	local button = HANGAR_BUTTONS[id]
	if button ~= nil then
		return button()
	end
	return hangarGetButton(id)
end

local HANGAR_BOXES = {
	hangar_select = function() return Rect2D(ScreenSizeX() / 2 - 510, ScreenSizeY() / 2 - 250, 1020, 560) end,
	hangar_select_big = function() return Rect2D(ScreenSizeX() / 2 - 510, ScreenSizeY() / 2 - 300, 1020, 620) end,
	hangar_select_button_box = function() return Rect2D(0, 0, 450, 40) end,
	pilot_news = function() return Rect2D(ScreenSizeX() / 2 - 250, ScreenSizeY() / 2 - 150, 500, 260) end,
}
AddLayout("GetBox", HANGAR_BOXES)

AddLayout("GetImageLoc", {
	pilot_news_port = function() return Point(ScreenSizeX() / 2 - 230, ScreenSizeY() / 2 - 100) end,
})

-- The hangar's sheets: the drop counter, the bay shadows, the colour patches and the marks of the
-- random and custom squads; the mechs' bay sprites ("_ns") and their lit pictures ("_h").
local MECH_SHEET_ROWS = GetColorCount() * (GetColorModeCount() + 1)
ANIMS.hangar_drop = { Image = "strategy/hangar_drop.png", NumFrames = 16, Time = 0.06 }
ANIMS.hangar_shadow = { Image = "strategy/hangar_shadow.png", NumFrames = 16, Time = 0.06 }
ANIMS.ColorPatch = { Image = "ui/hangar/color_patch.png", NumFrames = GetColorCount(), Time = 1 }
for n = 1, 3 do
	ANIMS["MechRandom"..n] = { Image = "units/player/mech_random"..n..".png", NumFrames = 1, Height = MECH_SHEET_ROWS,
		PosX = -24, PosY = -24 }
	ANIMS["MechCustom"..n] = { Image = "units/player/mech_custom"..n..".png", NumFrames = 1, Height = MECH_SHEET_ROWS,
		PosX = -24, PosY = -24 }
end
ANIMS.MechRamfist_ns = { Image = "units/player/mech_punch_ns.png", NumFrames = 1, Height = MECH_SHEET_ROWS, PosX = -24, PosY = -24 }
ANIMS.MechRailbolt_ns = { Image = "units/player/mech_tank_ns.png", NumFrames = 1, Height = MECH_SHEET_ROWS, PosX = -24, PosY = -24 }
ANIMS.MechLobber_ns = { Image = "units/player/mech_artillery_ns.png", NumFrames = 1, Height = MECH_SHEET_ROWS, PosX = -24, PosY = -24 }
