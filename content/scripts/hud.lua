-- The combat interface's places: the power grid bar, the purse meter of the campaign's top bar and
-- the battle's buttons, by layout name (GetImageLoc) and box (GetBox). Computed on each request,
-- so a refresh after a screen size change moves them.

local HUD_LOCATIONS = {
	-- the power grid: over the board in a battle, in the top bar on the campaign map
	combat_morale_bar = function() return Point(20, 12) end,
	morale_bar = function() return Point(ScreenSizeX() / 2 - 160, 8) end,
	morale_text = function() return Point(40, 40) end,
	morale_combat_text = function() return Point(40, 45) end,
	-- reputation and reactor cores in the top bar
	bank_rep_meter = function() return Point(ScreenSizeX() - 300, 26) end,
	cores = function() return Point(ScreenSizeX() - 170, 26) end,
	bankline1 = function() return Point(ScreenSizeX() - 235, 12) end,
	bankline2 = function() return Point(ScreenSizeX() - 105, 12) end,
	-- the battle's buttons
	action_end = function() return Point(20, ScreenSizeY() - 70) end,
	undo_loc = function() return Point(200, ScreenSizeY() - 65) end,
	undo_turn = function() return Point(360, ScreenSizeY() - 65) end,
	deploy_done = function() return Point(20, ScreenSizeY() - 70) end,
	combat_options = function() return Point(ScreenSizeX() - 80, 12) end,
	victory_done = function() return Point(ScreenSizeX() / 2 - 105, ScreenSizeY() - 120) end,
	editor_exit = function() return Point(ScreenSizeX() - 170, ScreenSizeY() - 60) end,
	done_testing = function() return Point(ScreenSizeX() - 170, ScreenSizeY() - 60) end,
}

local hudImageLoc = GetImageLoc
function GetImageLoc(name)
	local loc = HUD_LOCATIONS[name]
	if loc ~= nil then
		return loc()
	end
	return hudImageLoc(name)
end

local HUD_BOXES = {
	undo_turn_rect = function() return Rect2D(0, 0, 120, 40) end,
	undo_turn_rect_touch = function() return Rect2D(0, 0, 140, 60) end,
}

local hudBox = GetBox
function GetBox(name)
	local box = HUD_BOXES[name]
	if box ~= nil then
		return box()
	end
	return hudBox(name)
end
