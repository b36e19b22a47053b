-- Vornholt sample content: the entry script. The engine runs this file first, then every file
-- that GetScripts names, in order.

local scriptFiles = {
	"scripts/global.lua",
	"scripts/charsets.lua",
	"scripts/text.lua",
	"scripts/palettes.lua",
	"scripts/anims.lua",
	"scripts/space_effects.lua",
	"scripts/images.lua",
	"scripts/effects.lua",
	"scripts/tuning.lua",
	"scripts/shots.lua",
	"scripts/pawns.lua",
	"scripts/pilots.lua",
	"scripts/widgets.lua",
	"scripts/hud.lua",
	"scripts/weapons.lua",
	"scripts/missions.lua",
	"scripts/campaign.lua",
	"scripts/ai.lua",
	"scripts/achievements.lua",
	"scripts/map.lua",
	"scripts/rewards.lua",
	"scripts/upgrade.lua",
	"scripts/hangar.lua",
	"scripts/menus.lua",
}

function GetScripts()
	return scriptFiles
end
