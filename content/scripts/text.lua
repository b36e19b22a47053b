-- Texts by id. The engine's text tables hold every language; these functions are what the engine
-- and the other scripts call to show a text, with up to three values put into it ($1, $2, $3).

local function Fill(text, a, b, c)
	local values = { a or "", b or "", c or "" }
	return (string.gsub(text, "%$([123])", function(n) return values[tonumber(n)] end))
end

function GetText(id, a, b, c)
	if GetLocalizedText == nil then
		return id
	end
	return Fill(GetLocalizedText(id), a, b, c)
end

function GetDialogText(id)
	return GetText(id)
end

function IsText(id)
	if IsLocalizedText == nil then
		return false
	end
	return IsLocalizedText(id)
end
