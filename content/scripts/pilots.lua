-- Pilots. The engine reads a pilot's identity from the table named by its id, one method per
-- field; PilotType answers them from the table's own fields. A portrait path P shows the image
-- "portraits/" .. P .. ".png" with its "_2" (damaged), "_blink" and "_glare" sheets; the sample
-- faces are named after the pilot ids, as the pilot announcements expect.

PilotType = {
	Portrait = "",
	Cost = 1,
	Skill = "",
	Personality = "",
	Language = "English",
	Sex = 2,	-- SEX_NEUTRAL
	Name = "",
	Voice = "",
	PowerCost = 0,
	Blacklist = {},
}
PilotType.__index = PilotType

function PilotType:new(fields)
	return setmetatable(fields, self)
end

function PilotType:GetPortrait() return self.Portrait end
function PilotType:GetCost() return self.Cost end
function PilotType:GetSkill() return self.Skill end
function PilotType:GetPersonality() return self.Personality end
function PilotType:GetLanguage() return self.Language end
function PilotType:GetSex() return self.Sex end
function PilotType:GetName() return self.Name end
function PilotType:GetVoice() return self.Voice end
function PilotType:GetPowerCost() return self.PowerCost end
function PilotType:GetBlacklist() return self.Blacklist end

-- A plain soldier: a random name and no ability of their own.
Pilot_Soldier = PilotType:new{
	Portrait = "pilots/Pilot_Soldier",
	Voice = "/voice/soldier",
}

-- The unnamed pilot of a "Soldier" id (an empty pilot id reads as this one).
Soldier = Pilot_Soldier

Pilot_Welder = PilotType:new{
	Name = "Pilot_Welder_Name",
	Sex = 1,	-- SEX_FEMALE
	Portrait = "pilots/Pilot_Welder",
	Personality = "Personality_Welder",
	Skill = "Self_Shield",
	Cost = 2,
	Voice = "/voice/welder",
	Blacklist = { "Health" },
}

Pilot_Courier = PilotType:new{
	Name = "Pilot_Courier_Name",
	Sex = 0,	-- SEX_MALE
	Portrait = "pilots/Pilot_Courier",
	Personality = "Personality_Courier",
	Skill = "Flying",
	PowerCost = 1,
	Cost = 2,
	Voice = "/voice/courier",
}

Pilot_Veteran = PilotType:new{
	Name = "Pilot_Veteran_Name",
	Sex = 1,	-- SEX_FEMALE
	Portrait = "pilots/Pilot_Veteran",
	Personality = "Personality_Veteran",
	Skill = "Survive_Death",
	Cost = 3,
	Voice = "/voice/veteran",
}

Pilot_Drone = PilotType:new{
	Sex = 4,	-- SEX_AI
	Portrait = "pilots/Pilot_Drone",
	Personality = "Personality_Drone",
	Skill = "Double_Shot",
	Cost = 2,
	Language = "",
	Voice = "/voice/drone",
}

-- The artificial pilot: the stand-in of every unit without a pilot of its own (a mech whose
-- pilot was traded in flies with it) and a speaker of the opening.
Pilot_Artificial = PilotType:new{
	Name = "Pilot_Artificial_Name",
	Sex = 4,	-- SEX_AI
	Portrait = "pilots/Pilot_Artificial",
	Personality = "Personality_Drone",
	Language = "",
	Voice = "/voice/drone",
}

-- The pilot that the developer console's "pod" word packs into a time pod (with a reactor core);
-- never offered otherwise.
Pilot_Arrogant = PilotType:new{
	Name = "Pilot_Arrogant_Name",
	Sex = 0,	-- SEX_MALE
	Portrait = "pilots/Pilot_Arrogant",
	Skill = "Flying",
	Cost = 2,
	Voice = "/voice/courier",
}

-- The pilots a run can recruit.
PilotList = { "Pilot_Soldier", "Pilot_Welder", "Pilot_Courier", "Pilot_Veteran", "Pilot_Drone" }

-- The description of a pilot's own ability.
function GetSkillInfo(skill)
	if skill == nil or skill == "" then
		return PilotSkill()
	end
	return PilotSkill("Ability_" .. skill .. "_Name", "Ability_" .. skill .. "_Desc")
end

-- The characters that separate names in the name lists of the text tables.
function GetRegionNamesSeparators()
	return ",、，"
end

-- In Japanese, given and family names are joined by this character instead of a blank.
function GetPilotNamesSeparatorsJP()
	return "・"
end
