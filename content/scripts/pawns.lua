-- Unit types. Every property of a unit type is read by the engine through a method named "Get"
-- followed by the property's name; UnitType answers them all from the type's own fields, falling
-- back to the defaults below.

UnitType = {
	Health = 1,
	MoveSpeed = 3,
	Image = "",
	ImageOffset = 0,
	Class = "",
	DefaultFaction = 0,
	DefaultTeam = 6,
	SoundLocation = "",
	ImpactMaterial = 0,
	Leader = 0,
	-- 0 an ordinary unit; 1 a stronger kind of an enemy (marked in colour-blind mode, where its
	-- colour alone would not tell it apart); 2 a leader (always marked).
	Tier = 0,
	Tooltip = "",
	Weapon = 1,	-- the weapon the enemy planner uses: 1 is the first after the move action
	Ranged = 0,
	ScoreDanger = 0,
	Portrait = "",
	Name = "",
	SkillList = {},
	ExtraSpaces = {},
	Corpse = false, Flying = false, Teleporter = false, Jumper = false, Minor = false,
	Pushable = true, IgnoreFlip = false, SpaceColor = true, Neutral = false, Massive = false,
	Corporate = false, Burrows = false, Explodes = false, Burns = false, Armor = false,
	IgnoreSmoke = false, IgnoreFire = false, SelfHeal = false, TempUnit = false,
	LargeShield = false, Mission = false, VoidShockImmune = false, AvoidingMines = false,
	SpawnLimit = false, NonGrid = false, IsPortrait = true, IsDeathEffect = false,
}
UnitType.__index = UnitType

do
	-- Collected first: a table must not gain keys while pairs walks it.
	local keys = {}
	for key, value in pairs(UnitType) do
		if key ~= "__index" and type(value) ~= "function" then
			keys[#keys + 1] = key
		end
	end
	for _, key in ipairs(keys) do
		UnitType["Get" .. key] = function(self) return self[key] end
	end
end

function UnitType:new(fields)
	return setmetatable(fields, self)
end

-- Script method names that differ from the plain property getters.
function UnitType:GetSkillList() return self.SkillList end
function UnitType:GetDefaultTeam() return self.DefaultTeam end
function UnitType:GetExtraSpaces() return self.ExtraSpaces end
function UnitType:GetPortrait() return self.Portrait end
function UnitType:GetName() return self.Name end

-- The squad's mechs. PunchMech is also what any unknown unit type becomes.
PunchMech = UnitType:new{
	Name = "Unit_PunchMech",
	Class = "Prime",
	Health = 3,
	MoveSpeed = 3,
	Image = "MechRamfist",
	ImageOffset = 0,
	SoundLocation = "/mech/prime/ramfist",
	DefaultTeam = 1,
	ImpactMaterial = 1,
	Massive = true,
	Corpse = true,
	Portrait = "",
	SkillList = { "Prime_Ramfist" },
}

BoltMech = UnitType:new{
	Name = "Unit_BoltMech",
	Class = "Ranged",
	Health = 2,
	MoveSpeed = 3,
	Image = "MechRailbolt",
	ImageOffset = 0,
	SoundLocation = "/mech/ranged/railbolt/",
	DefaultTeam = 1,
	ImpactMaterial = 1,
	Massive = true,
	Corpse = true,
	SkillList = { "Ranged_Railbolt" },
}

MortarMech = UnitType:new{
	Name = "Unit_MortarMech",
	Class = "Science",
	Health = 2,
	MoveSpeed = 4,
	Image = "MechLobber",
	ImageOffset = 0,
	SoundLocation = "/mech/science/lobber_",
	DefaultTeam = 1,
	ImpactMaterial = 1,
	Flying = true,
	Corpse = true,
	SkillList = { "Science_Lobber", "Passive_Skirmish" },
}

-- Enemies from the sea.
Scuttler = UnitType:new{
	Name = "Unit_Scuttler",
	Class = "Enemy",
	Health = 3,
	MoveSpeed = 3,
	Image = "Scuttler",
	SoundLocation = "/enemy/scuttler",
	DefaultTeam = 6,
	ImpactMaterial = 3,
	ScoreDanger = 2,
	SkillList = { "ScuttlerAtk1" },
}

-- The mech test's target: it stands where the test mission puts it and does nothing, so that a
-- mech tried out from the upgrade screen has something besides the buildings to hit.
TargetDummy = UnitType:new{
	Name = "Unit_TargetDummy",
	Class = "Enemy",
	Health = 3,
	MoveSpeed = 0,
	Image = "Scuttler",
	DefaultTeam = 6,
	ImpactMaterial = 3,
	SkillList = {},
}

Spitter = UnitType:new{
	Name = "Unit_Spitter",
	Class = "Enemy",
	Health = 2,
	MoveSpeed = 2,
	Image = "Spitter",
	SoundLocation = "/enemy/spitter/",
	DefaultTeam = 6,
	ImpactMaterial = 3,
	Ranged = 1,
	SkillList = { "SpitterAtk1" },
}

Gnatwing = UnitType:new{
	Name = "Unit_Gnatwing",
	Class = "Enemy",
	Health = 1,
	MoveSpeed = 5,
	Image = "Gnatwing",
	SoundLocation = "/enemy/gnatwing",
	DefaultTeam = 6,
	ImpactMaterial = 3,
	Flying = true,
	Minor = true,
	Tier = 2,
	SkillList = { "ScuttlerAtk1" },
}

-- Digs under the ground: hurt, it goes under and comes up elsewhere; its breath sets fire.
Delver = UnitType:new{
	Name = "Unit_Delver",
	Class = "Enemy",
	Health = 3,
	MoveSpeed = 3,
	Image = "Scuttler",
	ImageOffset = 1,
	SoundLocation = "/enemy/delver/",
	DefaultTeam = 6,
	ImpactMaterial = 3,
	Burrows = true,
	ScoreDanger = 2,
	SkillList = { "DelverAtk1" },
}

-- Hops over whatever stands in its way and leaves the space it strikes frozen.
Skipper = UnitType:new{
	Name = "Unit_Skipper",
	Class = "Enemy",
	Health = 2,
	MoveSpeed = 4,
	Image = "Spitter",
	ImageOffset = 1,
	SoundLocation = "/enemy/skipper/",
	DefaultTeam = 6,
	ImpactMaterial = 3,
	Jumper = true,
	SkillList = { "SkipperAtk1" },
}

-- The type the profile's statistics name as the record enemy while none has been recorded yet: the
-- sea's first enemy stands for it. It is never placed on a board.
Scarab1 = Scuttler

-- The units the map editor offers.
PawnList = { "PunchMech", "BoltMech", "MortarMech", "Scuttler", "Spitter", "Gnatwing", "Delver", "Skipper" }

-- The squads of the new-run setup: the squad's name text, then its three mechs.
SquadList = {
	{ "Squad_Breakers", "PunchMech", "BoltMech", "MortarMech" },
}

-- Type ids the engine itself asks for by name. They are our own units under those ids.
local function CopyOf(base, changes)
	local fields = {}
	for k, v in pairs(base) do fields[k] = v end
	for k, v in pairs(changes or {}) do fields[k] = v end
	return UnitType:new(fields)
end
-- The swarm that overruns a board once the grid has fallen.
Scorpion1 = CopyOf(Scuttler)
Hornet1 = CopyOf(Gnatwing)
Beetle1 = CopyOf(Spitter)
-- The weapon pictures' stand-ins: the carrier of a weapon of a class no mech of the squad has, the
-- friend beside it, and the enemy of a picture that names none.
TankMech = CopyOf(PunchMech, { Class = "Brute" })
ArtiMech = CopyOf(BoltMech)
ScienceMech = CopyOf(MortarMech)
Scorpion2 = CopyOf(Scuttler)
-- The picture slideshow's damage demonstration: a unit with health to lose.
Firefly1 = CopyOf(Spitter)
-- The obstacle the board stands on a space to ask the scripts how that space scores.
Wall = UnitType:new{
	Name = "Unit_Wall",
	Class = "",
	Health = 1,
	MoveSpeed = 0,
	DefaultTeam = 6,
	Pushable = false,
	IsPortrait = false,
}
