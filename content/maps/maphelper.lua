-- The map environment's helper: the engine runs it before the map files and calls AddMap after
-- each one with the map's name (the file name without ".map").

MapList = {}

function AddMap(name)
	MapList[#MapList + 1] = name
end
