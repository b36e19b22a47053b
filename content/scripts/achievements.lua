-- Achievements: the general achievements shown on the achievement screen, five per category
-- (victories, career, pilots, islands, challenges). Their titles and texts are the text ids
-- "Ach_" .. name .. "_Title" and "_Text"; the rules that unlock them belong to the engine.

Achievement_Generals = {
	"Global_Victory_Any", "Global_Victory_Hard", "Global_Victory_Four", "Global_Victory_Islands", "Global_Victory_Complete",
	"Global_Meta_Reputation", "Global_Meta_Block", "Global_Meta_Rescue", "Global_Meta_Perfect", "Global_Meta_Unlock",
	"Global_Pilot_Three", "Global_Pilot_Unlocked", "Global_Pilot_Final", "Global_Pilot_Face", "Global_Pilot_Max",
	"Global_Island_Building", "Global_Island_Mechs", "Global_Island_Power", "Global_Island_Rep", "Global_Island_Perfect",
	"Global_Challenge_Power", "Global_Challenge_Mods", "Global_Challenge_Pods", "Global_Challenge_Perfect", "Global_Challenge_New",
}

-- Pilots from other times that a pod or a mission can bring.
local crossoverPilots = { "Pilot_Quillan", "Pilot_Ismer", "Pilot_Tarrow" }

function GetWYRPilots()
	return crossoverPilots
end

-- Pilots met in the current run (none are tracked by the sample content yet).
function isPilotSeen(id)
	return false
end
