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

local function list_of(points)
	local out = {}
	if points == nil then return out end
	for i = 1, points:size() do out[#out + 1] = points:index(i) end
	return out
end

-- "<turn> <player units> <ready> <enemies>": where the battle stands.
function E2E.State()
	if Board == nil then answer = "none" return end
	local mine, ready = units(TEAM_PLAYER), 0
	for _, u in ipairs(mine) do if u:IsActive() then ready = ready + 1 end end
	answer = Board:GetTurn() .. " " .. #mine .. " " .. ready .. " " .. #units(TEAM_ENEMY)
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

-- What a shot from `from` at `target` is worth to the player: hurt enemies count for, hurt mechs
-- and buildings against.
local function worth(skill, from, target)
	local ok, se = pcall(function() return skill:GetSkillEffect(from, target) end)
	if not ok or se == nil then return -100 end
	local score = 0
	local function count(list)
		for i = 1, list:size() do
			local d = list:index(i)
			local unit = Board:GetPawn(d.loc)
			if d.iDamage > 0 then
				if unit ~= nil and not unit:IsDead() then
					if unit:GetTeam() == TEAM_ENEMY then score = score + 5 + d.iDamage else score = score - 20 end
				elseif Board:IsBuilding(d.loc) then
					score = score - 20
				end
			elseif unit ~= nil and unit:GetTeam() == TEAM_ENEMY and d.iPush ~= nil and d.iPush >= 0 and d.iPush <= 3 then
				score = score + 1
			end
		end
	end
	count(se.effect)
	count(se.q_effect)
	return score
end

E2E.tries = E2E.tries or {}
E2E.moved = E2E.moved or {}

-- The next mech to act: "<mech x y> <move x y> <target x y>"; "busy" while the board still plays
-- an action out (a click now would be lost); "none <ready>" when every mech that could act has
-- acted or has nothing worth shooting at, with the number of mechs that could still act. A mech
-- moves only when that gives it a shot it would not have where it stands. A mech still able to act
-- after its planned action lost a click: it is named once more, without a move when it moved.
function E2E.Plan()
	answer = "none 0"
	if Board == nil then return end
	if Board:IsBusy() then answer = "busy" return end
	local turn = Board:GetTurn()
	-- A mission's second part starts on a new board without a deployment: its turns count anew.
	if turn < (E2E.lastTurn or 0) then E2E.tries, E2E.moved = {}, {} end
	E2E.lastTurn = turn
	local ready = 0
	for _, mech in ipairs(units(TEAM_PLAYER)) do
		local from = mech:GetSpace()
		local key = turn .. ":" .. mech:GetId()
		local kind = _G[mech:GetType()]
		local skillId = kind and kind.SkillList and kind.SkillList[1]
		local skill = skillId and _G[skillId]
		if mech:IsActive() then ready = ready + 1 end
		if mech:IsActive() and (E2E.tries[key] or 0) < 2 and skill then
			local best, bestMove, bestTarget = 0, nil, nil
			local spots = { from }
			-- The spaces the battle offers the mech's move are its move skill's target area.
			if not E2E.moved[key] then
				for _, p in ipairs(list_of(Move:GetTargetArea(from))) do
					if not Board:IsPawnSpace(p) then spots[#spots + 1] = p end
				end
			end
			for i, p in ipairs(spots) do
				for _, t in ipairs(list_of(skill:GetTargetArea(p))) do
					local s = worth(skill, p, t) - (i > 1 and 1 or 0)
					if s > best then best, bestMove, bestTarget = s, p, t end
				end
			end
			E2E.tries[key] = bestTarget and (E2E.tries[key] or 0) + 1 or 2
			if bestTarget then
				if bestMove ~= from then E2E.moved[key] = true end
				answer = text(from) .. " " .. text(bestMove) .. " " .. text(bestTarget)
				return
			end
		end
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
