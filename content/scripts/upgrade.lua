-- The upgrade screen's layout: where its panels, slots, toggles, reactor, storage and test box
-- stand, relative to the window box "upgrade_box". Computed on each request, so a layout refresh
-- after a screen size change (or a change of the input device) moves them.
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
-- right), and the hints Close, Test mech and Customize stand in a column right of the frame, where
-- the storage picker stands too while it is open (the column of hints is not shown then). On a
-- wide screen the box starts further left and is wider than with the mouse, and the reactor and
-- the pilot stand side by side left of the frame's line. On a narrower screen the frame cannot
-- hold the reactor, the pilot and the two weapons and leave that column free right of it: the
-- reactor stands left of the frame, under the title bar's mech boxes (the box's first 160 units,
-- which the frame leaves out, and the tabs are not shown with the controller), and the frame holds
-- the pilot and the weapons.
local function Pad()
	return IsGamepad ~= nil and IsGamepad()
end

-- By touch the screen raises most of the panel's parts by 32 and makes every button 32 taller,
-- and its frame reaches 32 above the box and 64 below it; the test box comes 54 lower than its
-- place and 32 taller. The box starts 32 lower than with the mouse (the frame's top and the title
-- above it stay under the campaign's top bar), the buttons' boxes are smaller and the columns'
-- parts stand closer, so that the frame ends high enough for the test box (and on a narrow screen
-- the storage row) under it.
local function Touch()
	return IsTouch ~= nil and IsTouch() and not Pad()
end

-- How far the touch frame reaches below the box.
local TOUCH_BELOW = 64

local function UpgradeBox()
	if Pad() then
		if Narrow() then
			-- The reactor (190 wide with the screen's widening) from 5 to 195, the frame from 200
			-- (160 right of the box), ending 168 short of the screen's right edge: the picker (140
			-- wide, its shadow hanging 18 past it) or the column of hints 10 right of it.
			return Rect2D(40, 112, ScreenSizeX() - 238, ScreenSizeY() - 232)
		end
		return Rect2D(60, 112, ScreenSizeX() - 280, ScreenSizeY() - 232)
	end
	-- The title tab stands above the box: the box starts low enough that the campaign's top bar,
	-- drawn after the squad's windows, leaves the title free.
	local x = Narrow() and 140 or 160
	local w = Narrow() and ScreenSizeX() - 150 or ScreenSizeX() - 320
	if Touch() then
		-- The frame (32 above the box) ends 164 above the screen's bottom: room for the test box
		-- and the storage row (its items, and its page line under them) under it.
		return Rect2D(x, 144, w, ScreenSizeY() - 144 - 164 - TOUCH_BELOW)
	end
	if Narrow() then
		return Rect2D(x, 112, w, ScreenSizeY() - 282)
	end
	return Rect2D(x, 112, w, ScreenSizeY() - 232)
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
-- moved right, so that the reactor (165 to 355) and the pilot (right of it, shifted by the screen
-- as it shifts the pilot 130) share the column left of that line; the pilot's column 160 wide (its
-- name and rename icon side by side need it). pilotLeft: where the pilot's column starts.
local PAD = { width = 1000, pilot = 0, reactor = 0, first = 76, second = 66, pilotHeader = 20,
              reactorLeft = 300, reactorRight = 515, weapons = 766, frameIndent = 13, margin = 15,
              pilotLeft = 355, reactorX = 165 }
-- The controller's on a narrow screen (a 786 wide box on a 1024 screen): the reactor left of the
-- frame (from 35 left of the box), the pilot's column 160 wide from the frame's left edge (160) to
-- its line at 320, and the two weapons right of that line, the first inside the weapons' focus
-- frame, the second ending 10 short of the window's frame (5 inside the focus frame).
local PAD_CLOSE = { width = 786, pilot = 0, reactor = 0, first = -119, second = -129, pilotHeader = 20,
                    reactorLeft = 160, reactorRight = 320, weapons = 571, frameIndent = 13, margin = 15,
                    pilotLeft = 160, reactorX = -35 }
local CLOSE = { width = 874, pilot = -10, reactor = -60, first = -71, second = -75, pilotHeader = 10,
                reactorLeft = 240, reactorRight = 372, weapons = 617, frameIndent = 2, margin = 10 }

local function Cols()
	local a
	if Pad() then
		a = Narrow() and PAD_CLOSE or PAD
	else
		a = Narrow() and CLOSE or ROOMY
	end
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
		-- The pilot's slot (at 90, 122 wide, moved 130 by the screen) centred in its column:
		-- from the reactor's right edge (or the frame's left one) to the reactor's line.
		padPilot = math.floor((a.pilotLeft + spread(a.reactorRight)) / 2) - (90 + 130 + 61)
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
		-- The controller's reactor box: its left edge.
		padReactor = a.reactorX or 0,
	}
end

-- Where the vertical separators end: near the box's bottom.
local function LineEnd()
	if Touch() then
		-- (The screen draws the reactor's lines 64 further down: past its Take out button.)
		return Box().h - 6
	end
	if Narrow() then
		return Box().h - 8
	end
	return Box().h - 14
end

-- A height by the input device: by touch the screen makes each of these 32 taller or moves it, and
-- the columns' parts stand closer.
local function ByTouch(touch, other)
	if Touch() then
		return touch
	end
	return other
end

local function Pilot(x, y) return At(x + Cols().pilot, y) end
local function Reactor(x, y) return At(x + Cols().reactor, y) end
local function First(x, y) return At(x + Cols().first, y) end
local function Second(x, y) return At(x + Cols().second, y) end

-- The storage: a column right of the box, or a row under it on a narrow screen.
local function Armory()
	local b = Box()
	if Pad() then
		-- The screen draws it 30 further right with the controller: 10 right of the frame (which
		-- reaches 30 past the box), on a narrow screen 140 wide.
		if Narrow() then
			return Rect2D(b.x + b.w + 10, 80, 140, 420)
		end
		return Rect2D(b.x + b.w + 10, 80, 146, 420)
	end
	if Narrow() then
		-- Under the frame, which by touch reaches further down.
		local top = b.y + b.h + ByTouch(TOUCH_BELOW, 0) + 6
		return Rect2D(b.x, top, 478, ScreenSizeY() - top - 4)
	end
	return Rect2D(ScreenSizeX() - 152, 80, 146, 420)
end

local function ArmoryItem(k)
	local a = Armory()
	if Pad() then
		return Point(a.x + 12, a.y + 45 + 110 * k)
	end
	if Narrow() then
		-- By touch the row is lower: the items stand closer to its header, over its page line.
		return Point(a.x + 12 + 132 * k, a.y + ByTouch(32, 38))
	end
	return Point(ScreenSizeX() - 140, 125 + 110 * k)
end

local function ArmoryPage(down)
	local a = Armory()
	if Pad() then
		return Point(a.x + (down and 72 or 6), a.y + 345)
	end
	if Narrow() then
		return Point(a.x + 410, a.y + (down and 84 or 44))
	end
	return Point(ScreenSizeX() - (down and 80 or 146), 425)
end

-- The test box's top: under the box, or by touch (which draws it 54 lower) under the frame.
local function TestTop()
	if Touch() then
		local b = Box()
		return b.y + b.h + TOUCH_BELOW + 6 - 54
	end
	return ScreenSizeY() - 104
end

local UPGRADE_LOCATIONS = {
	-- By touch the weapons stand higher: their health and move toggles above them end at 82
	-- (raised 32 by the screen), their line at 90.
	upgrade_skillbutton0 = function() return First(455, ByTouch(98, 160)) end,
	upgrade_skillbutton1 = function() return Second(705, ByTouch(98, 160)) end,
	upgrade_skillbutton2 = function() return Pilot(90, 52) end,
	upgrade_skillimage = function() return Point(55, 30) end,
	upgrade_upgrade_0 = function() return Point(0, ByTouch(154, 160)) end,
	-- By touch the screen lowers the second upgrade by 32 (room for a taller first one over it);
	-- here the two stand side by side, so it is placed 32 higher to keep the row.
	upgrade_upgrade_1 = function() return Point(118, ByTouch(154 - 32, 160)) end,
	upgrade_health_loc = function() return First(455, 52) end,
	upgrade_movement_loc = function() return Second(705, 52) end,
	upgrades_header = function() return At(Cols().frame, 14) end,
	-- (The screen moves the pips 202 left and 40 down with the controller: into the reactor's
	-- controller box, 15 in from its left edge.)
	upgrade_reactor_bubbles = function()
		if Pad() then return At(Cols().padReactor + 15 + 202, 52) end
		return Reactor(350, 52)
	end,
	upgrade_reactor_gap = function() return Point(0, 21) end,
	reactor_header = function() return At(Cols().reactorLeft + 12, 14) end,
	reactor_header_gamepad = function() return At(Pad() and Cols().padReactor + 10 or 172, 14) end,
	-- With the controller the screen moves the pilot's header 130 right, with the pilot.
	pilot_header = function()
		if Pad() then return Pilot(80, 14) end
		return At(Cols().pilotHeader, 14)
	end,
	-- By touch the screen raises the first of two skills and the third of three by 32 and lowers
	-- the second of three by 32, each 62 high: they stand at 204, 270 and 336, under the rank.
	upgrade_pilotskill1_2 = function() return Pilot(91, ByTouch(236, 262)) end,
	upgrade_pilotskill2_2 = function() return Pilot(91, ByTouch(270, 330)) end,
	upgrade_pilotskill1_3 = function() return Pilot(91, ByTouch(204, 250)) end,
	upgrade_pilotskill2_3 = function() return Pilot(91, ByTouch(238, 312)) end,
	upgrade_pilotskill3_3 = function() return Pilot(91, ByTouch(368, 374)) end,
	-- Install (68 high by touch) under the pips, which end at 244; the screen puts Take out (58
	-- high) 97 under it.
	upgrade_button = function() return Reactor(323, ByTouch(248, 320)) end,
	upgrade_platform_unit = function() return Point(0, -62) end,
	-- (The screen moves it 20 right and 50 up with the controller.) Left of the frame the
	-- reactor's tooltip stands right of the reactor's box.
	reactor_tooltip = function()
		if Pad() and Narrow() then return At(Cols().padReactor + 190 + 8 - 20, 110) end
		return At(Cols().reactorRight + 8, 60)
	end,
	reactor_undoTip = function() return At(Cols().reactorRight + 8, ByTouch(345, 380)) end,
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
	-- A toggle, and a pilot's skill: 32 taller by touch.
	upgrade_upgrade_0 = function() return Rect2D(0, 0, 112, ByTouch(30, 56)) end,
	upgrade_health_button = function() return Rect2D(0, 0, 112, 56) end,
	upgrade_movement_button = function() return Rect2D(0, 0, 112, 56) end,
	upgrade_reactor_box = function() return Rect2D(0, 0, 85, ByTouch(36, 55)) end,
	upgrade_undo_box = function() return Rect2D(0, 0, 85, ByTouch(26, 40)) end,
	reactor_box = function()
		local c = Cols()
		local p = At(c.reactorLeft, ByTouch(8, 40))
		return Rect2D(p.x, p.y, c.reactorRight - c.reactorLeft - 2, ByTouch(236, 262))
	end,
	-- With the controller the reactor stands at the frame's left edge, or on a narrow screen left
	-- of the frame (the screen widens it by 15).
	reactor_box_gamepad = function()
		local p = Pad() and At(Cols().padReactor, 40) or Pilot(160, 40)
		return Rect2D(p.x, p.y, Pad() and 175 or 130, math.min(420, Box().h - 50))
	end,
	upgrade_box = function() return UpgradeBox() end,
	upgrade_armory = function() return Armory() end,
	upgrade_test = function() return Rect2D(ScreenSizeX() - 300, TestTop(), 190, 90) end,
	upgrade_test_button = function() return Rect2D(ScreenSizeX() - 300, TestTop(), 180, 90) end,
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
	upgrade_divider_4 = function() return { At(Cols().frame, ByTouch(90, 130)), At(Cols().right - 5, ByTouch(90, 130)) } end,
	upgrade_divider_weapons = function()
		return { At(Cols().weapons, ByTouch(96, 150)), At(Cols().weapons, LineEnd()) }
	end,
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
