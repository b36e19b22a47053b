-- The upgrade screen's layout: where its panels, slots, toggles, reactor, storage and test box
-- stand, relative to the window box "upgrade_box". Computed on each request, so a layout refresh
-- after a screen size change moves them.
--
-- Two arrangements. Where the screen is wide enough, the box takes the width between the mech
-- tabs and the storage column on the right, and the columns inside stand well apart. On a
-- narrower screen (down to the 1024 wide smallest window) that box would be narrower than the two
-- weapon slots side by side need, so the box moves left next to the tabs and takes the whole width,
-- its columns close up, and the storage becomes a row under the box.

-- The width the roomy columns need: the second weapon slot ends at 705 + 230, plus a margin.
local WIDE_CONTENT = 950

local function Narrow()
	return ScreenSizeX() - 320 < WIDE_CONTENT
end

-- With the controller the window's frame stands 160 right of the box and reaches 30 past it, the
-- reactor with its two controller rows moves into the pilot's column (left of the pilot, who moves
-- right), and the hints Close, Test mech and Customize stand in a column right of the frame. On a
-- wide screen the box starts further left and is wider than with the mouse, so that the column of
-- hints and the storage picker fit right of the frame, and the reactor and the pilot side by side
-- left of the frame's line; the close arrangement of a narrow screen is kept as it is.
-- STAND-IN: no controller arrangement for a screen narrower than 1270: there the close one is used,
-- whose frame (160 right of the box, 30 past it) reaches past the screen's right edge with the
-- hint column right of it; a narrow controller layout (the hints under the frame) is missing.
local function Pad()
	return IsGamepad ~= nil and IsGamepad() and not Narrow()
end

local function UpgradeBox()
	if Pad() then
		return Rect2D(60, 112, ScreenSizeX() - 280, ScreenSizeY() - 232)
	end
	if Narrow() then
		return Rect2D(140, 112, ScreenSizeX() - 150, ScreenSizeY() - 282)
	end
	-- The title tab stands above the box: the box starts low enough that the campaign's top bar,
	-- drawn after the squad's windows, leaves the title free.
	return Rect2D(160, 112, ScreenSizeX() - 320, ScreenSizeY() - 232)
end

local function Box()
	return UpgradeBox()
end

-- Points inside the window, from its top-left corner.
local function At(x, y)
	local b = Box()
	return Point(b.x + x, b.y + y)
end

-- Each arrangement is drawn for the box of its smallest screen: the roomy one for the 960 wide box
-- of a 1280 screen, the close one for the 874 wide box of a 1024 screen. Left to right: the pilot
-- up to the reactor's left line, the reactor up to its right line, the first weapon (with the health
-- upgrade above it) up to the weapons' line, the second weapon (with the move upgrade) to the right
-- edge. Inside the columns the close one shifts the roomy places (pilot, reactor, first, second);
-- the frame's header and rule start a little right of the reactor's right line, the full-width
-- separators end a margin before the box's right edge. A wider box (a larger screen) spreads the
-- lines in proportion and moves each column's contents with its centre, so the columns share the
-- whole box instead of keeping to its top-left corner.
local ROOMY = { width = 960, pilot = 0, reactor = 0, first = 0, second = 0, pilotHeader = 20,
                reactorLeft = 300, reactorRight = 432, weapons = 692, frameIndent = 13, margin = 15 }
-- The controller's: a wider box (1000 on a 1280 screen), the columns right of the reactor's line
-- moved 70 right, so that the reactor (165 to 355) and the pilot (right of it, shifted by the
-- screen as it shifts the pilot 130) share the column left of that line.
local PAD = { width = 1000, pilot = 0, reactor = 0, first = 70, second = 70, pilotHeader = 20,
              reactorLeft = 300, reactorRight = 502, weapons = 762, frameIndent = 13, margin = 15 }
local CLOSE = { width = 874, pilot = -10, reactor = -60, first = -71, second = -75, pilotHeader = 10,
                reactorLeft = 240, reactorRight = 372, weapons = 617, frameIndent = 2, margin = 10 }

local function Cols()
	local a = Pad() and PAD or (Narrow() and CLOSE or ROOMY)
	local w = Box().w
	local function spread(x)
		return math.floor(x * w / a.width + 0.5)
	end
	local function shift(left, right)
		local centre = math.floor((left + right) / 2)
		return spread(centre) - centre
	end
	local padPilot = 0
	if Pad() then
		-- The pilot's slot (at 90, 122 wide, moved 130 by the screen) centred between the
		-- reactor's right edge (355) and the reactor's line.
		padPilot = math.floor((355 + spread(a.reactorRight)) / 2) - (90 + 130 + 61)
	end
	return {
		pilot = a.pilot + (Pad() and padPilot or shift(0, a.reactorLeft)),
		reactor = a.reactor + shift(a.reactorLeft, a.reactorRight),
		first = a.first + shift(a.reactorRight, a.weapons),
		second = a.second + shift(a.weapons, a.width),
		pilotHeader = a.pilotHeader,
		reactorLeft = spread(a.reactorLeft),
		reactorRight = spread(a.reactorRight),
		weapons = spread(a.weapons),
		frame = spread(a.reactorRight) + a.frameIndent,
		-- The frame reaches 30 past the box with the controller.
		right = w - a.margin + (Pad() and 30 or 0),
		-- The frame's left edge with the controller.
		left = Pad() and 160 or 0,
	}
end

-- Where the vertical separators end: near the box's bottom.
local function LineEnd()
	if Narrow() then
		return Box().h - 8
	end
	return Box().h - 14
end

local function Pilot(x, y) return At(x + Cols().pilot, y) end
local function Reactor(x, y) return At(x + Cols().reactor, y) end
local function First(x, y) return At(x + Cols().first, y) end
local function Second(x, y) return At(x + Cols().second, y) end

-- The storage: a column right of the box, or a row under it on a narrow screen.
local function Armory()
	if Pad() then
		-- Right of the frame (the screen draws it 30 further right with the controller).
		local b = Box()
		return Rect2D(b.x + b.w + 10, 80, 146, 420)
	end
	if Narrow() then
		local b = Box()
		return Rect2D(b.x, b.y + b.h + 6, 478, ScreenSizeY() - (b.y + b.h + 6) - 4)
	end
	return Rect2D(ScreenSizeX() - 152, 80, 146, 420)
end

local function ArmoryItem(k)
	local a = Armory()
	if Pad() then
		return Point(a.x + 12, 125 + 110 * k)
	end
	if Narrow() then
		return Point(a.x + 12 + 132 * k, a.y + 38)
	end
	return Point(ScreenSizeX() - 140, 125 + 110 * k)
end

local function ArmoryPage(down)
	local a = Armory()
	if Pad() then
		return Point(a.x + (down and 72 or 6), 425)
	end
	if Narrow() then
		return Point(a.x + 410, a.y + (down and 84 or 44))
	end
	return Point(ScreenSizeX() - (down and 80 or 146), 425)
end

local UPGRADE_LOCATIONS = {
	upgrade_skillbutton0 = function() return First(455, 160) end,
	upgrade_skillbutton1 = function() return Second(705, 160) end,
	upgrade_skillbutton2 = function() return Pilot(90, 52) end,
	upgrade_skillimage = function() return Point(55, 30) end,
	upgrade_upgrade_0 = function() return Point(0, 160) end,
	upgrade_upgrade_1 = function() return Point(118, 160) end,
	upgrade_health_loc = function() return First(455, 52) end,
	upgrade_movement_loc = function() return Second(705, 52) end,
	upgrades_header = function() return At(Cols().frame, 14) end,
	-- (The screen moves the pips 202 left and 40 down with the controller: into the reactor's
	-- controller box at 165.)
	upgrade_reactor_bubbles = function()
		if Pad() then return At(180 + 202, 52) end
		return Reactor(350, 52)
	end,
	upgrade_reactor_gap = function() return Point(0, 21) end,
	reactor_header = function() return At(Cols().reactorLeft + 12, 14) end,
	reactor_header_gamepad = function() return At(Pad() and 175 or 172, 14) end,
	-- With the controller the screen moves the pilot's header 130 right, with the pilot.
	pilot_header = function()
		if Pad() then return Pilot(80, 14) end
		return At(Cols().pilotHeader, 14)
	end,
	upgrade_pilotskill1_2 = function() return Pilot(91, 262) end,
	upgrade_pilotskill2_2 = function() return Pilot(91, 330) end,
	upgrade_pilotskill1_3 = function() return Pilot(91, 250) end,
	upgrade_pilotskill2_3 = function() return Pilot(91, 312) end,
	upgrade_pilotskill3_3 = function() return Pilot(91, 374) end,
	upgrade_button = function() return Reactor(323, 320) end,
	upgrade_platform_unit = function() return Point(0, -62) end,
	reactor_tooltip = function() return At(Cols().reactorRight + 8, 60) end,
	reactor_undoTip = function() return At(Cols().reactorRight + 8, 380) end,
	upgrade_healthTip = function() return First(455, 115) end,
	upgrade_moveTip = function() return Second(705, 115) end,
	upgrade_classTip = function() return At(300, -20) end,
	upgrade_xpTip = function() return Pilot(40, 230) end,
	upgrade_storage_up = function() return ArmoryPage(false) end,
	upgrade_storage_down = function() return ArmoryPage(true) end,
	upgrade_armory0 = function() return ArmoryItem(0) end,
	upgrade_armory1 = function() return ArmoryItem(1) end,
	upgrade_armory2 = function() return ArmoryItem(2) end,
}

local UPGRADE_BOXES = {
	upgrade_skill_big = function() return Rect2D(0, 0, 230, 150) end,
	upgrade_skill_small = function() return Rect2D(0, 0, 122, 82) end,
	upgrade_upgrade_0 = function() return Rect2D(0, 0, 112, 56) end,
	upgrade_health_button = function() return Rect2D(0, 0, 112, 56) end,
	upgrade_movement_button = function() return Rect2D(0, 0, 112, 56) end,
	upgrade_reactor_box = function() return Rect2D(0, 0, 85, 55) end,
	upgrade_undo_box = function() return Rect2D(0, 0, 85, 40) end,
	reactor_box = function()
		local c = Cols()
		local p = At(c.reactorLeft, 40)
		return Rect2D(p.x, p.y, c.reactorRight - c.reactorLeft - 2, 262)
	end,
	-- With the controller the reactor stands at the frame's left edge (the screen widens it by 15).
	reactor_box_gamepad = function()
		local p = Pad() and At(165, 40) or Pilot(160, 40)
		return Rect2D(p.x, p.y, Pad() and 175 or 130, math.min(420, Box().h - 50))
	end,
	upgrade_box = function() return UpgradeBox() end,
	upgrade_armory = function() return Armory() end,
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
	-- The name's rename icon stands 15 above the name's line: 194 keeps it clear of the pilot
	-- portrait's frame, whose bottom edge ends at 52 + 125.
	upgrade_pilotName = function() local p = Pilot(152, 194) return Text("", p, 13) end,
	upgrade_pilotRank = function() local p = Pilot(152, 218) return Text("", p, 10) end,
	upgrade_test_text = function() return Text("Upgrade_Test", Point(0, 0), 11) end,
	upgrade_move = function() return Text("Upgrade_MoveLabel", Point(0, 0), 9) end,
	upgrade_health = function() return Text("Upgrade_HealthLabel", Point(0, 0), 9) end,
	upgrade_health_num = function() return Text("", Point(0, 0), 9) end,
	inventory_new = function() return Text("Upgrade_New", Point(0, 0), 9) end,
}

-- The panel's separators: two points each.
local UPGRADE_LINES = {
	upgrade_divider_1 = function() return { At(Cols().left + 15, 4), At(Cols().right, 4) } end,
	upgrade_divider_2 = function() return { At(Cols().reactorLeft, 14), At(Cols().reactorLeft, LineEnd()) } end,
	upgrade_divider_3 = function() return { At(Cols().reactorRight, 14), At(Cols().reactorRight, LineEnd()) } end,
	upgrade_divider_4 = function() return { At(Cols().frame, 130), At(Cols().right - 5, 130) } end,
	upgrade_divider_weapons = function() return { At(Cols().weapons, 150), At(Cols().weapons, LineEnd()) } end,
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
