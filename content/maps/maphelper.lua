-- The map environment's helper: the engine runs it before the map files and calls AddMap after
-- each one with the map's name (the file name without ".map").

MapList = {}

function AddMap(name)
	MapList[#MapList + 1] = name
end

-- The map editor's search: the names of the known maps that contain the text (plain text, no
-- patterns), in the order they were added.
function SearchMaps(text)
	local found = {}
	for _, name in ipairs(MapList) do
		if string.find(name, text, 1, true) then
			found[#found + 1] = name
		end
	end
	return found
end
