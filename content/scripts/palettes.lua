-- The player squad's colour schemes. Mech art is drawn in the first palette; every other palette
-- lists the colours that replace those slots, in slot order: background, light, dark, white, black,
-- red, highlight. No two colours of the first palette share a red, green or blue value.

local PALETTES = {
	{ GL_Color(88, 104, 64), GL_Color(146, 170, 98), GL_Color(45, 55, 33), GL_Color(230, 226, 210),
	  GL_Color(20, 18, 24), GL_Color(200, 60, 40), GL_Color(250, 210, 90) },   -- moss
	{ GL_Color(60, 90, 140), GL_Color(110, 150, 210), GL_Color(30, 45, 80), GL_Color(225, 230, 240),
	  GL_Color(15, 18, 28), GL_Color(230, 120, 40), GL_Color(120, 220, 250) }, -- harbour
	{ GL_Color(140, 60, 60), GL_Color(200, 110, 100), GL_Color(70, 30, 35), GL_Color(240, 220, 210),
	  GL_Color(25, 15, 15), GL_Color(240, 200, 60), GL_Color(250, 160, 120) }, -- ember
}

-- Colour modes change some slots of every palette: a slot takes another slot's colour of the same
-- palette, or a fixed colour.
local MODES = {
	{ name = "High contrast", overrides = {
		{ src = "dark", dst = "black" },
		{ src = "highlight", dst = "", colour = GL_Color(255, 255, 255) },
	} },
}

function IsColorMapTest()
	return false
end

function GetColorCount()
	return #PALETTES
end

function GetColorMap(index)
	return PALETTES[index]
end

function GetColorModeCount()
	return #MODES
end

function GetColorModeName(mode)
	return MODES[mode].name
end

function GetColorModeElements(mode)
	return #MODES[mode].overrides
end

function GetColorModeSrcColorId(mode, element)
	return MODES[mode].overrides[element].src
end

function GetColorModeDstColorId(mode, element)
	return MODES[mode].overrides[element].dst
end

function GetColorModeColor(mode, element)
	return MODES[mode].overrides[element].colour or GL_Color(255, 255, 255)
end
