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

-- A spoken line: the text of an id, or the line itself when the scripts said it in their own words.
function GetDialogText(id)
	if IsText(id) then
		return GetText(id)
	end
	return id
end

function IsText(id)
	if IsLocalizedText == nil then
		return false
	end
	return IsLocalizedText(id)
end

-- What the people in the buildings call out: for a key ("Opening", "Threatened", "Frozen",
-- "Shielded", "Smoked", "Wind_Triggered", "Killed") the texts "Pop_<key>_1", "Pop_<key>_2", ...
-- With a count of 1 one of them at random (an empty text when the key has none); with a larger
-- count a list of up to that many different ones.
function GetPopulationTexts(key, count)
	local pool = {}
	local i = 1
	while IsText("Pop_" .. tostring(key) .. "_" .. i) do
		pool[#pool + 1] = GetText("Pop_" .. tostring(key) .. "_" .. i)
		i = i + 1
	end
	if count == 1 then
		if #pool == 0 then
			return ""
		end
		return pool[math.random(#pool)]
	end
	local picked = {}
	while #picked < count and #pool > 0 do
		picked[#picked + 1] = table.remove(pool, math.random(#pool))
	end
	return picked
end
