-- The front-end menus' places: the escape menu, the options window and its pages, the language
-- menu's buttons (each language's name in its own script), the calibration window and the
-- statistics window. Computed on each request, so a layout refresh after a screen size change
-- moves them.

local function top(h) return math.max(20, math.floor((ScreenSizeY() - h) / 2)) end

local MENU_BOXES = {
	-- The menu sets its box's width and left edge itself, centring it with the information panel
	-- beside it; what it takes from here is the height and, for the controller's hint row that
	-- starts at this box's right edge, where that row begins: under the menu, a little in from
	-- where the centred pair starts (a button 175 wide + 150, 25 apart from a panel of about 290).
	escape_box = function() return Rect2D(math.floor(ScreenSizeX() / 2) - 300, top(510), 0, 510) end,
	escape_info_box = function() return Rect2D(0, top(510), 0, 510) end,
	escape_options_box = function() return Rect2D(ScreenSizeX() / 2 - 310, top(560) + 15, 620, 540) end,
	escape_hotkeys_box = function() return Rect2D(ScreenSizeX() / 2 - 535, top(470), 1070, 470) end,
	escape_hdr_box = function() return Rect2D(ScreenSizeX() / 2 - 370, top(560), 740, 540) end,
}

AddLayout("GetBox", MENU_BOXES)

-- The escape menu's buttons keep their own rows; the menu centres them in its box.
local function escapeRow(n) return top(510) + 70 + 55 * n end

local MENU_BUTTONS = {
	escape_continue = function() return Button(Rect2D(0, escapeRow(0), 175, 50), "Escape_Continue", 12) end,
	escape_options = function() return Button(Rect2D(0, escapeRow(1), 175, 50), "Escape_Options", 12) end,
	escape_ach = function() return Button(Rect2D(0, escapeRow(2), 175, 50), "Escape_Achievements", 12) end,
	escape_menu = function() return Button(Rect2D(0, escapeRow(3), 175, 50), "Escape_MainMenu", 12) end,
	escape_quit = function() return Button(Rect2D(0, escapeRow(4), 175, 50), "Escape_Quit", 12) end,
	escape_abandon = function() return Button(Rect2D(0, escapeRow(5) + 40, 175, 50), "Escape_Abandon", 12) end,
	escape_exit_editor = function() return Button(Rect2D(0, escapeRow(0), 175, 50), "Escape_ExitEditor", 12) end,
	escape_exit_editmode = function() return Button(Rect2D(0, escapeRow(1), 175, 50), "Escape_ExitEditMode", 12) end,
	escape_language = function() return Button(Rect2D(0, 0, 220, 35), "Options_Language", 12) end,
	escape_hotkeys = function() return Button(Rect2D(0, 0, 220, 35), "Options_Hotkeys", 12) end,
	escape_default = function() return Button(Rect2D(0, 0, 220, 35), "Options_DefaultRes", 12) end,
	escape_scale = function() return Button(Rect2D(0, 0, 220, 35), "", 12) end,
	escape_hdr = function() return Button(Rect2D(0, 0, 160, 35), "Options_Brightness", 12) end,
	-- the language menu: the text of each is the language's own name
	English = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_English", 12) end,
	Chinese_Simplified = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Chinese_Simplified", 12) end,
	Chinese_Traditional = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Chinese_Traditional", 12) end,
	French = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_French", 12) end,
	German = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_German", 12) end,
	Italian = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Italian", 12) end,
	Polish = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Polish", 12) end,
	Portuguese_Brazil = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Portuguese_Brazil", 12) end,
	Russian = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Russian", 12) end,
	Spanish = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Spanish", 12) end,
	Spanish_LatAm = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Spanish_LatAm", 12) end,
	Japanese = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Japanese", 12) end,
	Korean = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Korean", 12) end,
	Swedish = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Swedish", 12) end,
	Thai = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Thai", 12) end,
	Turkish = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Turkish", 12) end,
	Arabic = function() return Button(Rect2D(0, 0, 220, 50), "Language_Name_Arabic", 12) end,
	-- the statistics window
	stats_squad_button = function() return Button(Rect2D(0, 0, 200, 30), "StatScreen_Change_Squad", 12) end,
	stats_pilot_button = function() return Button(Rect2D(0, 0, 200, 30), "StatScreen_Change_Pilot", 12) end,
	stats_list_button = function() return Button(Rect2D(0, 0, 160, 30), "StatScreen_Back_To_List", 12) end,
	stat_button = function() return Button(Rect2D(0, 0, 100, 88), "", 12) end,
}

local menuButton = GetButton
function GetButton(id)
	local b = MENU_BUTTONS[id]
	if b ~= nil then
		return b()
	end
	return menuButton(id)
end

local MENU_LOCATIONS = {
	escape_musicbar = function() return Point(ScreenSizeX() / 2 + 300, top(560) + 420) end,
}

AddLayout("GetImageLoc", MENU_LOCATIONS)

-- Lines by name: the escape menu's rule under its title and the one above "Abandon".
local MENU_LINES = {
	escape_line = function() return { Point(0, top(510) + 50), Point(1, top(510) + 50) } end,
	escape_abandon_line = function() return { Point(0, escapeRow(5) + 20), Point(1, escapeRow(5) + 20) } end,
}

local menuLine = GetLine
function GetLine(name)
	local l = MENU_LINES[name]
	if l ~= nil then
		return l()
	end
	if menuLine ~= nil then
		return menuLine(name)
	end
	return {}
end
