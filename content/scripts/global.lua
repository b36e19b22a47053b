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

function SetGame(game)
	Game = game
end

-- The play-time text of the statistics screens, per language.
function GetTimeString(language, hours, minutes, seconds)
	if hours ~= "0" then
		return hours .. "h " .. minutes .. "m"
	end
	return minutes .. "m " .. seconds .. "s"
end

-- Called once per frame after the game has drawn: the scripts' own overlay.
drawCallCount = 0
function drawCall()
	drawCallCount = drawCallCount + 1
end
