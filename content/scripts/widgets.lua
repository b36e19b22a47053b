-- Buttons, tab places and rumbles of the engine's widgets, and a sample question.

-- Buttons by id: a text button over a rectangle (Button(Rect2D, text id, text size)) or an image
-- button (Button(image base name, Point)). Computed on each request, so a layout refresh after a
-- screen size change moves them.
local BUTTONS = {
	confirm_yes = function() return Button(Rect2D(0, 0, 120, 40), "Button_Yes", 12) end,
	confirm_no = function() return Button(Rect2D(0, 0, 120, 40), "Button_No", 12) end,
	confirm_ok = function() return Button(Rect2D(ScreenSizeX() / 2 - 60, 0, 120, 40), "Button_Ok", 12) end,
	upgrade_tab1 = function() return Button(Rect2D(0, 0, 110, 45), "Tab_Mech1", 12) end,
	upgrade_tab2 = function() return Button(Rect2D(0, 0, 110, 45), "Tab_Mech2", 12) end,
	upgrade_tab3 = function() return Button(Rect2D(0, 0, 110, 45), "Tab_Mech3", 12) end,
	sample_image = function() return Button("ui/button", Point(40, 40)) end,
	-- The profile and achievement windows: an achievement icon, the two tabs of the achievement
	-- window and the large closing button under a window's corner.
	achievement = function() return Button(Rect2D(-1, -1, 64, 64), "", 9) end,
	Button_MainSquads = function() return Button(Rect2D(-1, -1, 0, 0), "Button_MainSquads", 18) end,
	Ach_Global = function() return Button(Rect2D(-1, -1, 0, 0), "Ach_Global", 18) end,
	victory_done = function() return Button(Rect2D(-1, -1, 200, 79), "Stats_Done", 18) end,
}

function GetButton(id)
	local button = BUTTONS[id]
	if button ~= nil then
		return button()
	end
	return Button(Rect2D(-1, -1, 0, 0), "", 9)
end

-- Where the sliding window's tabs stand (looked up through GetImageLoc).
local TAB_LOCATIONS = {
	upgrade_tab1 = function() return Point(20, ScreenSizeY() - 380) end,
	upgrade_tab2 = function() return Point(20, ScreenSizeY() - 260) end,
	upgrade_tab3 = function() return Point(20, ScreenSizeY() - 140) end,
}

AddLayout("GetImageLoc", TAB_LOCATIONS)

local WIDGET_BOXES = {
	confirm_box = function() return Rect2D(ScreenSizeX() / 2 - 200, ScreenSizeY() / 2 - 100, 400, 200) end,
	profile_selector_window = function() return Rect2D(ScreenSizeX() / 2 - 280, ScreenSizeY() / 2 - 200, 560, 380) end,
	new_profile = function() return Rect2D(ScreenSizeX() / 2 - 250, ScreenSizeY() / 2 - 130, 500, 220) end,
	profile_window = function() return Rect2D(ScreenSizeX() / 2 - 250, ScreenSizeY() / 2 - 250, 500, 440) end,
	hangar_ach_display = function() return Rect2D(ScreenSizeX() / 2 - 510, 70, 1020, 590) end,
	-- The statistics window is 1120 wide where the screen has room, and keeps 20 free on each
	-- side of a narrower one (1024 wide at the least).
	stat_screen = function()
		local w = math.min(1120, ScreenSizeX() - 40)
		return Rect2D(math.floor(ScreenSizeX() / 2 - w / 2), 55, w, 600)
	end,
}
AddLayout("GetBox", WIDGET_BOXES)

-- Controller rumbles by event name: strength 0..1 and length in milliseconds.
local RUMBLES = {
	unit_death = { 0.6, 250 },
	building_damage = { 0.4, 150 },
}

function GetRumble(name)
	local r = RUMBLES[name]
	if r == nil then
		return JoyRumble(0, 0)
	end
	return JoyRumble(r[1], r[2])
end

-- The sample question, for trying the confirmation box from the developer console.
function AskSampleQuestion()
	AskConfirm("Sample_Question")
end
