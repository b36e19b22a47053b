-- Where images sit on screen, which images get generated outlines and gray copies, and the named
-- layout boxes and text placements that screens ask for.

-- Images whose whole name matches get a white outline texture made at load (enemy units, so the
-- board can show the one under the pointer; buildings, mountains and structures, which a marked
-- space outlines in its colour), and gray copies (icons and portraits of locked items).
OUTLINE_PATTERN = "img/(units/aliens/.*|combat/tiles_[a-z]+/(building_sheet|mountain_[0-9][a-z_]*)\\.png|combat/structures/.*)"
GRAY_PATTERN = "img/(combat/icons|portraits/pilots|achievements)/.*"

-- The places the later content files add to the three lookups below (GetImageLoc, GetBox and
-- GetTextData), each file's table of name -> function computing the value for the current screen.
-- The program runs this file again after every change of the window size, the display mode or the
-- interface scale, to recompute its own places, but runs no other file again: the lists are made
-- only once, so a re-run replaces this file's lookups and keeps every file's additions in them.
LAYOUT_ADDITIONS = LAYOUT_ADDITIONS or { GetImageLoc = {}, GetBox = {}, GetTextData = {} }

-- Adds a table of places (name -> function returning the value) to a lookup: "GetImageLoc",
-- "GetBox" or "GetTextData". A table added later wins over those added before it and over this
-- file's own places; adding the same table twice changes nothing.
function AddLayout(lookup, places)
	local list = LAYOUT_ADDITIONS[lookup]
	if list == nil then
		error("AddLayout: there is no layout lookup named " .. tostring(lookup), 2)
	end
	for _, added in ipairs(list) do
		if added == places then
			return
		end
	end
	table.insert(list, places)
end

-- The function an addition gives for a name, the latest addition first; nil when none names it.
local function AddedPlace(lookup, name)
	local list = LAYOUT_ADDITIONS[lookup]
	for i = #list, 1, -1 do
		local place = list[i][name]
		if place ~= nil then
			return place
		end
	end
	return nil
end

-- Screen positions of images drawn "at their own place", by image name (without "img/").
local IMAGE_LOCATIONS = {
	["main_menus/Loading_main.png"] = function() return Point(ScreenSizeX() / 2 - 170, ScreenSizeY() / 2 - 55) end,
	["ui/frame.png"] = function() return Point(20, 20) end,
	["advanced/ui/badge.png"] = function() return Point(ScreenSizeX() - 44, 20) end,
}

-- Board pictures are placed from the top corner of their space's diamond: whole tiles on the
-- diamond, taller pieces (mountains, trees) rise above it, marks and icons sit on its centre.
local BOARD_LOCATIONS = {
	["combat/groundcrack.png"] = Point(-28, 1), ["combat/spike_back.png"] = Point(-28, 1),
	["combat/spike_front.png"] = Point(-28, 1), ["combat/iceblock.png"] = Point(-28, -26),
	["combat/map_shadow.png"] = Point(30, 22), ["combat/map_shadow_final.png"] = Point(30, 22), ["combat/square_fadeaway.png"] = Point(-28, 1),
	["combat/pod/crashed_pod.png"] = Point(-15, 8), ["combat/pod/crashed_pod_empty.png"] = Point(-15, 8),
	["combat/pod/crashed_pod_wyr.png"] = Point(-15, 8),
	["combat/icons/icon_emerge_glow.png"] = Point(-11, 10), ["combat/icons/icon_emerge_cb_glow.png"] = Point(-11, 10),
	["combat/turn_icon_1.png"] = Point(-6, -40), ["combat/turn_icon_2.png"] = Point(8, -40),
	["combat/deployment_x.png"] = Point(-15, -10), ["combat/deployment_arrow.png"] = Point(-15, -10),
	["combat/deployment_swap.png"] = Point(-11, -6),
	["effects/poweron_back.png"] = Point(-28, 1), ["effects/poweron_front.png"] = Point(-28, 1),
	-- The mech being deployed is drawn centred on this point: x 0 keeps it over its space's arrow.
	["deployment_icon"] = Point(0, -60), ["population_popup"] = Point(0, -30), ["xp_start"] = Point(60, 20),
	["fence_pole_left"] = Point(-30, 10), ["fence_pole_right"] = Point(26, 10), ["fence_pole_down"] = Point(-2, 30),
	["proj_close_left1"] = Point(-16, 12), ["proj_close_left2"] = Point(-10, 16),
	["proj_close_down1"] = Point(10, 16), ["proj_close_down2"] = Point(16, 12),
	["building_1_0"] = Point(-14, -14),
	["building_2_0"] = Point(-22, -12), ["building_2_1"] = Point(-6, -4),
	["building_3_0"] = Point(-26, -14), ["building_3_1"] = Point(-14, -8), ["building_3_2"] = Point(-2, -2),
}
for d = 0, 3 do
	BOARD_LOCATIONS["combat/artillery_icon_up_"..d] = Point(d < 2 and -20 or 12, d % 2 == 0 and -2 or 24)
	BOARD_LOCATIONS["combat/artillery_icon_down_"..d] = Point(d < 2 and -20 or 12, d % 2 == 0 and -2 or 24)
end

local BOARD_PREFIXES = {
	{ "combat/tiles_grass/mountain", Point(-28, -19) }, { "combat/tiles_grass/forest", Point(-28, -19) },
	{ "combat/tiles_grass/sand_0_front", Point(-28, -19) }, { "combat/tiles_grass/sand_1_front", Point(-28, -19) },
	{ "combat/tiles_snow/forest", Point(-28, -19) }, { "combat/tiles_", Point(-28, 1) }, { "combat/shield", Point(-28, -28) },
	{ "combat/arrow", Point(-28, 1) }, { "combat/projectile_arrow_", Point(-28, 1) },
	{ "combat/melee_", Point(-28, 1) }, { "combat/icons/movearrow_corner", Point(-27, 0) },
	{ "effects/acid_pool", Point(-28, 1) }, { "effects/laser1_", Point(-28, 1) },
	{ "combat/structures/", Point(-28, -19) }, { "effects/hold_", Point(-28, -11) },
	{ "combat/icons/warn_spawn_tilewhite", Point(-28, 1) },
}

function GetImageLoc(name)
	local added = AddedPlace("GetImageLoc", name)
	if added ~= nil then
		return added()
	end
	local loc = IMAGE_LOCATIONS[name]
	if loc ~= nil then
		return loc()
	end
	if BOARD_LOCATIONS[name] ~= nil then
		return BOARD_LOCATIONS[name]
	end
	for _, entry in ipairs(BOARD_PREFIXES) do
		if string.sub(name, 1, #entry[1]) == entry[1] then
			return entry[2]
		end
	end
	return Point(0, 0)
end

-- Layout boxes: computed on each request, so a refresh after a screen size change moves them.
local BOXES = {
	ui_box = function() return Rect2D(ScreenSizeX() / 2 - 400, 60, 800, 600) end,
	menu_panel = function() return Rect2D(40, ScreenSizeY() - 320, 300, 280) end,
	tooltip_area = function() return Rect2D(ScreenSizeX() - 340, 40, 300, 200) end,
}

function GetBox(name)
	local added = AddedPlace("GetBox", name)
	if added ~= nil then
		return added()
	end
	local box = BOXES[name]
	if box ~= nil then
		return box()
	end
	return Rect2D(-1, -1, 0, 0)
end

-- Text placements: a text id, its position, its font size, alignment and wrapping width.
local TEXTS = {
	-- The objective box's title: its first line hangs 30 below this placement's top.
	objective_title = function() return Text("Objective_Title", Point(ScreenSizeX() - 300, 161), 12) end,
	title_text = function()
		local t = Text("Title_Vornholt", Point(ScreenSizeX() / 2, 120), 20)
		t.align = ALIGN_CENTER_ALL
		return t
	end,
	version_text = function()
		local t = Text("Version_Label", Point(ScreenSizeX() - 10, ScreenSizeY() - 24), 10)
		t.align = ALIGN_RIGHT
		return t
	end,
	loading_tip = function()
		local t = Text("Loading_Tip", Point(ScreenSizeX() / 2 - 200, ScreenSizeY() / 2 + 60), 12)
		t.width = 400
		return t
	end,
}

function GetTextData(name)
	local added = AddedPlace("GetTextData", name)
	if added ~= nil then
		return added()
	end
	local text = TEXTS[name]
	if text ~= nil then
		return text()
	end
	return Text()
end
