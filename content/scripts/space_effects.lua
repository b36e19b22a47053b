-- Vornholt sample content: what plays on a board space besides its tiles: splashes, the tentacles
-- that drag a tile under, ice blocks and shields rising and breaking, holds, the preview's
-- terrain hints, and the particle emitters (fire, steam, acid fumes, repair sparks, the dust a
-- step kicks up on each island's ground). Positions are from the top corner of the space's diamond.

ANIMS = ANIMS or {}

local function SpaceAnim(image, frames, time, x, y, extra)
	local a = { Image = image, NumFrames = frames, Time = time, Loop = false, PosX = x, PosY = y }
	for k, v in pairs(extra or {}) do a[k] = v end
	return a
end

-- A unit or a corpse falling into water, acid or lava (the drawing tints the last two).
ANIMS.Splash = SpaceAnim("effects/splash.png", 6, 0.07, -28, -19)
ANIMS.Splash_acid = SpaceAnim("effects/splash.png", 6, 0.07, -28, -19)
ANIMS.Splash_lava = SpaceAnim("effects/splash.png", 6, 0.07, -28, -19)

-- Tentacles rise around the tile and pull it down; from frame 15 on the tile counts as water.
ANIMS.Tentacle_Grab = SpaceAnim("effects/tentaclegrab.png", 20, 0.08, -28, -29)
ANIMS.Tentacle_Grab_Front = SpaceAnim("effects/tentaclegrab_front.png", 20, 0.08, -28, -29)

ANIMS.IceBlock_Emerge = SpaceAnim("effects/iceblock_emerge.png", 5, 0.07, -28, -26)
ANIMS.IceBlock_Death = SpaceAnim("effects/iceblock_death.png", 5, 0.07, -28, -26)

for _, kind in ipairs({ "", "2", "_Tall" }) do
	ANIMS["Shield"..kind.."_Emerge"] = SpaceAnim("effects/shield_emerge.png", 5, 0.06, -28, -28)
	ANIMS["Shield"..kind.."_Death"] = SpaceAnim("effects/shield_death.png", 5, 0.06, -28, -28)
end

-- Holds: the strand between a holding enemy and what it holds grows out, snaps or lets go.
for dir = 0, 3 do
	ANIMS["Hold_"..dir.."_Emerge"] = SpaceAnim("effects/hold_emerge_"..dir..".png", 4, 0.06, -28, -11)
	ANIMS["Hold_"..dir] = SpaceAnim("effects/hold_release_"..dir..".png", 4, 0.06, -28, -11)
end
ANIMS.Hold_Off = SpaceAnim("effects/hold_off.png", 4, 0.06, -28, -11)
ANIMS.Hold_Break = SpaceAnim("effects/hold_off.png", 4, 0.08, -28, -11)

-- The preview's hints of what a hit does to the ground (looping while the weapon is aimed).
ANIMS.CrackingTile = SpaceAnim("effects/cracking_tile.png", 4, 0.15, -28, 1, { Loop = true })
ANIMS.ShatteringTile = SpaceAnim("effects/shattering_tile.png", 4, 0.15, -28, 1, { Loop = true })
ANIMS.ForestFire = SpaceAnim("effects/forest_fire_hint.png", 4, 0.15, -28, -19, { Loop = true })
ANIMS.DesertSmoke = SpaceAnim("effects/desert_smoke_hint.png", 4, 0.15, -28, -16, { Loop = true })
ANIMS.IceWater = SpaceAnim("effects/ice_water_hint.png", 4, 0.15, -28, 1, { Loop = true })

ANIMS.SmokeFront_Electric = SpaceAnim("effects/smoke_front.png", 4, 0.15, -28, -8, { Loop = true })

-- The punch's flash on the struck space, one per direction of the blow.
for dir = 0, 3 do
	ANIMS["explo_fist_"..dir] = SpaceAnim("effects/explo_fist.png", 4, 0.05, -20, -26, { Layer = 1 })
end

-- Particle emitters. Speeds are pixels per tick, birth_rate ticks between births, lifespan and
-- timer seconds, angle degrees (270 is straight up); burst_count particles are laid at once.
Emitter_Fire = {
	image = "effects/particle_ember.png", x = 0, y = 14, variance_x = 24, variance_y = 8,
	angle = 270, angle_variance = 30, speed = 0.6, lifespan = 0.9, birth_rate = 3,
	max_particles = 24, layer = 1, fade_in = true,
}
Emitter_FireOut = {
	image = "effects/particle_steam.png", x = 0, y = 12, variance_x = 24, variance_y = 8,
	angle = 270, angle_variance = 40, speed = 0.4, lifespan = 0.7, birth_rate = 0, seed = 10,
	max_particles = 12, timer = 0.1, layer = 1,
}
Emitter_AcidSmoke = {
	image = "effects/particle_acid.png", x = 0, y = 16, variance_x = 20, variance_y = 8,
	angle = 270, angle_variance = 20, speed = 0.2, lifespan = 1.2, birth_rate = 8,
	max_particles = 12, layer = 1, fade_in = true,
}
Emitter_Repair = {
	image = "effects/particle_spark.png", x = 0, y = 6, variance_x = 20, variance_y = 20,
	angle = 270, angle_variance = 60, speed = 0.5, lifespan = 0.5, birth_rate = 2,
	max_particles = 16, layer = 1,
}
-- A burst on the space when an infection ends, and the motes around an infected unit (the unit
-- keeps it emitting while the infection lasts; on a space its timer stops it at once).
Emitter_Infected = {
	image = "effects/particle_acid.png", x = 0, y = -6, variance_x = 20, variance_y = 16,
	angle = 270, angle_variance = 90, speed = 0.3, lifespan = 0.8, birth_rate = 3, seed = 8,
	max_particles = 10, timer = 0.1, layer = 1,
}

-- The dust of a step, per island ground ("Emitter_$tile" names the current one).
local function Dust(image)
	return {
		image = image, x = 0, y = 11, variance_x = 4, variance_y = 4,
		angle = 270, angle_variance = 120, speed = 0.15, lifespan = 0.5, birth_rate = 0,
		burst_count = 8, max_particles = 8, layer = 1,
	}
end
Emitter_tiles_grass = Dust("effects/particle_dust.png")
Emitter_tiles_acid = Dust("effects/particle_dust.png")
Emitter_tiles_hologram = Dust("effects/particle_spark.png")
Emitter_tiles_sand = Dust("effects/particle_sand.png")
Emitter_tiles_snow = Dust("effects/particle_snow.png")
Emitter_tiles_lava = Dust("effects/particle_ash.png")
Emitter_tiles_volcano = Dust("effects/particle_ash.png")

