-- Missions. The engine knows a mission by the name of its table and calls its hooks through
-- CallMethod: BaseStart when the board is ready, BaseDeployment, BaseNextTurn twice a turn,
-- BaseUpdate every frame, BaseObjectives when the objective box is rebuilt, the environment hooks
-- at the end of the player's turn, UpdateSpawning after the enemies have acted, MissionEnd when the
-- result is decided. The board is the script global Board (SetBoard).

Mission = {
	Name = "",
	MapTag = "",
	MapList = {},
	TurnLimit = -1,
	Environment = "",
	Spawns = {},
	Reinforcements = {},
	Objective = "",
	ObjectiveRep = 1,
}
Mission.__index = Mission

function Mission:new(fields)
	fields = fields or {}
	setmetatable(fields, self)
	self.__index = self
	return fields
end

function Mission:GetID() return self.Name end
function Mission:GetMapTag() return self.MapTag end
function Mission:GetMapVetoes() return {} end
function Mission:GetMap()
	if #self.MapList == 0 then return "" end
	return self.MapList[math.random(#self.MapList)]
end
function Mission:GetTurnLimit() return self.TurnLimit end
function Mission:GetEnvironment() return self.Environment end
function Mission:IsCracksAllowed() return false end
function Mission:IsEndBlocked() return false end
function Mission:IsNextPhase() return false end
function Mission:CreateNextPhase(caller) end
function Mission:IsEnvironmentEffect() return false end
function Mission:ApplyEnvironmentEffect() return false end
function Mission:PlanEnvironment() return false end
function Mission:GetCeoBriefing(personality) return "Mission_Briefing_" .. self.Name end
-- The mission's own words of thanks only when every objective was met; a region that held with an
-- objective failed hears that the job was not done.
function Mission:GetCeoClosing(personality)
	if self:MissedAnObjective() then return "Mission_Closing_Partial" end
	return self:GetOwnClosing()
end
function Mission:GetOwnClosing() return "Mission_Closing_" .. self.Name end
function Mission:MissedAnObjective()
	for _, objective in ipairs(self:BaseCompletedObjectives()) do
		if objective.rep < objective.potential then return true end
	end
	return false
end
function Mission:GetDiffMod() return 0 end
function Mission:GetBlockSecret() return false end
function Mission:GetCustomTile() return "" end
function Mission:GetAmbience() return "" end

-- The mission's enemies wait in the spawn queue until the battle begins.
function Mission:BaseStart()
	for _, spawn in ipairs(self.Spawns) do
		Board:SpawnPawn(spawn[1], spawn[2])
	end
	self:StartMission()
end
function Mission:StartMission() end
function Mission:BaseDeployment() end
function Mission:BaseNextTurn() end
function Mission:BaseUpdate() end
function Mission:MissionEnd() end

-- Reinforcements: on the turn given, a unit queued on a space of the enemy zone.
function Mission:UpdateSpawning()
	local turn = Board:GetTurn()
	for _, r in ipairs(self.Reinforcements) do
		if r[1] == turn then
			Board:SpawnPawn(r[2], r[3])
		end
	end
end

-- Every mission pays for its one objective and for the buildings still standing. The battle's
-- objective box lists the objective the briefing named, marked done once it is met.
function Mission:BaseObjectives()
	if Game == nil or self.Objective == nil or self.Objective == "" then return end
	local state = self:IsObjectiveDone() and OBJ_COMPLETE or OBJ_STANDARD
	Game:AddObjective(self.Objective, state, REWARD_REP, self.ObjectiveRep or 1)
end
function Mission:BaseCompletedObjectives()
	local list = {}
	local objective = Objective(self.Objective, self.ObjectiveRep)
	if self:IsObjectiveDone() then
		list[#list + 1] = objective
	else
		list[#list + 1] = objective:Failed()
	end
	return list
end
function Mission:IsObjectiveDone() return Board ~= nil and Board:GetEnemyCount() == 0 end
-- What the island map shows of a mission before it is played: its objective and what it pays.
function Mission:GetObjectiveList()
	if self.Objective == nil or self.Objective == "" then
		return {}
	end
	return { Objective(self.Objective, self.ObjectiveRep or 1) }
end

-- ------------------------------------------------------------------ the sample missions

-- The map editor's test battle (on the edited map) and the upgrade screen's mech test (on the
-- orchard): no objective, no turn limit. The mech test's board gets a target dummy to hit (the
-- editor's test battle runs on the edited board as it stands and starts no mission).
Mission_Test = Mission:new{
	Name = "Mission_Test",
	MapList = { "orchard_1" },
	Spawns = {
		{ "TargetDummy", Point(5, 3) },
	},
}

-- Clear the orchard: every enemy must fall; no turn limit.
Mission_Purge = Mission:new{
	Name = "Mission_Purge",
	MapList = { "orchard_1" },
	Objective = "Mission_Purge_Obj",
	Spawns = {
		{ "Scuttler", Point(5, 3) },
		{ "Scuttler", Point(6, 4) },
	},
}

-- The ambush: the enemy burrows up right at the landing zone's edge; every enemy must fall.
Mission_Ambush = Mission:new{
	Name = "Mission_Ambush",
	MapList = { "orchard_1" },
	Objective = "Mission_Ambush_Obj",
	Spawns = {
		{ "Scuttler", Point(4, 2) },
		{ "Scuttler", Point(4, 3) },
		{ "Scuttler", Point(4, 5) },
	},
}

-- Hold the quarry for three turns while the cliffs shed rocks on the ground below.
Mission_Hold = Mission:new{
	Name = "Mission_Hold",
	MapList = { "quarry_2" },
	TurnLimit = 3,
	Environment = "Env_Rockfall",
	Objective = "Mission_Hold_Obj",
	Spawns = {
		{ "Scuttler", Point(4, 3) },
		{ "Spitter", Point(6, 5) },
	},
	Reinforcements = {
		{ 1, "Scuttler", Point(6, 2) },
	},
	-- Where the rocks fall, turn by turn (a space a turn).
	Rockfall = { Point(4, 4), Point(3, 5), Point(6, 6), Point(5, 7) },
}

function Mission_Hold:IsEnvironmentEffect() return true end

-- The space the rock falls on at the end of the current turn.
function Mission_Hold:NextRockfall()
	return self.Rockfall[(Board:GetTurn() % #self.Rockfall) + 1]
end

-- The coming rock's space is marked dangerous from the start, before the time pod's space is
-- chosen: the pod never lands where the first rock would smash it before the squad can reach it,
-- and no enemy waits under a rock. The marks go at each player turn's start; the next is set then.
function Mission_Hold:StartMission() Board:SetDangerous(self:NextRockfall()) end
function Mission_Hold:BaseNextTurn() Board:SetDangerous(self:NextRockfall()) end

function Mission_Hold:ApplyEnvironmentEffect()
	Board:DamageSpace(SpaceDamage(self:NextRockfall(), 1))
	return false
end

function Mission_Hold:IsObjectiveDone()
	return Board ~= nil and Board:GetTurn() >= self.TurnLimit
end

-- The crossing: clear the quarry's ridge, then fight on across the ice floes.
Mission_Crossing = Mission:new{
	Name = "Mission_Crossing",
	Objective = "Mission_Crossing_Obj",
	TurnLimit = 2,
	Spawns = {
		{ "Scuttler", Point(5, 2) },
	},
}

-- Which board the mission is on: CreateNextPhase announces the second board, whose map is then
-- chosen and whose start makes it the current one; any other start is a first board. The second
-- board is the last.
function Mission_Crossing:GetMap()
	if self.enteringNextPart then return "floes_3" end
	return "quarry_2"
end
function Mission_Crossing:IsNextPhase() return not self.nextPart end
function Mission_Crossing:CreateNextPhase(caller) self.enteringNextPart = true end
function Mission_Crossing:StartMission()
	self.nextPart = self.enteringNextPart == true
	self.enteringNextPart = false
end
-- The river runs across the second board, the floes: the crossing is made once the squad has
-- fought that board through to its last turn, and the objective box shows it open until then. The
-- mission notes its board when the board starts; a battle continued from a save starts no board,
-- so there the river's water (or its ice) tells the floes from the quarry.
local function IsRiverBoard()
	local size = Board:GetSize()
	for x = 0, size.x - 1 do
		for y = 0, size.y - 1 do
			local p = Point(x, y)
			if Board:IsTerrain(p, TERRAIN_WATER) or Board:IsTerrain(p, TERRAIN_ICE) then
				return true
			end
		end
	end
	return false
end
function Mission_Crossing:IsObjectiveDone()
	if Board == nil or Board:GetTurn() < self.TurnLimit then return false end
	if self.nextPart ~= nil then return self.nextPart end
	return IsRiverBoard()
end

-- Over the ridge: two crawlers came down on the town behind the mountains.
Mission_Ridge = Mission_Purge:new{
	Name = "Mission_Ridge",
	MapList = { "ridge_4" },
	Spawns = {
		{ "Scuttler", Point(5, 3) },
		{ "Scuttler", Point(6, 2) },
	},
}

-- The harbour: a crawler and a spitter on the docks.
Mission_Harbor = Mission_Purge:new{
	Name = "Mission_Harbor",
	MapList = { "harbor_5" },
	Spawns = {
		{ "Scuttler", Point(5, 3) },
		{ "Spitter", Point(6, 4) },
	},
}

-- The final assault: the hive's rim of cinder cones, then on across the floes.
Mission_Final = Mission_Crossing:new{
	Name = "Mission_Final",
	TurnLimit = 2,
}

function Mission_Final:GetMap()
	if self.enteringNextPart then return "floes_3" end
	return "caldera_6"
end

-- The training battle ("Mission_ActiveTutorial", made afresh by CreateTutorial for each one): the
-- squad's own mechs on the orchard against a few crawlers for four turns. The battle skips the
-- deployment, so the mission stands the mechs on the field itself. It pays nothing: its one
-- objective is worth no reputation. Its tips show, once per profile, how a mech moves and fights
-- and where the turn ends; the engine's own tips explain the rest (the grid, blocked pushes).
Mission_Training = Mission:new{
	Name = "Mission_ActiveTutorial",
	MapList = { "orchard_1" },
	TurnLimit = 4,
	Objective = "Mission_Training_Obj",
	ObjectiveRep = 0,
	Spawns = {
		{ "Scuttler", Point(5, 3) },
		{ "Scuttler", Point(6, 4) },
	},
	Reinforcements = {
		{ 2, "Scuttler", Point(6, 2) },
	},
	-- Where the squad's mechs stand, in the squad's order (its mechs have the ids 0, 1 and 2).
	MechSpaces = { Point(3, 3), Point(3, 5), Point(2, 3) },
}

-- Playing it through is the whole objective: it is met once the last turn is reached, and the
-- objective box shows it open until then.
function Mission_Training:IsObjectiveDone()
	return Board ~= nil and Board:GetTurn() >= self.TurnLimit
end

function Mission_Training:StartMission()
	self.TipStep = 0
	if Game == nil then return end
	for i, p in ipairs(self.MechSpaces) do
		local mech = Game:GetPawn(i - 1)
		if mech ~= nil then
			Board:AddPawn(mech, p)
		end
	end
end

-- The first living unit of a team, scanning the board column by column.
local function FirstOfTeam(team)
	local size = Board:GetSize()
	for x = 0, size.x - 1 do
		for y = 0, size.y - 1 do
			local unit = Board:GetPawn(Point(x, y))
			if unit ~= nil and not unit:IsDead() and unit:GetTeam() == team then
				return unit
			end
		end
	end
	return nil
end

local function AnyMechReady()
	local size = Board:GetSize()
	for x = 0, size.x - 1 do
		for y = 0, size.y - 1 do
			local unit = Board:GetPawn(Point(x, y))
			if unit ~= nil and not unit:IsDead() and unit:GetTeam() == TEAM_PLAYER and unit:IsActive() then
				return true
			end
		end
	end
	return false
end

-- One tip at a time, in the player's turn, while the board is at rest: the move first, then the
-- push at an enemy, then End Turn once no mech can act any more.
function Mission_Training:BaseUpdate()
	if Game == nil or Board == nil or Board:IsBusy() or Game:IsTip() then return end
	if Game:GetTeamTurn() ~= TEAM_PLAYER then return end
	local step = self.TipStep or 0
	if step == 0 then
		local mech = FirstOfTeam(TEAM_PLAYER)
		if mech ~= nil then Game:AddTutorial("Tutorial_CombatMove", mech:GetSpace()) end
		self.TipStep = 1
	elseif step == 1 then
		local enemy = FirstOfTeam(TEAM_ENEMY)
		if enemy ~= nil then Game:AddTutorial("Tutorial_CombatPush", enemy:GetSpace()) end
		self.TipStep = 2
	-- The turn's side stays the player's after End Turn, with every mech spent: only the player's own
	-- phase (its banner over, End Turn not yet pressed) means the mechs were used and the turn may end.
	elseif step == 2 and Game:IsPlayerPhase() and not AnyMechReady() then
		Game:AddTutorial("Tutorial_CombatEnd", Point(-1, -1))
		self.TipStep = 3
	end
end

-- ------------------------------------------------------------------ what the battle asks of the scripts

-- The share of the buildings at health 1, 2, 3 and 4 (percent) by the region's building level.
function getBuildingHealth(level)
	if level == 2 then return { 0, 50, 50, 0 } end
	if level == 1 then return { 0, 100, 0, 0 } end
	return { 25, 75, 0, 0 }
end

-- A map with the tag, from the maps the map environment announced.
MapTags = {
	generic = { "orchard_1", "quarry_2", "floes_3", "ridge_4", "harbor_5" },
	final = { "caldera_6" },
}
function RandomMap(tag, tileset)
	local list = MapTags[tag] or MapTags.generic
	return list[math.random(#list)]
end

-- Terrain variety per island: the chance (percent) that a plain space turns into the terrain.
function getEnvironmentChance(tileset, terrain)
	if tileset == "grass" and terrain == TERRAIN_FOREST then return 5 end
	if tileset == "sand" and terrain == TERRAIN_SAND then return 10 end
	return 0
end
function getCrackChance(tileset) return 0 end
function getRainChance(tileset) return 0 end

