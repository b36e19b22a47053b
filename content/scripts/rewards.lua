-- The places of the mission-end window, the time pod's panel, the island reward window and the
-- corporate store, by layout name (GetImageLoc), box (GetBox) and button (GetButton). Computed on
-- each request, so a refresh after a screen size change moves them.

local REWARD_LOCATIONS = {
	-- the mission-end window: objectives, pilots, people saved, the thumbnail and the CEO's line
	-- The first objective row stands below the title; the rows start higher for three objectives
	-- (10) and four or more (50, in a panel risen by 35), so at 162 even the highest clears the
	-- headline, and five rows still end above the pilots' separator.
	victory_reputation = function() return Point(ScreenSizeX() / 2 - 250, 162) end,
	victory_pilot = function() return Point(ScreenSizeX() / 2 - 540, 330) end,
	victory_civilians = function() return Point(ScreenSizeX() / 2 - 120, 370) end,
	victory_map = function() return Point(ScreenSizeX() / 2 + 104, 96) end,
	victory_ceo_portrait = function() return Point(ScreenSizeX() / 2 + 100, 530) end,
	-- the time pod
	pod_image = function() return Point(ScreenSizeX() / 2 - 520, 220) end,
	-- The pod's contents stand in one column (each tooltip opens to the right of its box): the
	-- second 140 below the first, so that a pilot's taller box and its shadow clear it.
	pod_reward = function() return Point(ScreenSizeX() / 2 - 219, 245) end,
	pod_reward2 = function() return Point(ScreenSizeX() / 2 - 219, 385) end,
}

AddLayout("GetImageLoc", REWARD_LOCATIONS)

local REWARD_BOXES = {
	victory_stats = function() return Rect2D(ScreenSizeX() / 2 - 560, 90, 640, 420) end,
	victory_map = function() return Rect2D(ScreenSizeX() / 2 + 100, 90, 530, 420) end,
	pod_door = function() return Rect2D(ScreenSizeX() / 2 - 490, 250, 120, 150) end,
	-- 110 shorter with one content: then it still holds a pilot's box and its shadow.
	pod_box = function() return Rect2D(ScreenSizeX() / 2 - 320, 200, 330, 300) end,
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
	victory_title = function() return Text("Victory_Title", Point(ScreenSizeX() / 2 - 240, 99), 20, ALIGN_CENTER) end,
	-- The heading of the people saved, 40 above their counter ("victory_civilians" image location).
	victory_civilians = function() return Text("Victory_Civilians", Point(ScreenSizeX() / 2 - 120, 330), 11, ALIGN_CENTER) end,
	victory_xp_solo = function() return Text("", Point(45, 85), 12, ALIGN_CENTER) end,
	-- The pod panel's title, centred over the panel, between the campaign's top bar and the
	-- panel's separator ("pod_line"). Arabic's marks above the letters reach 6 above the point and
	-- its lines are 35 high: at 68 they clear the panel's top frame (60, 2 wide), and the separator
	-- at 98 stays under them.
	pod_title = function() return Text("", Point(ScreenSizeX() / 2 - 240, 68), 18, ALIGN_CENTER) end,
	-- The heading of the pod's contents, centred at the top of "pod_box" (in the panel's
	-- coordinates, like the box).
	pod_contains = function() return Text("Pod_Contains", Point(ScreenSizeX() / 2 - 155, 208), 12, ALIGN_CENTER) end,
}

AddLayout("GetTextData", REWARD_TEXTS)

-- The mission-end window's separators: the one between the objectives and the pilots, and the one
-- between the pilots and the people saved (drawn 30 units further right).
local REWARD_LINES = {
	victory_horizontal = function() return { Point(ScreenSizeX() / 2 - 550, 290), Point(ScreenSizeX() / 2 + 70, 290) } end,
	victory_vertical = function() return { Point(ScreenSizeX() / 2 - 240, 300), Point(ScreenSizeX() / 2 - 240, 500) } end,
	-- the time pod's panel: under its title
	pod_line = function() return { Point(ScreenSizeX() / 2 - 550, 98), Point(ScreenSizeX() / 2 + 70, 98) } end,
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
