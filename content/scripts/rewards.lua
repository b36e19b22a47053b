-- The places of the mission-end window, the time pod's panel, the island reward window and the
-- corporate store, by layout name (GetImageLoc), box (GetBox) and button (GetButton). Computed on
-- each request, so a refresh after a screen size change moves them.

-- The mission-end window is its stats panel (which the pod's panel replaces) and the board's
-- thumbnail side by side: 1190 wide from the panel's left edge to the thumbnail's right one, with
-- 10 to spare at the right of a window of 1280. A narrower window (the options go down to 1024)
-- would cut both off at its edges, so there the two stand 1008 wide and centred: the panel 114
-- narrower (its pilots, the line after them and the people saved closer together, the pod nearer
-- its left side and its contents' box narrower) and the thumbnail 60 narrower, the board (449
-- wide, from 30 right of its point) centred in it. Every place below is counted from the panel's
-- left edge (s) or the thumbnail's (m).
local function victoryFrame()
	local c = ScreenSizeX() / 2
	if ScreenSizeX() >= 1280 then
		return { s = c - 560, w = 640, m = c + 100, mw = 530, board = 4,
			pilots = 20, split = 320, people = 440, pod = 40, podBox = 240, podW = 330 }
	end
	local s = c - 504
	return { s = s, w = 526, m = s + 538, mw = 470, board = -20,
		pilots = 12, split = 275, people = 404, pod = 10, podBox = 236, podW = 280 }
end

local REWARD_LOCATIONS = {
	-- the mission-end window: objectives, pilots, people saved, the thumbnail and the CEO's line
	-- The first objective row stands below the title; the rows start higher for three objectives
	-- (10) and four or more (50, in a panel risen by 35), so at 162 even the highest clears the
	-- headline, and five rows still end above the pilots' separator.
	victory_reputation = function() local f = victoryFrame() return Point(f.s + f.w / 2 - 10, 162) end,
	victory_pilot = function() local f = victoryFrame() return Point(f.s + f.pilots, 330) end,
	victory_civilians = function() local f = victoryFrame() return Point(f.s + f.people, 370) end,
	victory_map = function() local f = victoryFrame() return Point(f.m + f.board, 96) end,
	victory_ceo_portrait = function() return Point(victoryFrame().m, 530) end,
	-- the time pod
	pod_image = function() local f = victoryFrame() return Point(f.s + f.pod, 220) end,
	-- The pod's contents stand in one column (each tooltip opens to the right of its box): the
	-- second 140 below the first, so that a pilot's taller box and its shadow clear it. A content's
	-- box is 128 wide, centred in "pod_box".
	pod_reward = function() local f = victoryFrame() return Point(f.s + f.podBox + f.podW / 2 - 64, 245) end,
	pod_reward2 = function() local f = victoryFrame() return Point(f.s + f.podBox + f.podW / 2 - 64, 385) end,
}

AddLayout("GetImageLoc", REWARD_LOCATIONS)

local REWARD_BOXES = {
	victory_stats = function() local f = victoryFrame() return Rect2D(f.s, 90, f.w, 420) end,
	victory_map = function() local f = victoryFrame() return Rect2D(f.m, 90, f.mw, 420) end,
	pod_door = function() local f = victoryFrame() return Rect2D(f.s + f.pod + 30, 250, 120, 150) end,
	-- 110 shorter with one content: then it still holds a pilot's box and its shadow.
	pod_box = function() local f = victoryFrame() return Rect2D(f.s + f.podBox, 200, f.podW, 300) end,
	-- The store grows out of the island window, whose box ("select_mission_holder") is the map's.
}

AddLayout("GetBox", REWARD_BOXES)

local REWARD_BUTTONS = {
	upgrade_armory_left = function() return Button(Rect2D(0, 0, 30, 60), "Store_Arrow_Left", 18) end,
	upgrade_armory_right = function() return Button(Rect2D(0, 0, 30, 60), "Store_Arrow_Right", 18) end,
}

local rewardButton = GetButton
function GetButton(id)
	local b = REWARD_BUTTONS[id]
	if b ~= nil then
		return b()
	end
	return rewardButton(id)
end

-- The mission-end window's text placements: a pilot's experience text, relative to the corner of
-- its column (under the portrait and the mech's badge at its lower left corner), and the pod
-- panel's title.
local REWARD_TEXTS = {
	-- The window's title, centred at the top of the stats panel ("victory_stats", top at 90); a
	-- special title (a lost region, a simulation) replaces its text. Its glyphs start a unit above
	-- its point: at 99 they stand clear under the panel's frame line (2 wide), not on it. The
	-- headline is 47 high, so it ends above the first objective row ("victory_reputation") for one
	-- to five objectives (the title rises by 35 with a panel of four or more).
	victory_title = function() local f = victoryFrame() return Text("Victory_Title", Point(f.s + f.w / 2, 99), 20, ALIGN_CENTER) end,
	-- The heading of the people saved, 40 above their counter ("victory_civilians" image location).
	victory_civilians = function() local f = victoryFrame() return Text("Victory_Civilians", Point(f.s + f.people, 330), 11, ALIGN_CENTER) end,
	victory_xp_solo = function() return Text("", Point(45, 85), 12, ALIGN_CENTER) end,
	-- The pod panel's title, centred over the panel, between the campaign's top bar and the
	-- panel's separator ("pod_line"). Arabic's marks above the letters reach 6 above the point and
	-- its lines are 35 high: at 68 they clear the panel's top frame (60, 2 wide), and the separator
	-- at 98 stays under them.
	-- STAND-IN: Thai with large text hangs its marks below the title across the separator under it,
	-- at every width; and below 1280 the map's region labels show through the gap between the
	-- narrowed stats panel and its thumbnail.
	pod_title = function() local f = victoryFrame() return Text("", Point(f.s + f.w / 2, 68), 18, ALIGN_CENTER) end,
	-- The heading of the pod's contents, centred at the top of "pod_box" (in the panel's
	-- coordinates, like the box).
	pod_contains = function() local f = victoryFrame() return Text("Pod_Contains", Point(f.s + f.podBox + f.podW / 2, 208), 12, ALIGN_CENTER) end,
}

AddLayout("GetTextData", REWARD_TEXTS)

-- The mission-end window's separators: the one between the objectives and the pilots, and the one
-- between the pilots and the people saved (drawn 30 units further right).
local REWARD_LINES = {
	victory_horizontal = function() local f = victoryFrame() return { Point(f.s + 10, 290), Point(f.s + f.w - 10, 290) } end,
	victory_vertical = function() local f = victoryFrame() return { Point(f.s + f.split, 300), Point(f.s + f.split, 500) } end,
	-- the time pod's panel: under its title
	pod_line = function() local f = victoryFrame() return { Point(f.s + 10, 98), Point(f.s + f.w - 10, 98) } end,
}

local rewardLine = GetLine
function GetLine(name)
	local line = REWARD_LINES[name]
	if line ~= nil then
		return line()
	end
	if rewardLine ~= nil then
		return rewardLine(name)
	end
	return {}
end
