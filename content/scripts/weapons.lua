-- Weapons. The engine knows a weapon only by its id: every property is read through a method named
-- "Get" followed by the property's name, and every behaviour through the hooks GetTargetArea,
-- GetSkillEffect and GetTargetScore, called as methods of the table named by the id. A weapon with
-- upgrades installed answers from the table id .. "_A", "_B" or "_AB".

Skill = {
	Name = "",
	Description = "",
	Class = "",
	Icon = "",
	Passive = "",
	Upgrades = 0,
	UpgradeCost = { 1, 2 },
	PowerCost = 1,
	Limited = 0,
	TwoClick = false,
	TwoClickError = "",
	Explosion = "",
	LaunchSound = "",
	ImpactSound = "",
	-- A skill deals no damage unless it says so: the tooltip shows a damage line only then.
	Damage = 0,
	Range = 8,
}
Skill.__index = Skill

do
	-- Collected first: a table must not gain keys while pairs walks it.
	local keys = {}
	for key, value in pairs(Skill) do
		if key ~= "__index" and type(value) ~= "function" and type(value) ~= "table" then
			keys[#keys + 1] = key
		end
	end
	for _, key in ipairs(keys) do
		Skill["Get" .. key] = function(self) return self[key] end
	end
end

-- A weapon derived from this one: its own fields, everything else inherited.
function Skill:new(fields)
	fields = fields or {}
	setmetatable(fields, self)
	self.__index = self
	return fields
end

function Skill:GetPowerCost() return self.PowerCost end
function Skill:GetUpgradeCost(i) return self.UpgradeCost[i + 1] or 0 end

local DIRS = { Point(0, -1), Point(1, 0), Point(0, 1), Point(-1, 0) }

-- The direction code (DIR_UP .. DIR_LEFT) from one space towards another in line with it.
local function DirectionTo(from, to)
	local dx, dy = to.x - from.x, to.y - from.y
	if dx == 0 and dy == 0 then return DIR_NONE end
	if math.abs(dx) > math.abs(dy) then
		return dx > 0 and DIR_RIGHT or DIR_LEFT
	end
	return dy > 0 and DIR_DOWN or DIR_UP
end

-- The board as far as the weapons need it; without a board a weapon falls back to an open 8 x 8
-- field. The enemy planner scores every target from every space an enemy could reach through
-- these, so they ask the board directly (its methods looked up once, see BoardQueries) and make no
-- garbage of their own: a query through a protected wrapper, or a board size made into a point for
-- each space looked at, cost several script calls more per space than the answer itself.
local B = BoardQueries

local function BoardAsk(method, ...)
	if Board == nil then return nil end
	local ok, result = pcall(Board[method], Board, ...)
	if ok then return result end
	return nil
end

local function BoardSize()
	if Board == nil then return 8, 8 end
	local size = B.GetSize(Board)
	return size.x, size.y
end

local function Inside(p, w, h)
	return p.x >= 0 and p.y >= 0 and p.x < w and p.y < h
end

local function OnBoard(p)
	if Board == nil then return Inside(p, 8, 8) end
	return B.IsValid(Board, p)
end

local function Blocks(p)
	return Board ~= nil and B.IsBlocked(Board, p, PATH_PROJECTILE)
end

local function IsTeamSpace(p, team)
	return Board ~= nil and B.IsPawnTeam(Board, p, team)
end

local function PawnAt(p)
	if Board == nil then return nil end
	return B.GetPawn(Board, p)
end

-- Adds to `area` the spaces on the board in a line from `origin` in each of the four directions in
-- turn, from `first` steps out up to `last` steps (nil: to the board's edge).
local function AddLines(area, origin, first, last)
	local w, h = BoardSize()
	area:AddLines(origin, first, last or (w + h), w, h)
	return area
end

-- The four neighbours of a space that are on the board.
function Skill:GetTargetArea(origin)
	return AddLines(PointList(), origin, 1, 1)
end

function Skill:GetSkillEffect(origin, target)
	return SkillEffect()
end

-- A shot is worth the damage it does to the player's side and its buildings and costs what it does
-- to its own: every entry that does damage counts once, by what stands on its space. A living unit
-- of the player's side is worth Player, one of the scoring side costs Own (both count for a unit
-- that is both), a wreck is worth nothing and an empty building space is worth Building.
ShotScores = {
	Player = 5,
	Own = -3,
	Building = 4,
}

-- The entries are walked by the effect itself (GetDamageScore): the planner scores every target of
-- every space an enemy could reach, and reading each entry, its space and the unit standing there
-- from here made a new script object of each.
function Skill:ScoreEffect(se, team)
	return se:GetDamageScore(Board, team, ShotScores.Player, ShotScores.Own, ShotScores.Building)
end

function Skill:GetTargetScore(origin, target)
	local se = self:GetSkillEffect(origin, target)
	-- Without units to judge by, nearer targets of a stronger weapon rank first.
	local base = self.Damage * 2 - origin:Manhattan(target)
	return base + self:ScoreEffect(se, TEAM_ENEMY)
end

-- The move action and the repair action every unit carries.
Move = Skill:new{
	Name = "Move",
	PowerCost = 0,
	Upgrades = 0,
}

function Move:GetTargetArea(origin)
	local area = BoardAsk("GetReachable", origin, 3, PATH_GROUND)
	if area ~= nil then return area end
	return PointList()
end

function Move:GetSkillEffect(origin, target)
	local se = SkillEffect()
	local path = BoardAsk("GetPath", origin, target, PATH_GROUND)
	if path == nil then
		path = PointList()
		path:push_back(origin)
		path:push_back(target)
	end
	se:AddMove(path, FULL_DELAY)
	return se
end

Skill_Repair = Skill:new{
	Name = "Repair",
	Class = "",
	PowerCost = 0,
	Upgrades = 0,
	Icon = "weapons/repair.png",
}

function Skill_Repair:GetTargetArea(origin)
	local area = PointList()
	area:push_back(origin)
	return area
end

function Skill_Repair:GetSkillEffect(origin, target)
	local se = SkillEffect()
	local heal = SpaceDamage(origin, -1)
	heal.iFire = EFFECT_REMOVE
	heal.iAcid = EFFECT_REMOVE
	heal.sAnimation = "repair_flash"
	se:AddDamage(heal)
	return se
end

-- The repair a pilot's ability swaps in for the plain one; ours mend the same point.
Skill_Repair_Power = Skill_Repair:new{ Name = "Power Repair" }
Skill_Repair_Punch = Skill_Repair:new{ Name = "Fist Repair" }

-- ------------------------------------------------------------------ the squad's weapons

-- A hydraulic fist: hits the neighbouring space and shoves what stands there one space away.
Prime_Ramfist = Skill:new{
	Name = "Ramfist",
	Class = "Prime",
	Icon = "weapons/prime_ramfist.png",
	Damage = 2,
	PowerCost = 0,
	Upgrades = 2,
	UpgradeCost = { 1, 2 },
	LaunchSound = "/weapons/ramfist",
	ImpactSound = "/impact/generic/punch",
	Explosion = "explo_fist_",
}

function Prime_Ramfist:GetSkillEffect(origin, target)
	local se = SkillEffect()
	local dir = DirectionTo(origin, target)
	local hit = SpaceDamage(target, self.Damage, dir)
	hit.sAnimation = self.Explosion .. dir
	se:AddMelee(origin, hit)
	return se
end

Prime_Ramfist_A = Prime_Ramfist:new{ Damage = 3 }
Prime_Ramfist_B = Prime_Ramfist:new{ Damage = 2 }
-- The second upgrade rattles the space behind the target too.
function Prime_Ramfist_B:GetSkillEffect(origin, target)
	local se = Prime_Ramfist.GetSkillEffect(self, origin, target)
	local behind = target + DIRS[DirectionTo(origin, target) + 1]
	if OnBoard(behind) then
		se:AddDamage(SpaceDamage(behind, 1))
	end
	return se
end
Prime_Ramfist_AB = Prime_Ramfist_B:new{ Damage = 3 }

-- A rail gun: the bolt flies along a row or column and strikes the first thing in its way.
Ranged_Railbolt = Skill:new{
	Name = "Railbolt",
	Class = "Ranged",
	Icon = "weapons/ranged_railbolt.png",
	Damage = 2,
	PowerCost = 1,
	Upgrades = 1,
	UpgradeCost = { 2 },
	LaunchSound = "/weapons/railbolt",
	ImpactSound = "/impact/generic/explosion",
	Explosion = "explo_bolt",
}

function Ranged_Railbolt:GetTargetArea(origin)
	return AddLines(PointList(), origin, 1, nil)
end

function Ranged_Railbolt:GetSkillEffect(origin, target)
	local se = SkillEffect()
	local dir = DirectionTo(origin, target)
	local step = DIRS[dir + 1]
	local hit = origin + step
	while OnBoard(hit + step) and not Blocks(hit) do
		hit = hit + step
	end
	se:AddProjectile(SpaceDamage(hit, self.Damage, dir), "effects/shot_railbolt")
	return se
end

function Ranged_Railbolt:GetTargetScore(origin, target)
	local se = self:GetSkillEffect(origin, target)
	return self.Damage + self:ScoreEffect(se, TEAM_ENEMY)
end

Ranged_Railbolt_A = Ranged_Railbolt:new{ Damage = 3 }

-- A mortar: the shell arcs over anything in between; the blast shoves the four neighbours away.
Science_Lobber = Skill:new{
	Name = "Lobber",
	Class = "Science",
	Icon = "weapons/science_lobber.png",
	Damage = 1,
	PowerCost = 1,
	Upgrades = 1,
	UpgradeCost = { 1 },
	LaunchSound = "/weapons/lobber",
	ImpactSound = "/impact/generic/explosion",
	Explosion = "explo_shell",
}

function Science_Lobber:GetTargetArea(origin)
	return AddLines(PointList(), origin, 2, nil)
end

function Science_Lobber:GetSkillEffect(origin, target)
	local se = SkillEffect()
	se:AddArtillery(SpaceDamage(target, self.Damage), "effects/shell_lobber.png")
	for dir = DIR_UP, DIR_LEFT do
		local p = target + DIRS[dir + 1]
		if OnBoard(p) then
			local shove = SpaceDamage(p, 0, dir)
			shove.sAnimation = "airpush_" .. dir
			se:AddDamage(shove)
		end
	end
	return se
end

Science_Lobber_A = Science_Lobber:new{ Damage = 2 }

-- A beam gun: the beam runs down a row or column and burns every space it crosses, up to and
-- including the first mountain or building in its way. It reaches its end at once.
Ranged_Lancebeam = Skill:new{
	Name = "Lance Beam",
	Class = "Ranged",
	Icon = "weapons/ranged_lancebeam.png",
	Damage = 1,
	PowerCost = 1,
	Upgrades = 1,
	UpgradeCost = { 2 },
	LaunchSound = "/weapons/railbolt",
	ImpactSound = "/impact/generic/explosion",
	Beam = "effects/laser1",
}

Ranged_Lancebeam.GetTargetArea = Ranged_Railbolt.GetTargetArea

function Ranged_Lancebeam:GetSkillEffect(origin, target)
	local se = SkillEffect()
	local step = DIRS[DirectionTo(origin, target) + 1]
	local crossed = {}
	local p = origin + step
	while OnBoard(p) do
		crossed[#crossed + 1] = p
		if Blocks(p) and PawnAt(p) == nil then break end
		p = p + step
	end
	if #crossed == 0 then return se end
	-- The beam is drawn from the gun to its far end, which it burns as it appears; the spaces on
	-- the way burn in the same moment.
	se:AddProjectile(origin, SpaceDamage(crossed[#crossed], self.Damage), self.Beam, NO_DELAY)
	for i = 1, #crossed - 1 do
		se:AddDamage(SpaceDamage(crossed[i], self.Damage))
	end
	return se
end

Ranged_Lancebeam_A = Ranged_Lancebeam:new{ Damage = 2 }

-- A called-in bomber: it crosses the target's row from the left and drops its load on the target
-- and on the space it flies over next.
Science_Flyover = Skill:new{
	Name = "Flyover",
	Class = "Science",
	Icon = "weapons/science_flyover.png",
	Damage = 1,
	PowerCost = 1,
	Upgrades = 1,
	UpgradeCost = { 2 },
	LaunchSound = "/weapons/lobber",
	ImpactSound = "/impact/generic/explosion",
	Plane = "effects/airstrike.png",
}

Science_Flyover.GetTargetArea = Science_Lobber.GetTargetArea

function Science_Flyover:GetSkillEffect(origin, target)
	local se = SkillEffect()
	se:AddAirstrike(target, self.Plane)
	for _, p in ipairs({ target, target + Point(1, 0) }) do
		if OnBoard(p) then
			local bomb = SpaceDamage(p, self.Damage)
			bomb.sAnimation = "ExploAir2"
			se:AddDamage(bomb)
		end
	end
	return se
end

Science_Flyover_A = Science_Flyover:new{ Damage = 2 }

-- A rock hauler: drops a boulder straight down onto a space up to three away in a line.
Prime_Rockfall = Skill:new{
	Name = "Rockfall",
	Class = "Prime",
	Icon = "weapons/prime_rockfall.png",
	Damage = 2,
	PowerCost = 1,
	Upgrades = 1,
	UpgradeCost = { 2 },
	LaunchSound = "/weapons/ramfist",
	ImpactSound = "/impact/generic/punch",
	Rock = "effects/shotdown_rock.png",
}

function Prime_Rockfall:GetTargetArea(origin)
	return AddLines(PointList(), origin, 1, 3)
end

function Prime_Rockfall:GetSkillEffect(origin, target)
	local se = SkillEffect()
	se:AddDropper(SpaceDamage(target, self.Damage), self.Rock)
	return se
end

Prime_Rockfall_A = Prime_Rockfall:new{ Damage = 3 }

-- The field gun the picture slideshow previews to show what a weapon's preview tells: a shell that
-- arcs over whatever stands between and shoves the spaces beside its blast.
Ranged_Artillerymech = Science_Lobber:new{
	Class = "Ranged",
	Icon = "weapons/science_lobber.png",
	Upgrades = 0,
}

-- A passive: while it is powered the enemies' own attacks hurt each other more.
Passive_Skirmish = Skill:new{
	Name = "Skirmish Jammer",
	Class = "",
	Icon = "weapons/passive_skirmish.png",
	Passive = "Passive_FriendlyFire",
	PowerCost = 1,
	Upgrades = 1,
	UpgradeCost = { 2 },
}

function Passive_Skirmish:GetTargetArea(origin)
	return PointList()
end

Passive_Skirmish_A = Passive_Skirmish:new{ Passive = "Passive_FriendlyFire_A" }

-- ------------------------------------------------------------------ enemy attacks

-- The scuttler's claws: it rears up this turn and strikes the neighbouring space at its next one.
ScuttlerAtk1 = Skill:new{
	Name = "Pincer Snap",
	Class = "Enemy",
	Icon = "weapons/enemy_claw.png",
	Damage = 1,
	PowerCost = 0,
	LaunchSound = "/enemy/scuttler/attack",
	ImpactSound = "/impact/generic/claw",
	Explosion = "explo_claw",
}

function ScuttlerAtk1:GetSkillEffect(origin, target)
	local se = SkillEffect()
	se:AddQueuedMelee(origin, SpaceDamage(target, self.Damage))
	return se
end

-- The spitter's glob: aimed this turn, it arcs onto the space at its next one.
SpitterAtk1 = Skill:new{
	Name = "Acid Glob",
	Class = "Enemy",
	Icon = "weapons/enemy_spit.png",
	Damage = 1,
	PowerCost = 0,
	LaunchSound = "default",
	ImpactSound = "/impact/generic/acid",
	Explosion = "explo_spit",
}

SpitterAtk1.GetTargetArea = Science_Lobber.GetTargetArea

function SpitterAtk1:GetSkillEffect(origin, target)
	local se = SkillEffect()
	se:AddQueuedArtillery(SpaceDamage(target, self.Damage), "effects/glob_spitter.png")
	return se
end

-- The delver's breath: a gout of embers on a neighbouring space at its next turn; what stands
-- there catches fire.
DelverAtk1 = Skill:new{
	Name = "Ember Breath",
	Class = "Enemy",
	Icon = "weapons/enemy_claw.png",
	Damage = 1,
	PowerCost = 0,
	LaunchSound = "/enemy/delver/attack",
	ImpactSound = "/impact/generic/fire",
	Explosion = "explo_fire1",
}

function DelverAtk1:GetSkillEffect(origin, target)
	local se = SkillEffect()
	local damage = SpaceDamage(target, self.Damage)
	damage.iFire = EFFECT_CREATE
	se:AddQueuedMelee(origin, damage)
	return se
end

-- The skipper's sting: no damage, but the struck space and whoever stands on it freeze solid.
SkipperAtk1 = Skill:new{
	Name = "Rime Sting",
	Class = "Enemy",
	Icon = "weapons/enemy_claw.png",
	Damage = 0,
	PowerCost = 0,
	LaunchSound = "/enemy/skipper/attack",
	ImpactSound = "/impact/generic/ice",
	Explosion = "explo_claw",
}

function SkipperAtk1:GetSkillEffect(origin, target)
	local se = SkillEffect()
	local damage = SpaceDamage(target, 0)
	damage.iFrozen = EFFECT_CREATE
	se:AddQueuedMelee(origin, damage)
	return se
end

-- The sting hurts nobody, so the damage count scores it nothing: a frozen mech loses its next
-- turn, which is worth as much as a blow; freezing one of its own kind is worth nothing.
function SkipperAtk1:GetTargetScore(origin, target)
	if IsTeamSpace(target, TEAM_PLAYER) then return 5 end
	return 0
end

-- ------------------------------------------------------------------ tooltip pictures
-- A weapon's tooltip plays it on a small 6 x 6 board. TipImage lists { key, space } pairs in order
-- (keys: "Unit" the carrier, "Enemy..", "Friend..", "Queued<n>", terrain such as "Mountain", and
-- "Target"); its named fields CustomPawn, CustomEnemy, Length and Rain tune the scene.
Skill.TipImage = {}

function Skill:GetCustomTipImage() return self.CustomTipImage or "" end

function Skill:GetTipData(keys)
	local out = {}
	for i, entry in ipairs(self.TipImage or {}) do
		if keys then out[i] = entry[1] else out[i] = entry[2] end
	end
	return out
end

function Skill:GetTipString(name)
	local value = self.TipImage and self.TipImage[name]
	if type(value) == "string" then return value end
	-- Our sample enemies: the player's weapons are shown against a Scuttler.
	if name == "CustomEnemy" then return "Scuttler" end
	return ""
end

function Skill:GetTipNum(name)
	local value = self.TipImage and self.TipImage[name]
	if type(value) == "number" then return value end
	return -1
end

Skill_Repair.TipImage = { { "Unit_Damaged", Point(2, 3) }, { "Target", Point(2, 3) } }
Prime_Ramfist.TipImage = {
	{ "Unit", Point(2, 3) }, { "Enemy", Point(2, 2) }, { "Mountain", Point(2, 0) }, { "Target", Point(2, 2) },
}
Ranged_Railbolt.TipImage = {
	{ "Unit", Point(2, 4) }, { "Enemy1", Point(2, 1) }, { "Queued1", Point(2, 2) }, { "Friend", Point(3, 2) },
	{ "Target", Point(2, 1) },
}
Science_Lobber.TipImage = {
	{ "Unit", Point(2, 4) }, { "Enemy", Point(2, 1) }, { "Enemy2", Point(3, 1) }, { "Building", Point(1, 1) },
	{ "Target", Point(2, 1) }, Length = 2,
}
Ranged_Lancebeam.TipImage = {
	{ "Unit", Point(2, 4) }, { "Enemy", Point(2, 2) }, { "Enemy2", Point(2, 1) }, { "Mountain", Point(2, 0) },
	{ "Target", Point(2, 2) },
}
Science_Flyover.TipImage = {
	{ "Unit", Point(2, 4) }, { "Enemy", Point(2, 1) }, { "Enemy2", Point(3, 1) }, { "Target", Point(2, 1) },
}
Prime_Rockfall.TipImage = {
	{ "Unit", Point(2, 4) }, { "Enemy", Point(2, 2) }, { "Target", Point(2, 2) },
}
Ranged_Artillerymech.TipImage = {
	{ "Unit", Point(2, 4) }, { "Enemy", Point(2, 1) }, { "Enemy2", Point(3, 1) }, { "Building", Point(1, 1) },
	{ "Target", Point(2, 1) }, Length = 2,
}
Passive_Skirmish.TipImage = { { "Unit", Point(2, 3) }, { "Friend", Point(3, 3) } }
ScuttlerAtk1.TipImage = {
	{ "Unit", Point(2, 2) }, { "Enemy1", Point(2, 3) }, { "Target", Point(2, 3) }, CustomPawn = "Scuttler",
}
SpitterAtk1.TipImage = {
	{ "Unit", Point(2, 1) }, { "Enemy1", Point(2, 4) }, { "Target", Point(2, 4) }, CustomPawn = "Spitter",
}
DelverAtk1.TipImage = {
	{ "Unit", Point(2, 2) }, { "Enemy1", Point(2, 3) }, { "Target", Point(2, 3) }, CustomPawn = "Delver",
}
SkipperAtk1.TipImage = {
	{ "Unit", Point(2, 2) }, { "Enemy1", Point(3, 2) }, { "Target", Point(3, 2) }, CustomPawn = "Skipper",
}
