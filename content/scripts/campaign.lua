-- The campaign: the four corporations and their islands, the regions of each island with their
-- neighbours, the missions an island offers, the pods, the quests and the run's own save table.

-- ------------------------------------------------------------------ corporations

Corp_Grass = {
	Name = "Tillwright Cooperative",
	Bark_Name = "Tillwright",
	CEO_Name = "Ansel Brook",
	CEO_Image = "ceo_grass",
	CEO_Personality = "CEO_Grass",
	Office = "office_grass",
	Pilot = "npcs/grass1.png",
	Tileset = "grass",
	Music = { "/music/grass/combat_delta", "/music/grass/combat_holm", "/music/grass/combat_tarn" },
	Map = { "/music/grass/map" },
	Color = GL_Color(90, 200, 80),
	Environment = "Fields and orchards",
}

Corp_Desert = {
	Name = "Saltmere Extraction",
	Bark_Name = "Saltmere",
	CEO_Name = "Odile Varga",
	CEO_Image = "ceo_desert",
	CEO_Personality = "CEO_Desert",
	Office = "office_desert",
	Pilot = "npcs/grass1.png",
	Tileset = "sand",
	Music = { "/music/dust/combat_ridge" },
	Map = { "/music/dust/map" },
	Color = GL_Color(230, 170, 70),
	Environment = "Dunes and quarries",
}

-- The two northern corporations have no islands of their own in the sample game yet: they reuse
-- the first islands' regions.
Corp_Snow = {
	Name = "Hoarfrost Works",
	Bark_Name = "Hoarfrost",
	CEO_Name = "Runa Kessel",
	CEO_Image = "ceo_snow",
	Environment = "Ice shelves and mine heads",
	CEO_Personality = "CEO_Grass",
	Office = "office_snow",
	Tileset = "grass",
	Music = { "/music/grass/combat_tarn" },
	Map = { "/music/grass/map" },
}

Corp_Factory = {
	Name = "Gearhollow Foundry",
	Bark_Name = "Gearhollow",
	CEO_Name = "Tobin Ashcroft",
	CEO_Image = "ceo_factory",
	Environment = "Slag fields and pylons",
	CEO_Personality = "CEO_Desert",
	Office = "office_factory",
	Tileset = "sand",
	Music = { "/music/dust/combat_ridge" },
	Map = { "/music/dust/map" },
}

-- ------------------------------------------------------------------ islands and regions

-- Where each island's picture sits on the world map (the map's own units; its centre is 255, 146).
Island_Locations = { Point(20, 10), Point(290, 0), Point(10, 170), Point(300, 165) }

-- Each region: its position on the island, its name label's offset and the label's width. The
-- region pictures ("islands/island_<island>_<region>.png") tile the island's 150 x 110 picture.
Region_Data = {}
local layout = {
	{ Point(8, 8), Point(0, -14), 140 },
	{ Point(52, 4), Point(0, -14), 140 },
	{ Point(96, 10), Point(0, -14), 140 },
	{ Point(6, 42), Point(0, -14), 140 },
	{ Point(52, 40), Point(0, -14), 140 },
	{ Point(98, 44), Point(0, -14), 140 },
	{ Point(26, 74), Point(0, -14), 140 },
	{ Point(74, 72), Point(0, -14), 140 },
}
for island = 0, 3 do
	for r = 0, 7 do
		local entry = layout[r + 1]
		Region_Data["island_" .. island .. "_" .. r] = RegionInfo(entry[1], entry[2], entry[3])
	end
end

-- Neighbours of each region, keyed by the region index as text.
Network_Island_0 = {
	["0"] = { 1, 3 },
	["1"] = { 0, 2, 4 },
	["2"] = { 1, 5 },
	["3"] = { 0, 4, 6 },
	["4"] = { 1, 3, 5, 7 },
	["5"] = { 2, 4, 7 },
	["6"] = { 3, 7 },
	["7"] = { 4, 5, 6 },
}
Network_Island_1 = {
	["0"] = { 1 },
	["1"] = { 0, 2, 4 },
	["2"] = { 1, 5 },
	["3"] = { 4, 6 },
	["4"] = { 1, 3, 5, 7 },
	["5"] = { 2, 4 },
	["6"] = { 3, 7 },
	["7"] = { 4, 6 },
}
Network_Island_2 = Network_Island_0
Network_Island_3 = Network_Island_1

-- ------------------------------------------------------------------ a new run

function startNewGame()
	CampaignState = { islandsEntered = 0 }
	resetDrops()
end

-- The grid's maximum for the sector.
function getCityPower(sector)
	return 7
end

-- The missions an island offers: seven ordinary ones and the tower mission "Mission8".
local islandMissions = {
	Corp_Grass = { "Mission_Purge", "Mission_Ambush", "Mission_Hold", "Mission_Ridge" },
	Corp_Desert = { "Mission_Hold", "Mission_Harbor", "Mission_Ambush", "Mission_Crossing" },
}

function createIncidents(corporation, islandId)
	local pool = islandMissions[corporation] or islandMissions.Corp_Grass
	local kinds = {}
	for i = 1, 7 do
		kinds[i] = pool[((i - 1) % #pool) + 1]
	end
	kinds[8] = "Mission_Tower"
	MakeIslandMissions(kinds)
	if CampaignState then
		CampaignState.islandsEntered = CampaignState.islandsEntered + 1
		CampaignState.missions = kinds
	end
end

-- The island's missions by slot ("Mission1" .. "Mission8", the names the regions keep in the run
-- save), each a fresh copy of its kind. A loaded run makes them again from the saved kinds.
function MakeIslandMissions(kinds)
	for i, kind in ipairs(kinds) do
		local base = _G[kind]
		if type(base) == "table" then
			if kind == "Mission_Tower" then
				_G["Mission" .. i] = base:new{}
			else
				_G["Mission" .. i] = base:new{ Name = base.Name, TurnLimit = 2 }
			end
		end
	end
end

-- The tower: hold the corporation's tower for two turns.
Mission_Tower = Mission:new{
	Name = "Mission_Tower",
	MapList = { "quarry_2" },
	TurnLimit = 2,
	Objective = "Mission_Tower_Obj",
	Spawns = {
		{ "Scuttler", Point(5, 3) },
		{ "Spitter", Point(6, 5) },
	},
}
-- The tower stands on one of the quarry's buildings, chosen when the battle begins; a saved battle
-- keeps it in its map.
function Mission_Tower:StartMission()
	Board:AddUniqueBuilding("str_tower1")
end
-- The tower's space, looked up on the board (a reloaded battle has no script state to remember it).
function Mission_Tower:TowerSpace()
	local size = Board:GetSize()
	for x = 0, size.x - 1 do
		for y = 0, size.y - 1 do
			if Board:IsUniqueBuilding(Point(x, y)) then return Point(x, y) end
		end
	end
	return nil
end
-- Held: the turns have passed and the tower still stands.
function Mission_Tower:IsObjectiveDone()
	if Board == nil or Board:GetTurn() < self.TurnLimit then return false end
	local tower = self:TowerSpace()
	return tower ~= nil and Board:GetHealth(tower) > 0
end

-- The final mission: two parts, the ridge and then the floes, on the volcano's tiles.
function createFinalMission()
	Mission0 = Mission_Final:new{ Name = "Mission_Final", TurnLimit = 2 }
	if CampaignState then
		CampaignState.final = true
	end
end

-- The pods an island places into its battles.
function getPodList(sector)
	return { CreateEffect({ money = 1 }), CreateEffect({ cores = 1 }), CreateEffect({ weapon = "random" }) }
end

function getWeaponList()
	local list = {}
	for _, id in ipairs(WeaponDrops) do list[#list + 1] = id end
	for _, id in ipairs(StoreOnlyWeapons) do list[#list + 1] = id end
	return list
end

-- The squad's starting weapons and pilots drop out of the reward pools for this run.
function removeWeapon(id)
	for i = #WeaponDrops, 1, -1 do
		if WeaponDrops[i] == id then table.remove(WeaponDrops, i) end
	end
end

function removePilot(id)
	for i = #PilotDrops, 1, -1 do
		if PilotDrops[i] == id then table.remove(PilotDrops, i) end
	end
end

-- ------------------------------------------------------------------ quests

-- The island quest (0): finish every mission of the island with full rewards. The program marks
-- the quest's count when a mission ends with an objective short of its best, so the count must
-- stay at 0 until the island's end; the corporation then offers its reward.
-- Quest 2 counts grid power lost (at most 3 on the island); 3 and 4 count reputation and rewards.
function getQuestType(id)
	if id == 0 or id == 2 then return "less" end
	return "reach"
end

function getQuestGoal(id)
	if id == 0 then return 0 end
	if id == 2 then return 3 end
	return 1
end

-- ------------------------------------------------------------------ the run's own save table

-- The text "SaveGame" returns goes into the run save; it must assign only ScriptSaveData.
-- It keeps the count of islands entered and the kinds of the island's missions (only known
-- mission names are written or read back).
function SaveGame()
	local n = CampaignState and CampaignState.islandsEntered or 0
	local kinds = {}
	for _, kind in ipairs(CampaignState and CampaignState.missions or {}) do
		if type(_G[kind]) == "table" and string.match(kind, "^Mission_[%w_]+$") then
			kinds[#kinds + 1] = string.format("%q", kind)
		end
	end
	local final = CampaignState and CampaignState.final and "true" or "false"
	local custom = CampaignState and CampaignState.custom
	local customText = ""
	if type(custom) == "string" and type(_G[custom]) == "table" and string.match(custom, "^Mission_[%w_]+$") then
		customText = ", custom = " .. string.format("%q", custom)
	end
	-- The drop pools as the run has trimmed them: a run continued in a new start of the program
	-- must not offer the squad its own starting pilots and weapons again.
	local function quoted(list)
		local out = {}
		for _, id in ipairs(list or {}) do out[#out + 1] = string.format("%q", id) end
		return "{ " .. table.concat(out, ", ") .. " }"
	end
	return "ScriptSaveData = { islandsEntered = " .. string.format("%d", n) .. ", missions = { " ..
		table.concat(kinds, ", ") .. " }, final = " .. final .. customText ..
		", weaponDrops = " .. quoted(WeaponDrops) .. ", pilotDrops = " .. quoted(PilotDrops) .. " }\n"
end

function LoadGame()
	CampaignState = { islandsEntered = 0, missions = {}, final = false }
	if type(ScriptSaveData) ~= "table" then
		return
	end
	if type(ScriptSaveData.islandsEntered) == "number" then
		CampaignState.islandsEntered = ScriptSaveData.islandsEntered
	end
	if type(ScriptSaveData.missions) == "table" then
		for _, kind in ipairs(ScriptSaveData.missions) do
			if type(kind) == "string" and type(_G[kind]) == "table" then
				CampaignState.missions[#CampaignState.missions + 1] = kind
			end
		end
		MakeIslandMissions(CampaignState.missions)
	end
	if type(ScriptSaveData.custom) == "string" then
		addCustomMission(ScriptSaveData.custom)
	end
	if ScriptSaveData.final == true then
		createFinalMission()
	end
	-- A save written before the pools were kept leaves them as they are.
	local function knownIds(list)
		local ids = {}
		for _, id in ipairs(list) do
			if type(id) == "string" and type(_G[id]) == "table" then ids[#ids + 1] = id end
		end
		return ids
	end
	if type(ScriptSaveData.weaponDrops) == "table" then
		WeaponDrops = knownIds(ScriptSaveData.weaponDrops)
	end
	if type(ScriptSaveData.pilotDrops) == "table" then
		PilotDrops = knownIds(ScriptSaveData.pilotDrops)
	end
end

-- The developer console's "mission <kind>": the island's region 0 offers a fresh copy of that
-- mission kind as "Mission0". The kind is kept in the run's own save table, so a run continued in
-- the middle of that battle still knows its mission.
function addCustomMission(kind)
	local base = _G[kind]
	if type(base) ~= "table" or not string.match(kind, "^Mission_[%w_]+$") then
		return
	end
	Mission0 = base:new{ Name = base.Name }
	if CampaignState then
		CampaignState.custom = kind
	end
end

-- ------------------------------------------------------------------ the tutorial battle

function CreateTutorial()
	Mission_ActiveTutorial = Mission_Training:new{}
end

-- ------------------------------------------------------------------ dialogue

local dialog = {
	CEO_Grass = {
		Region_Names = "Region_Names_Grass",
		Welcome_Message = "Dialog_CEO_Grass_Welcome",
		Island_Perfect = "Dialog_CEO_Grass_Island_Perfect",
	},
	CEO_Desert = {
		Region_Names = "Region_Names_Desert",
		Welcome_Message = "Dialog_CEO_Desert_Welcome",
		Island_Perfect = "Dialog_CEO_Desert_Island_Perfect",
	},
}

function GetPilotDialog(personality, event)
	local lines = dialog[personality]
	if lines and lines[event] then return lines[event] end
	return "Dialog_" .. event
end
