-- The whole-run test's chooser, loaded into the running program through the console's script
-- mode (dofile). It only reads the board and answers with places; the test then acts on them with
-- the pointer and the keys, as a player would. Every answer goes to the global `answer`.
E2E = E2E or {}

local function at(x, y) return Point(x, y) end
local function text(p) return p.x .. " " .. p.y end

local function size()
	local s = Board:GetSize()
	return s.x, s.y
end

local function each_space(fn)
	local w, h = size()
	for x = 0, w - 1 do
		for y = 0, h - 1 do
			fn(at(x, y))
		end
	end
end

-- The living units of a team, by their spaces.
local function units(team)
	local list = {}
	each_space(function(p)
		local u = Board:GetPawn(p)
		if u and not u:IsDead() and u:GetTeam() == team then list[#list + 1] = u end
	end)
	return list
end

-- The points of a list, each a copy: a point read from a list (or from a damage record) lives
-- in its owner's memory and goes with it.
local function copy(p) return Point(p.x, p.y) end
local function list_of(points)
	local out = {}
	if points == nil then return out end
	for i = 1, points:size() do out[#out + 1] = copy(points:index(i)) end
	return out
end

-- "<turn> <player units> <ready> <enemies> <grid>/<most>": where the battle stands, and the
-- run's grid power (a lost grid ends the run).
function E2E.State()
	if Board == nil then answer = "none" return end
	local mine, ready = units(TEAM_PLAYER), 0
	for _, u in ipairs(mine) do if u:IsActive() then ready = ready + 1 end end
	local grid = "?/?"
	local ok, power = pcall(function() return Game:GetPower() end)
	if ok and power ~= nil then grid = power:GetValue() .. "/" .. power:GetMax() end
	answer = Board:GetTurn() .. " " .. #mine .. " " .. ready .. " " .. #units(TEAM_ENEMY) .. " " .. grid
end

-- Free spaces a mech may be dropped on: the map's deployment zone, else the three columns on the
-- left; those nearest the enemies first, so the first turn already has targets.
function E2E.DeploySpots()
	-- A new battle: its turns count from the start again.
	E2E.tries, E2E.moved = {}, {}
	E2E.lastTurn = 0
	local zone = list_of(Board:GetZone("deployment"))
	if #zone == 0 then
		local _, h = size()
		for x = 1, 3 do for y = 1, h - 2 do zone[#zone + 1] = at(x, y) end end
	end
	local enemies = units(TEAM_ENEMY)
	local free = {}
	for _, p in ipairs(zone) do
		if not Board:IsBlocked(p, PATH_GROUND) and not Board:IsPawnSpace(p) then
			local d = 99
			for _, e in ipairs(enemies) do d = math.min(d, p:Manhattan(e:GetSpace())) end
			free[#free + 1] = { p = p, d = d }
		end
	end
	table.sort(free, function(a, b) if a.d ~= b.d then return a.d < b.d end return a.p.x * 10 + a.p.y < b.p.x * 10 + b.p.y end)
	local out = {}
	for i = 1, #free do out[#out + 1] = text(free[i].p) end
	answer = table.concat(out, " ")
end

-- The step a push in each direction makes (DIR_UP, DIR_RIGHT, DIR_DOWN, DIR_LEFT).
local STEP = { [0] = Point(0, -1), Point(1, 0), Point(0, 1), Point(-1, 0) }
local function key(p) return p.x * 100 + p.y end
local function damage_of(d)
	if d.iDamage == DAMAGE_ZERO then return 0 end
	return d.iDamage
end
-- A destroyed building turns to rubble: a building space still stands.
local function standing_building(p)
	return Board:IsValid(p) and Board:IsBuilding(p)
end

-- What a hit on a space would cost the player: a standing building a point of the grid (the run
-- ends when the grid goes dark, and little of it comes back), a mech its health, more when the
-- hit would destroy it.
local function stake(p)
	if not Board:IsValid(p) then return 0 end
	if standing_building(p) then return 30 end
	local u = Board:GetPawn(p)
	if u and not u:IsDead() and u:GetTeam() == TEAM_PLAYER then return u:GetHealth() <= 1 and 25 or 8 end
	return 0
end

-- The enemies' queued attacks, as a player reads them off the board: the buildings and mechs
-- their marks stand on, and for each enemy the ones among them its weapon could be aimed at from
-- where it stands (the board marks a threatened space, not who threatens it). Enemy id -> list of
-- { p = space, s = stake }.
local function read_threats()
	local aimed, any = {}, false
	each_space(function(p)
		local s = stake(p)
		if s > 0 and Board:IsTargeted(p) then aimed[key(p)] = s any = true end
	end)
	local by = {}
	if not any then return by end
	for _, e in ipairs(units(TEAM_ENEMY)) do
		local kind = _G[e:GetType()]
		local from, list, seen = e:GetSpace(), {}, {}
		for _, id in ipairs(kind and kind.SkillList or {}) do
			local w = _G[id]
			if type(w) == "table" and w.GetTargetArea then
				local ok, area = pcall(w.GetTargetArea, w, from)
				for _, t in ipairs(ok and list_of(area) or {}) do
					local fine, se = pcall(w.GetSkillEffect, w, from, t)
					if fine and se ~= nil then
						for i = 1, se.q_effect:size() do
							local d = se.q_effect:index(i)
							local k = key(d.loc)
							if aimed[k] and damage_of(d) > 0 and not seen[k] then
								seen[k] = true
								list[#list + 1] = { p = copy(d.loc), s = aimed[k] }
							end
						end
					end
				end
			end
		end
		if #list > 0 then by[e:GetId()] = list end
	end
	return by
end

-- What a shot from `from` at `target` is worth to the player, played out on the board as it
-- stands: hurt and killed enemies count for, hurt mechs and buildings against (a unit shoved
-- into a building hurts it as much as a shot). An enemy whose queued attack would hit a building
-- or a mech counts for a lot when the shot kills it or shoves its attack off that space.
local function worth(skill, from, target, threats)
	local ok, se = pcall(function() return skill:GetSkillEffect(from, target) end)
	if not ok or se == nil then return -100 end
	local score = 0
	local health, fate = {}, {}
	local function count(list)
		for i = 1, list:size() do
			local d = list:index(i)
			local unit = Board:GetPawn(d.loc)
			local dmg = damage_of(d)
			if unit ~= nil and not unit:IsDead() then
				local id = unit:GetId()
				local enemy = unit:GetTeam() == TEAM_ENEMY
				local left = health[id] or unit:GetHealth()
				if left > 0 and dmg > 0 and not unit:IsShield() then
					if enemy then score = score + 5 + math.min(dmg, left) else score = score - 20 end
					left = left - dmg
				end
				local kind = _G[unit:GetType()] or {}
				-- A shove moves the unit even when the blow kills it: its body still strikes what
				-- stops it.
				if d.iPush ~= nil and d.iPush >= 0 and d.iPush <= 3 and kind.Pushable ~= false then
					local to = d.loc + STEP[d.iPush]
					if Board:IsValid(to) then
						if Board:IsBlocked(to, PATH_PROJECTILE) then
							-- Both the shoved unit and what stops it take a blow.
							if left > 0 then
								left = left - 1
								score = score + (enemy and 2 or -10)
							end
							local other = Board:GetPawn(to)
							if standing_building(to) then
								score = score - 30
							elseif other ~= nil and not other:IsDead() then
								local oid = other:GetId()
								local before = health[oid] or other:GetHealth()
								health[oid] = before - 1
								if other:GetTeam() == TEAM_ENEMY then
									score = score + 3
									if before == 1 then fate[oid] = "dead" score = score + 6 end
								else
									score = score - 10 - (before == 1 and 40 or 0)
								end
							end
						elseif left > 0 then
							local ground = Board:GetTerrain(to)
							if not kind.Flying and (ground == TERRAIN_HOLE or (ground == TERRAIN_WATER and not kind.Massive)) then
								left = 0
							else
								if enemy then fate[id] = d.iPush end
								score = score + (enemy and 1 or 0)
							end
						end
					end
				end
				if left <= 0 and (health[id] == nil or health[id] > 0) then
					if enemy then fate[id] = "dead" score = score + 6 else score = score - 40 end
				end
				health[id] = left
			elseif dmg > 0 and standing_building(d.loc) then
				score = score - 30
			end
		end
	end
	count(se.effect)
	count(se.q_effect)
	-- The enemies this shot stops: killed, its attack goes with it; shoved, the attack moves the
	-- same step (it still costs what stands where it lands).
	for id, what in pairs(fate) do
		local list = threats[id]
		if list then
			local saved = nil
			for _, t in ipairs(list) do
				local v = t.s
				if what ~= "dead" then v = math.max(0, t.s - stake(t.p + STEP[what])) end
				-- Only one of the spaces its weapon could reach is the one it aims at: a kill
				-- saves the dearest, a shove is counted by the one it saves least.
				if saved == nil then saved = v
				elseif what == "dead" then saved = math.max(saved, v)
				else saved = math.min(saved, v) end
			end
			score = score + (saved or 0)
		end
	end
	return score
end

E2E.tries = E2E.tries or {}
E2E.moved = E2E.moved or {}

-- The next mech to act: "<mech x y> <move x y> <target x y>"; "busy" while the board still plays
-- an action out (a click now would be lost); "none <ready>" when every mech that could act has
-- acted or has nothing worth shooting at, with the number of mechs that could still act. Of all
-- the mechs' shots the one worth most goes first, so a shot that saves a building from a queued
-- attack is made before another mech's shot changes the board. A mech moves only when that gives
-- it a better shot than where it stands, or takes it out of a queued attack's way. A mech still
-- able to act after its planned action lost a click: it is named once more, without a move when
-- it moved. With `spend` a shot worth nothing (one that harms nobody) is named too, so that every
-- mech can be used up.
function E2E.Plan(spend)
	answer = "none 0"
	if Board == nil then return end
	if Board:IsBusy() then answer = "busy" return end
	local turn = Board:GetTurn()
	-- A mission's second part starts on a new board without a deployment: its turns count anew.
	if turn < (E2E.lastTurn or 0) then E2E.tries, E2E.moved = {}, {} end
	E2E.lastTurn = turn
	local threats = read_threats()
	local ready = 0
	local best, bestMech, bestMove, bestTarget, bestKey = spend and -1 or 0, nil, nil, nil, nil
	for _, mech in ipairs(units(TEAM_PLAYER)) do
		local from = mech:GetSpace()
		local slot = turn .. ":" .. mech:GetId()
		local kind = _G[mech:GetType()]
		local skillId = kind and kind.SkillList and kind.SkillList[1]
		local skill = skillId and _G[skillId]
		if mech:IsActive() then ready = ready + 1 end
		if mech:IsActive() and (E2E.tries[slot] or 0) < 2 and skill then
			local spots = { from }
			-- The spaces the battle offers the mech's move are its move skill's target area.
			if not E2E.moved[slot] then
				for _, p in ipairs(list_of(Move:GetTargetArea(from))) do
					if not Board:IsPawnSpace(p) then spots[#spots + 1] = p end
				end
			end
			-- Standing in a queued attack's way costs the mech a blow; stepping out of it saves that.
			local here = Board:IsTargeted(from) and stake(from) or 0
			for i, p in ipairs(spots) do
				local shift = 0
				if i > 1 then
					shift = here - 1
					if Board:IsTargeted(p) then shift = shift - stake(from) end
				end
				for _, t in ipairs(list_of(skill:GetTargetArea(p))) do
					local s = worth(skill, p, t, threats) + shift
					if s > best then best, bestMech, bestMove, bestTarget, bestKey = s, from, p, t, slot end
				end
			end
		end
	end
	if bestTarget then
		E2E.tries[bestKey] = (E2E.tries[bestKey] or 0) + 1
		if bestMove ~= bestMech then E2E.moved[bestKey] = true end
		answer = text(bestMech) .. " " .. text(bestMove) .. " " .. text(bestTarget)
		-- Why, for whoever reads the log of a lost battle.
		local aimed = {}
		for id, list in pairs(threats) do
			for _, t in ipairs(list) do aimed[#aimed + 1] = id .. ">" .. text(t.p):gsub(" ", ",") .. "=" .. t.s end
		end
		print("E2E: plan " .. answer .. " worth " .. best .. "; queued attacks " .. table.concat(aimed, " "))
		return
	end
	answer = "none " .. ready
end

-- Every frame, the board's return to rest after an action and the moment the mechs may act (the
-- turn's banner has gone) are written to the log, so that the test waits on them rather than on a
-- guessed time.
if not E2E.watching then
	E2E.watching = true
	local drawn = drawCall
	local wasBusy, wasReady = false, false
	local function watch()
		local busy = Board ~= nil and Board:IsBusy()
		if wasBusy and not busy then print("E2E: the board settled") end
		wasBusy = busy
		local ready = false
		if Board ~= nil then
			for _, u in ipairs(units(TEAM_PLAYER)) do ready = ready or u:IsActive() end
		end
		if ready and not wasReady then print("E2E: the mechs are ready") end
		wasReady = ready
	end
	function drawCall()
		if drawn then drawn() end
		pcall(watch)
	end
end

-- Where a mech stands now ("x y"), or "none".
function E2E.Find(id)
	answer = "none"
	each_space(function(p)
		local u = Board:GetPawn(p)
		if u and u:GetId() == id then answer = text(p) end
	end)
end

-- Where the island window's buttons and the first mech's upgrade tab stand as the content lays
-- them out: "<store x y> <leave x y> <reward x y> <tab x y>". A button the content places by its own
-- name is taken from there; otherwise from the island window's box (each 250 x 45, 25 in from the
-- box's corner, 10 apart; the reward's box stands 50 lower).
function E2E.IslandPlaces()
	local function box(name)
		local ok, r = pcall(GetBox, name)
		if ok and r ~= nil and r.w ~= nil and r.w > 0 then return r end
		return nil
	end
	local function middle(r) return math.floor(r.x + r.w / 2) .. " " .. math.floor(r.y + r.h / 2) end
	local holder = box("select_mission_holder")
	local out = {}
	for i, name in ipairs({ "select_mission_store", "select_mission_leave", "select_mission_reward" }) do
		local own = box(name)
		if own then
			out[#out + 1] = middle(own)
		elseif holder then
			local y = holder.y + 25 + 22 + (i == 2 and 55 or 0) + (i == 3 and 50 or 0)
			out[#out + 1] = (holder.x + 25 + 125) .. " " .. y
		else
			out[#out + 1] = "-1 -1"
		end
	end
	local tab = GetImageLoc("upgrade_tab1")
	out[#out + 1] = (tab.x + 55) .. " " .. (tab.y + 40)
	answer = table.concat(out, " ")
end

answer = "loaded"
