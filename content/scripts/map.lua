-- The campaign map's screen: where the world map's islands, the top bar, the mission window, the
-- island window and the warnings stand, the region colours, and the voice lines the pilots and the
-- CEOs say when the program reports an event.

-- ------------------------------------------------------------------ places

-- World-map pictures (150 x 110) and their island-view pictures (three times as large, drawn at a
-- third) share one place each; the final island sits between them.
local ISLAND_PLACES = { Point(20, 10), Point(290, 0), Point(10, 170), Point(300, 165), Point(210, 118) }

local MAP_LOCATIONS = {
	options_menu = function() return Point(ScreenSizeX() - 60, 12) end,
	peopleline1 = function() return Point(500, 12) end,
	peopleline2 = function() return Point(500, 46) end,
	-- The people count is centred between its separator and the bar's right end (685 in these
	-- shifted coordinates), so a long count never reaches back over the grid's defence.
	top_people = function() return Point(592, 30) end,
	top_people_tip = function() return Point(540, 70) end,
	top_timer_tip = function() return Point(720, 70) end,
	-- The open mission window with its board preview beside it (420 + 20 + 530 wide), centred.
	mission_info_location = function() return Point(ScreenSizeX() / 2 - 485, 110) end,
	map_mission_secondary = function() return Point(0, 150) end,
	event_queue = function() return Point(20, 120) end,
	-- The radio box of a screen that does not place it itself (the battle's pilots): at the lower
	-- left, between the unit panel and the turn buttons. The portrait and its name plate (145 high)
	-- end at Y - 70, above Undo Move (from Y - 65), which they would otherwise hide.
	voice_portrait = function() return Point(250, ScreenSizeY() - 215) end,
	-- The right end of a mission window's CEO briefing (the box opens to its left), under the window
	-- and its map preview when the window has its usual "map_info" width; a wider window moves it
	-- right by half the extra width.
	mission_ceo_portrait = function() return Point(ScreenSizeX() / 2 + 360, ScreenSizeY() - 200) end,
	-- The top bar's own items, in the bar's coordinates: the purse, then the grid.
	-- Each count is centred between its separators (the bar's left end, "bankline1", "bankline2"),
	-- so neither icon stands over a separator. The counts, the people's too, and the separators
	-- (25 high) stand on the middle of the bar ("top_bar": 52 high from 4), clear of its frame.
	bank_rep_meter = function() return Point(56, 30) end,
	cores = function() return Point(167, 30) end,
	bankline1 = function() return Point(112, 17) end,
	bankline2 = function() return Point(222, 17) end,
	morale_bar = function() return Point(250, 10) end,
}
for i = 0, 3 do
	MAP_LOCATIONS["island_warning_" .. i] = function() return Point(ScreenSizeX() - 390, 90) end
end
for i = 0, 4 do
	MAP_LOCATIONS["strategy/island1x_" .. i .. ".png"] = function() return ISLAND_PLACES[i + 1] end
	MAP_LOCATIONS["strategy/island1x_" .. i .. "_out.png"] = function() return ISLAND_PLACES[i + 1] end
end
for i = 0, 3 do
	MAP_LOCATIONS["strategy/island" .. i .. ".png"] = function() return ISLAND_PLACES[i + 1] end
end

AddLayout("GetImageLoc", MAP_LOCATIONS)

local MAP_BOXES = {
	top_bar = function() return Rect2D(0, 6, 720, 52) end,
	map_info = function() return Rect2D(0, 0, 420, 200) end,
	map_offensive = function() return Rect2D(0, 0, 360, 120) end,
	-- The board preview holds a whole board drawn at full size (512 x 403) inside its frame.
	map_hologram = function() return Rect2D(440, 0, 530, 420) end,
	mission_box = function() return Rect2D(0, 0, 420, 200) end,
	-- The island window at the island's end, in the corner beside the island: the store and leave
	-- buttons (250 x 45 each, 25 in from the box's corner, 10 apart). With a reward to claim it
	-- stands 50 lower and still ends above the screen's bottom.
	select_mission_holder = function() return Rect2D(ScreenSizeX() - 320, ScreenSizeY() - 215, 300, 150) end,
}

AddLayout("GetBox", MAP_BOXES)

-- The island window's buttons, laid out by the island window inside "select_mission_holder".
local MAP_BUTTONS = {
	select_mission_store = function() return Button(Rect2D(0, 0, 250, 45), "Button_Store", 12) end,
	select_mission_reward = function() return Button(Rect2D(0, 0, 250, 45), "Button_Reward", 12) end,
	select_mission_leave = function() return Button(Rect2D(0, 0, 250, 45), "Button_LeaveIsland", 12) end,
}

local mapButton = GetButton
function GetButton(id)
	local b = MAP_BUTTONS[id]
	if b ~= nil then
		return b()
	end
	return mapButton(id)
end

local MAP_TEXTS = {
	map_offensive_title = function() return Text("Incident_Warning_Title", Point(0, 14), 18) end,
	map_offensive_text = function()
		local t = Text("Incident_Warning", Point(18, 48), 12)
		t.width = 324
		return t
	end,
}

AddLayout("GetTextData", MAP_TEXTS)

-- The island view's fine shift of each island's centre.
Island_Magic = { Point(0, 0), Point(0, 0), Point(0, 0), Point(0, 0) }

-- ------------------------------------------------------------------ colours

local COLORS = {
	region_dark = GL_Color(52, 64, 78),
	region_red = GL_Color(150, 58, 52),
	region_red_OL = GL_Color(242, 82, 78),
	region_red_highlight = GL_Color(250, 140, 110),
	region_green = GL_Color(58, 128, 60),
	region_green_OL = GL_Color(100, 221, 78),
	region_green_highlight = GL_Color(150, 240, 120),
	region_lost = GL_Color(70, 58, 110),
	region_lost_OL = GL_Color(126, 115, 204),
	-- Colour-blind forms: orange and blue in place of red and green.
	region_dark_cb = GL_Color(52, 64, 78),
	region_red_cb = GL_Color(170, 100, 30),
	region_red_OL_cb = GL_Color(255, 170, 60),
	region_red_highlight_cb = GL_Color(255, 200, 120),
	region_green_cb = GL_Color(40, 90, 160),
	region_green_OL_cb = GL_Color(90, 160, 255),
	region_green_highlight_cb = GL_Color(150, 200, 255),
	region_lost_cb = GL_Color(70, 58, 110),
	region_lost_OL_cb = GL_Color(126, 115, 204),
}

local otherColor = GetColor
function GetColor(name)
	local c = COLORS[name]
	if c ~= nil then
		return c
	end
	if otherColor ~= nil then
		return otherColor(name)
	end
	return GL_Color(255, 255, 255)
end

-- ------------------------------------------------------------------ voice lines

-- Each event: who speaks ("mech": the unit named by the event, else the first mech; "ceo": the
-- current corporation's CEO) and the text ids of the lines to choose from. A line is looked up when
-- the event is raised, so it is said in the language the player has chosen at that moment.
local VOICE = {
	MissionStart = { "mech", { "Dialog_Pilot_MissionStart_1", "Dialog_Pilot_MissionStart_2" } },
	Mission_Repair_Start = { "mech", { "Dialog_Pilot_Mission_Repair_Start_1" } },
	Mission_Repair_Response = { "ceo", { "Dialog_CEO_Mission_Repair_Response_1" } },
	MissionFinal_Start = { "mech", { "Dialog_Pilot_MissionFinal_Start_1" } },
	MissionFinal_StartResponse = { "ceo", { "Dialog_CEO_MissionFinal_StartResponse_1" } },
	MissionFinal_CaveStart = { "mech", { "Dialog_Pilot_MissionFinal_CaveStart_1" } },
	Emerge_Detected = { "mech", { "Dialog_Pilot_Emerge_Detected_1" } },
	Emerge_Success = { "mech", { "Dialog_Pilot_Emerge_Success_1" } },
	Emerge_FailedMech = { "mech", { "Dialog_Pilot_Emerge_FailedMech_1" } },
	Emerge_FailedVek = { "mech", { "Dialog_Pilot_Emerge_FailedVek_1" } },
	Mech_Shielded = { "mech", { "Dialog_Pilot_Mech_Shielded_1" } },
	Mech_ShieldDown = { "mech", { "Dialog_Pilot_Mech_ShieldDown_1" } },
	Mech_Webbed = { "mech", { "Dialog_Pilot_Mech_Webbed_1" } },
	PodCollected = { "mech", { "Dialog_Pilot_PodCollected_1" } },
	Mission_ResetTurn = { "mech", { "Dialog_Pilot_Mission_ResetTurn_1" } },
	Gameover = { "ceo", { "Dialog_CEO_Gameover_1" } },
	Game_Start = { "ceo", { "Dialog_CEO_Game_Start_1" } },
	Gamestart = { "mech", { "Dialog_Pilot_Gamestart_1", "Dialog_Pilot_Gamestart_2" } },
	Gamestart_PostVictory = { "mech", { "Dialog_Pilot_Gamestart_PostVictory_1" } },
	Gamestart_Alien = { "mech", { "Dialog_Pilot_Gamestart_Alien_1" } },
	Upgrade_PowerWeapon = { "mech", { "Dialog_Pilot_Upgrade_PowerWeapon_1", "Dialog_Pilot_Upgrade_PowerWeapon_2" } },
	Upgrade_PowerGeneric = { "mech", { "Dialog_Pilot_Upgrade_PowerGeneric_1", "Dialog_Pilot_Upgrade_PowerGeneric_2" } },
	Upgrade_NoWeapon = { "mech", { "Dialog_Pilot_Upgrade_NoWeapon_1" } },
}

local voiceTurn = 0
function TriggerVoiceEvent(event, extra)
	if Game == nil or event == nil then
		return
	end
	local entry = VOICE[event.id]
	if entry == nil then
		return
	end
	local lines = entry[2]
	voiceTurn = voiceTurn + 1
	local popup = VoicePopup()
	if entry[1] == "ceo" then
		popup.pawn = 2000
	elseif event.pawn1 ~= nil and event.pawn1 >= 0 and event.pawn1 < 1000 then
		popup.pawn = event.pawn1
	else
		popup.pawn = 0
	end
	-- The speakers talk in the player's language: the line they start in is the line shown, so
	-- it does not turn from one text into another while it is read.
	popup.text = GetDialogText(lines[(voiceTurn - 1) % #lines + 1])
	popup.nativeText = popup.text
	Game:AddVoicePopup(popup)
end

-- The mission window's deploy button: the board preview's box, in the window's coordinates.
MAP_BUTTON = { Point(440, 0), Point(970, 0), Point(970, 420), Point(440, 420) }

-- The island panel's threat scanner: the enemy families met on each island (by the island's id,
-- 1 to 4), the last one being the island's leader. A family's first tier is the type named by the
-- family followed by "1".
GAME = GAME or {}
local islandThreats = {
	{ "Scuttler", "Spitter", "Gnatwing", "Delver" },
	{ "Scuttler", "Spitter", "Skipper", "Delver" },
	{ "Scuttler", "Gnatwing", "Skipper", "Spitter", "Skipper" },
	{ "Scuttler", "Spitter", "Gnatwing", "Delver", "Skipper", "Delver" },
}
function GAME:GetIslandList(island)
	return islandThreats[island] or {}
end
for _, family in ipairs({ "Scuttler", "Spitter", "Gnatwing", "Delver", "Skipper" }) do
	if _G[family .. "1"] == nil then
		_G[family .. "1"] = _G[family]
	end
end
