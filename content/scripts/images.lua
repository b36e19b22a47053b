-- Where images sit on screen, which images get generated outlines and gray copies, and the named
-- layout boxes and text placements that screens ask for.

-- Images whose whole name matches get a white outline texture made at load (enemy units, so the
-- board can show the one under the pointer), and gray copies (icons and portraits of locked items).
OUTLINE_PATTERN = "img/units/aliens/.*"
GRAY_PATTERN = "img/(combat/icons|portraits/pilots)/.*"

-- Screen positions of images drawn "at their own place", by image name (without "img/").
local IMAGE_LOCATIONS = {
	["main_menus/Loading_main.png"] = function() return Point(ScreenSizeX() / 2 - 170, ScreenSizeY() / 2 - 55) end,
	["ui/frame.png"] = function() return Point(20, 20) end,
	["advanced/ui/badge.png"] = function() return Point(ScreenSizeX() - 44, 20) end,
}

function GetImageLoc(name)
	local loc = IMAGE_LOCATIONS[name]
	if loc ~= nil then
		return loc()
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
	local box = BOXES[name]
	if box ~= nil then
		return box()
	end
	return Rect2D(-1, -1, 0, 0)
end

-- Text placements: a text id, its position, its font size, alignment and wrapping width.
local TEXTS = {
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
	local text = TEXTS[name]
	if text ~= nil then
		return text()
	end
	return Text()
end
