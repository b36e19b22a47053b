-- How an enemy weighs the spaces it could move to. The engine's planner stands the unit on each
-- space it could reach in turn and asks ScorePositioning(space, unit) there, while the weapon's own
-- GetTargetScore weighs the shots from that space. The shot counts first; the position score breaks
-- ties between equal shots, a space scored below zero loses to any space scored above zero, and a
-- space scored below -10 is never chosen. A unit type may add its own taste with a method
-- GetPositionScore(space).

AiPositionScores = {
	Deadly = -20,	-- drowning, a fall, lava: never
	Hazard = -5,	-- fire, acid, a marked danger, a space where something is about to emerge
	Smoke = -2,	-- no shot from inside smoke
	Reach = 3,	-- the most a space earns for being near the squad or a building
	Ranged = 3,	-- the distance a ranged unit keeps from its nearest mark
}

-- The planner asks these for every space an enemy could reach: the board's methods are looked up
-- once (see BoardQueries).
local B = BoardQueries

-- The distance from a space to the nearest living unit of the squad, or to a building.
local function NearestMark(point)
	return math.min(B.GetDistanceToBuilding(Board, point), B.GetDistanceToLiving(Board, point, TEAM_PLAYER))
end

local function IsDeadlyGround(point, pawn)
	if pawn:IsFlying() then return false end
	local terrain = B.GetTerrain(Board, point)
	return terrain == TERRAIN_WATER or terrain == TERRAIN_HOLE or terrain == TERRAIN_LAVA
end

function ScorePositioning(point, pawn)
	if Board == nil or pawn == nil or not B.IsValid(Board, point) then
		return AiPositionScores.Deadly
	end
	if IsDeadlyGround(point, pawn) then
		return AiPositionScores.Deadly
	end
	-- A time pod that came down with the squad is not trampled before the squad's first turn: the
	-- player could do nothing to save it.
	if B.GetTurn(Board) == 0 and B.IsPod(Board, point) then
		return AiPositionScores.Deadly
	end
	local score = 0
	-- Fire, acid, a marked danger, an environment mark or something about to emerge.
	if B.IsHazard(Board, point) then
		score = score + AiPositionScores.Hazard
	end
	if B.IsSmoke(Board, point) then
		score = score + AiPositionScores.Smoke
	end
	local d = NearestMark(point)
	if pawn:IsRanged() then
		-- Close enough to lob at the mark, far enough not to stand next to it.
		score = score + math.max(0, AiPositionScores.Reach - math.abs(d - AiPositionScores.Ranged))
	else
		score = score + math.max(0, AiPositionScores.Reach - math.max(0, d - 1))
	end
	return score + pawn:GetCustomPositionScore(point)
end
