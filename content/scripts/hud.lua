-- The combat interface's places: the power grid bar, the purse meter of the campaign's top bar and
-- the battle's buttons, by layout name (GetImageLoc) and box (GetBox). Computed on each request,
-- so a refresh after a screen size change moves them.

local HUD_LOCATIONS = {
	-- the power grid: over the board in a battle, in the top bar on the campaign map
	-- With a game controller the battle moves the bar 47 left and 45 down: it keeps its place on
	-- screen, clear of the unit list, which a controller moves 20 up.
	combat_morale_bar = function()
		if IsGamepad() then
			return Point(67, -33)
		end
		return Point(20, 12)
	end,
	morale_bar = function() return Point(ScreenSizeX() / 2 - 160, 8) end,
	morale_text = function() return Point(40, 40) end,
	morale_combat_text = function() return Point(40, 45) end,
	-- reputation and reactor cores in the top bar
	bank_rep_meter = function() return Point(ScreenSizeX() - 300, 26) end,
	cores = function() return Point(ScreenSizeX() - 170, 26) end,
	bankline1 = function() return Point(ScreenSizeX() - 235, 12) end,
	bankline2 = function() return Point(ScreenSizeX() - 105, 12) end,
	-- the battle's buttons
	action_end = function() return Point(20, ScreenSizeY() - 70) end,
	undo_loc = function() return Point(200, ScreenSizeY() - 65) end,
	-- The undo button (at 240, as wide as "Undo Move" and 25 more) ends at 365.
	undo_turn = function() return Point(380, ScreenSizeY() - 65) end,
	deploy_done = function() return Point(20, ScreenSizeY() - 70) end,
	victory_done = function() return Point(ScreenSizeX() / 2 - 105, ScreenSizeY() - 120) end,
	editor_exit = function() return Point(ScreenSizeX() - 170, ScreenSizeY() - 60) end,
	done_testing = function() return Point(ScreenSizeX() - 170, ScreenSizeY() - 60) end,
}

AddLayout("GetImageLoc", HUD_LOCATIONS)

local HUD_BOXES = {
	undo_turn_rect = function() return Rect2D(0, 0, 120, 40) end,
	undo_turn_rect_touch = function() return Rect2D(0, 0, 140, 60) end,
}

AddLayout("GetBox", HUD_BOXES)

-- ------------------------------------------------------------------ the battle screen's panels
-- Where the unit list, unit box, tile box, attack order, objectives and environment stand, the
-- words of the unit statuses, tile descriptions and environments, and where interface tips point.

local SCREEN_LOCATIONS = {
	pawn_list = function() return Point(20, 70) end,
	-- The unit box's name bar stands clear of the unit list's collapse button under three rows
	-- (list at 70, rows 66 apart, a 20-high button, ending at 292): its top is 49 above the box.
	-- In the box's compact form (by touch, and on a window narrower than 1280) the name bar is 56
	-- high and the unit's move stat stands 29 above it, 202 above this place: never higher than 298.
	mech_box = function()
		local y = ScreenSizeY() - 236
		if (IsTouch ~= nil and IsTouch()) or ScreenSizeX() < 1280 then
			y = math.max(y, 500)
		end
		return Point(20, y)
	end,
	space_info_tile = function() return Point(40, 45) end,
	environment_info = function() return Point(ScreenSizeX() / 2 + 300, 70) end,
	enemy_warning = function() return Point(ScreenSizeX() / 2, 110) end,
	options_battle = function() return Point(ScreenSizeX() - 80, 12) end,
	deployment_done = function() return Point(20, ScreenSizeY() - 70) end,
	button_objectives = function() return Point(ScreenSizeX() - 300, 160) end,
	pawn_status_gap = function() return Point(25, 0) end,
}

AddLayout("GetImageLoc", SCREEN_LOCATIONS)

-- The deployment panel is centred, but on a narrow window it stands further left: its right edge
-- keeps 20 clear of the turn box (at ScreenSizeX() - 320 with Large text), which shares its height.
-- By touch the battle draws the deployment's panels 80 further right (past the options button's
-- width and a gap), so the room for that shift is kept here too.
local function deployLeft()
	local shift = (IsTouch ~= nil and IsTouch()) and 80 or 0
	return math.min(ScreenSizeX() / 2 - 260, ScreenSizeX() - 860 - shift)
end

local SCREEN_BOXES = {
	space_info = function() return Rect2D(ScreenSizeX() - 470, ScreenSizeY() - 230, 450, 140) end,
	order_info = function() return Rect2D(ScreenSizeX() - 320, 80, 300, 0) end,
	objective_turncount = function() return Rect2D(ScreenSizeX() - 300, 90, 280, 50) end,
	objective_info = function() return Rect2D(ScreenSizeX() - 300, 165, 280, 0) end,
	deploy_box = function() return Rect2D(deployLeft(), 20, 520, 90) end,
	deploy_remaining = function() return Rect2D(deployLeft(), 118, 300, 30) end,
	gamepad_context = function() return Rect2D(ScreenSizeX() / 2 - 250, ScreenSizeY() - 60, 500, 40) end,
	tip_box = function() return Rect2D(0, 0, 320, 110) end,
}

AddLayout("GetBox", SCREEN_BOXES)

local SCREEN_BUTTONS = {
	victory_done = function() return Button(Rect2D(ScreenSizeX() / 2 - 100, ScreenSizeY() / 2 + 70, 200, 50), "Button_Continue", 15) end,
	repair_button = function() return Button(Rect2D(0, 0, 40, 86), "", 12) end,
	-- The collapse tab's slanted end reaches as far left as the tab is high: 20 keeps it on screen
	-- under a list that stands 20 from the edge (the tab is placed 1 inside the list).
	button_collapse = function() return Button(Rect2D(0, 0, 126, 20), "", 10) end,
	button_pawnlist = function() return Button(Rect2D(20, 70, 169, 30), "Button_PawnList", 12) end,
	tip_confirm = function() return Button(Rect2D(-1, -1, 0, 0), "", 12) end,
	combat_order = function() return Button(Rect2D(ScreenSizeX() - 230, 12, 130, 50), "", 12) end,
}

-- The turn banner's texts, over the 120-high band centred on the screen: the title, 25 into the band
-- with a line 75 into it, or alone in the band's middle.
local SCREEN_TEXTS = {
	turn_box = function() return Text("", Point(ScreenSizeX() / 2, ScreenSizeY() / 2 - 35), 30, ALIGN_CENTER) end,
	turn_box_alt = function() return Text("", Point(ScreenSizeX() / 2, ScreenSizeY() / 2 - 18), 30, ALIGN_CENTER) end,
	sub_turn_box = function() return Text("", Point(ScreenSizeX() / 2, ScreenSizeY() / 2 + 15), 15, ALIGN_CENTER) end,
	-- "Deploy_Remaining" at the left of its row (drawn in the tooltip font); the waiting mechs follow it.
	deploy_remaining = function() return Text("Deploy_Remaining", Point(deployLeft(), 118), 12, ALIGN_LEFT) end,
}

AddLayout("GetTextData", SCREEN_TEXTS)

local screenButton = GetButton
function GetButton(id)
	local b = SCREEN_BUTTONS[id]
	if b ~= nil then
		return b()
	end
	return screenButton(id)
end

-- The title and description text ids of a unit status (its icon is "combat/icons/icon_" .. id).
function GetStatusTooltip(id)
	return { "Status_" .. id .. "_Title", "Status_" .. id .. "_Text" }
end

-- The title and text ids of a tile's description key.
function GetTileTooltip(key)
	return { "Tile_" .. key .. "_Title", "Tile_" .. key .. "_Text" }
end

-- Where an interface tip points on screen; Point(-1, -1) when it has no place of its own.
local TIP_LOCATIONS = {
	Tutorial_Environment = function() return Point(ScreenSizeX() / 2 + 300, 110) end,
	Tutorial_CombatEnd = function() return Point(125, ScreenSizeY() - 80) end,
	Tutorial_CombatUndo = function() return Point(290, ScreenSizeY() - 75) end,
	Tutorial_ExpandBoardInfo = function() return Point(ScreenSizeX() - 470, ScreenSizeY() - 160) end,
	-- Under the island map's power grid: the top bar is centred on the screen and its grid cells
	-- are centred in it, whatever the grid's size, so the tip hangs below the screen's centre.
	Tutorial_PowerGrid = function() return Point(ScreenSizeX() / 2, 44) end,
}
function GetTipLocation(id)
	local loc = TIP_LOCATIONS[id]
	if loc ~= nil then
		return loc()
	end
	return Point(-1, -1)
end

-- Environments: the hazards a mission names by its GetEnvironment. An environment's texts are
-- "<Name>_Name", "<Name>_Text", "<Name>_StratText" and "<Name>_CombatName"; the battle asks these
-- methods for them whenever the current language's table lacks the name (the texts then show in
-- English), so every environment has them.
Env = { Name = "", CombatIcon = "", InQueue = true }
Env.__index = Env

function Env:new(fields)
	fields = fields or {}
	setmetatable(fields, self)
	self.__index = self
	return fields
end

function Env:GetCombatIcon() return self.CombatIcon end
function Env:GetInQueue() return self.InQueue end
function Env:GetName() return self.Name .. "_Name" end
function Env:GetText() return self.Name .. "_Text" end
function Env:GetStratText() return self.Name .. "_StratText" end
function Env:GetCombatName() return self.Name .. "_CombatName" end

-- The quarry's falling rocks: the environment of the sample mission "Mission_Hold".
Env_Rockfall = Env:new{
	Name = "Env_Rockfall",
	CombatIcon = "combat/icons/env_rockfall.png",
}
