-- Text styles: the face and size of each named style. The engine asks once per style and screen
-- set-up; "large" is 1 with the large-font setting, "extended" is true for the languages whose
-- letters need more room (Polish, Russian, Swedish). A classic size is a font id; the steps for
-- large text and for longer words are read as points more or less than the style's own size, and
-- the engine takes them to the loaded font drawn nearest that size (17 or 19 name no font).

if StyleInfo == nil then
	-- Until the record class is registered the engine also reads a plain table.
	StyleInfo = function(face, size) return { face = face, size = size } end
end

local styles = {
	TooltipText = 12,
	TooltipTitle = 16,
	StatsText = 12,
	StatsTitle = 18,
	CorpText = 12,
	Keyboard = 10,
	Title = 20,
	Objectives = 14,
	EndTurn = 16,
	ReactorFont = 12,
}

function GetFontStyle(name, large, extended)
	local size = styles[name] or 12
	if large == 1 and size < 18 then
		size = size + 1
	end
	if extended and size > 12 then
		size = size - 1
	end
	return StyleInfo("classic", size)
end
