-- The scripts' own view of the game: the current unit, board and campaign, handed over by the
-- engine whenever they change.

Pawn = nil
Board = nil
Game = nil

function SetPawn(pawn)
	Pawn = pawn
end

function SetBoard(board)
	Board = board
end

-- The board's methods, each looked up once: `BoardQueries.IsValid(Board, p)` asks what
-- `Board:IsValid(p)` does. A method call on the board is a lookup in its class and then the call;
-- the enemy planner asks the board a few thousand times a plan, and the lookup was half of it.
-- Every board is of the one class, so a method found on one serves them all.
BoardQueries = setmetatable({}, {
	__index = function(methods, name)
		local method = Board ~= nil and Board[name] or nil
		if method ~= nil then rawset(methods, name, method) end
		return method
	end,
})

function SetGame(game)
	Game = game
end

-- The engine asks for them back before it rebuilds the scripts, and hands them to the new ones.
function GetPawn()
	return Pawn
end

function GetBoard()
	return Board
end

function GetGame()
	return Game
end

-- The play-time text of the statistics screens, per language.
function GetTimeString(language, hours, minutes, seconds)
	if hours ~= "0" then
		return hours .. "h " .. minutes .. "m"
	end
	return minutes .. "m " .. seconds .. "s"
end

-- Called once per frame after the game has drawn: the scripts' own overlay. The sample draws
-- nothing over the game's screens (a mod puts its overlay here); it counts the frames, which a
-- measuring script reads through the console.
drawCallCount = 0
function drawCall()
	drawCallCount = drawCallCount + 1
end

-- The engine calls methods of script tables whose names it knows only at run time (a mission's
-- hooks, a unit type's "Get" properties) through this function: the table itself is the method's
-- first argument, followed by the call's own arguments (weapons take an origin and a target).
function CallMethod(tableName, methodName, ...)
	local t = _G[tableName]
	if type(t) ~= "table" then
		error("CallMethod: no table named " .. tostring(tableName), 2)
	end
	local method = t[methodName]
	if method == nil then
		error("CallMethod: " .. tostring(tableName) .. " has no method " .. tostring(methodName), 2)
	end
	return method(t, ...)
end
