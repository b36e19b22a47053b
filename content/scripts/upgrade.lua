-- The upgrade screen's layout: where its panels, slots, toggles, reactor, storage and test box
-- stand, relative to the window box "upgrade_box" (widgets.lua). Computed on each request, so a
-- layout refresh after a screen size change moves them.

local function Box()
	return GetBox("upgrade_box")
end

-- Points inside the window, from its top-left corner.
local function At(x, y)
	local b = Box()
	return Point(b.x + x, b.y + y)
end

local UPGRADE_LOCATIONS = {
	upgrade_skillbutton0 = function() return At(455, 160) end,
	upgrade_skillbutton1 = function() return At(705, 160) end,
	upgrade_skillbutton2 = function() return At(90, 52) end,
	upgrade_skillimage = function() return Point(55, 30) end,
	upgrade_upgrade_0 = function() return Point(0, 160) end,
	upgrade_upgrade_1 = function() return Point(118, 160) end,
	upgrade_health_loc = function() return At(455, 52) end,
	upgrade_movement_loc = function() return At(705, 52) end,
	upgrades_header = function() return At(445, 14) end,
	upgrade_reactor_bubbles = function() return At(350, 52) end,
	upgrade_reactor_gap = function() return Point(0, 21) end,
	reactor_header = function() return At(312, 14) end,
	reactor_header_gamepad = function() return At(172, 14) end,
	pilot_header = function() return At(20, 14) end,
	upgrade_pilotskill1_2 = function() return At(91, 262) end,
	upgrade_pilotskill2_2 = function() return At(91, 330) end,
	upgrade_pilotskill1_3 = function() return At(91, 250) end,
	upgrade_pilotskill2_3 = function() return At(91, 312) end,
	upgrade_pilotskill3_3 = function() return At(91, 374) end,
	upgrade_button = function() return At(323, 320) end,
	upgrade_platform_unit = function() return Point(0, -62) end,
	reactor_tooltip = function() return At(440, 60) end,
	reactor_undoTip = function() return At(440, 380) end,
	upgrade_healthTip = function() return At(455, 115) end,
	upgrade_moveTip = function() return At(705, 115) end,
	upgrade_classTip = function() return At(300, -20) end,
	upgrade_xpTip = function() return At(40, 230) end,
	upgrade_storage_up = function() return Point(ScreenSizeX() - 146, 425) end,
	upgrade_storage_down = function() return Point(ScreenSizeX() - 80, 425) end,
	upgrade_armory0 = function() return Point(ScreenSizeX() - 140, 125) end,
	upgrade_armory1 = function() return Point(ScreenSizeX() - 140, 235) end,
	upgrade_armory2 = function() return Point(ScreenSizeX() - 140, 345) end,
}

local UPGRADE_BOXES = {
	upgrade_skill_big = function() return Rect2D(0, 0, 230, 150) end,
	upgrade_skill_small = function() return Rect2D(0, 0, 122, 82) end,
	upgrade_upgrade_0 = function() return Rect2D(0, 0, 112, 56) end,
	upgrade_health_button = function() return Rect2D(0, 0, 112, 56) end,
	upgrade_movement_button = function() return Rect2D(0, 0, 112, 56) end,
	upgrade_reactor_box = function() return Rect2D(0, 0, 85, 55) end,
	upgrade_undo_box = function() return Rect2D(0, 0, 85, 40) end,
	reactor_box = function() local p = At(300, 40) return Rect2D(p.x, p.y, 130, 262) end,
	reactor_box_gamepad = function() local p = At(160, 40) return Rect2D(p.x, p.y, 130, 420) end,
	upgrade_armory = function() return Rect2D(ScreenSizeX() - 152, 80, 146, 420) end,
	upgrade_test = function() return Rect2D(ScreenSizeX() - 300, ScreenSizeY() - 104, 190, 90) end,
	upgrade_test_button = function() return Rect2D(ScreenSizeX() - 300, ScreenSizeY() - 104, 180, 90) end,
}

local UPGRADE_BUTTONS = {
	upgrade_skill = function() return Button(Rect2D(-1, -1, 0, 0), "", 9) end,
	upgrade_test = function() return Button(Rect2D(-1, -1, 180, 90), "", 11) end,
	upgrade_reactor = function() return Button(Rect2D(-1, -1, 85, 55), "", 12) end,
	upgrade_undo = function() return Button(Rect2D(-1, -1, 85, 40), "Upgrade_Undo", 12) end,
	upgrade_pilotName = function() return Button(Rect2D(-100, -100, 28, 28), "", 9) end,
	upgrade_pilotskill1 = function() return Button(Rect2D(-1, -1, 122, 56), "", 9) end,
	upgrade_pilotskill2 = function() return Button(Rect2D(-1, -1, 122, 56), "", 9) end,
	upgrade_pilotskill3 = function() return Button(Rect2D(-1, -1, 122, 56), "", 9) end,
	upgrade_health = function() return Button(Rect2D(-1, -1, 0, 0), "", 9) end,
	upgrade_move = function() return Button(Rect2D(-1, -1, 0, 0), "", 9) end,
	upgrade_storage_up = function() return Button(Rect2D(-1, -1, 56, 28), "", 9) end,
	upgrade_storage_down = function() return Button(Rect2D(-1, -1, 56, 28), "", 9) end,
}

local UPGRADE_TEXTS = {
	upgrade_pilotName = function() local p = At(152, 190) return Text("", p, 13) end,
	upgrade_pilotRank = function() local p = At(152, 218) return Text("", p, 10) end,
	upgrade_test_text = function() return Text("Upgrade_Test", Point(0, 0), 11) end,
	upgrade_move = function() return Text("Upgrade_MoveLabel", Point(0, 0), 9) end,
	upgrade_health = function() return Text("Upgrade_HealthLabel", Point(0, 0), 9) end,
	upgrade_health_num = function() return Text("", Point(0, 0), 9) end,
	inventory_new = function() return Text("Upgrade_New", Point(0, 0), 9) end,
}

-- The panel's separators: two points each.
local UPGRADE_LINES = {
	upgrade_divider_1 = function() return { At(15, 4), At(945, 4) } end,
	upgrade_divider_2 = function() return { At(300, 14), At(300, 474) } end,
	upgrade_divider_3 = function() return { At(432, 14), At(432, 474) } end,
	upgrade_divider_4 = function() return { At(445, 130), At(940, 130) } end,
	upgrade_divider_weapons = function() return { At(692, 150), At(692, 474) } end,
}

AddLayout("GetImageLoc", UPGRADE_LOCATIONS)

AddLayout("GetBox", UPGRADE_BOXES)

local upgradeButton = GetButton
function GetButton(id)
	local button = UPGRADE_BUTTONS[id]
	if button ~= nil then
		return button()
	end
	return upgradeButton(id)
end

AddLayout("GetTextData", UPGRADE_TEXTS)

local upgradeLine = GetLine
function GetLine(name)
	local line = UPGRADE_LINES[name]
	if line ~= nil then
		return line()
	end
	if upgradeLine ~= nil then
		return upgradeLine(name)
	end
	return {}
end
