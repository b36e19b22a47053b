-- Vornholt sample content: sprite animations. Each entry names an image split into NumFrames
-- columns and Height rows; Time is the seconds per frame, Lengths overrides it per frame, Frames
-- picks the column shown at each step, Sound plays on the first frame.

ANIMS = ANIMS or {}

ANIMS.ExploSmall = {
	Image = "effects/explo_small.png",
	NumFrames = 6,
	Time = 0.06,
	PosX = -24,
	PosY = -30,
	Sound = "/impact/generic/explosion",
}

ANIMS.FireBurn = {
	Image = "effects/fire_burn.png",
	NumFrames = 4,
	Time = 0.12,
	Loop = true,
	PosX = -14,
	PosY = -36,
	Layer = 2,
}

ANIMS.PunchFlash = {
	Image = "effects/punch_flash.png",
	NumFrames = 4,
	Frames = { 0, 1, 2, 1, 0 },
	Lengths = { 0.04, 0.04, 0.1 },
	Time = 0.05,
	Sound = "/weapons/punch_fist",
}

-- One row per squad colour.
ANIMS.MechIdle = {
	Image = "units/mech_idle.png",
	NumFrames = 4,
	Height = 3,
	Time = 0.25,
	Loop = true,
	PosX = -20,
	PosY = -10,
}

-- The board: fire, smoke, water, marks and the ground effects drawn on spaces. Positions are from
-- the top corner of the space's diamond.
local function BoardAnim(image, frames, time, x, y, extra)
	local a = { Image = image, NumFrames = frames, Time = time, Loop = true, PosX = x, PosY = y }
	for k, v in pairs(extra or {}) do a[k] = v end
	return a
end

ANIMS.FireBack = BoardAnim("effects/fire_back.png", 4, 0.12, -18, -22)
ANIMS.FireForest = BoardAnim("effects/fire_back.png", 4, 0.1, -18, -24)
ANIMS.FireFront = BoardAnim("effects/fire_front.png", 4, 0.12, -18, -14)
ANIMS.FireBack_cb = BoardAnim("effects/fire_back_cb.png", 4, 0.12, -18, -22)
ANIMS.FireForest_cb = BoardAnim("effects/fire_back_cb.png", 4, 0.1, -18, -24)
ANIMS.FireFront_cb = BoardAnim("effects/fire_front_cb.png", 4, 0.12, -18, -14)
ANIMS.SmokeBack = BoardAnim("effects/smoke_back.png", 4, 0.3, -28, -16)
ANIMS.SmokeBack_Electric = BoardAnim("effects/smoke_back.png", 4, 0.15, -28, -16)
ANIMS.SmokeFront = BoardAnim("effects/smoke_front.png", 4, 0.3, -28, -8)
ANIMS.SmokeAppear = BoardAnim("effects/smoke_back.png", 4, 0.08, -28, -16, { Loop = false })
ANIMS.SmokeOutline = BoardAnim("effects/smoke_outline.png", 4, 0.3, -28, -16)
-- A selected space's highlight, its back half and its front half.
ANIMS.Selected_Back = BoardAnim("combat/selected_back.png", 4, 0.15, -28, 1)
ANIMS.Selected_Front = BoardAnim("combat/selected_front.png", 4, 0.15, -28, 1)
ANIMS.Water = BoardAnim("combat/tiles_grass/water_anim.png", 4, 0.4, -28, 1)
ANIMS.AcidTile = BoardAnim("effects/acid_tile.png", 4, 0.3, -28, 1)
ANIMS.QueuedShot = BoardAnim("effects/queued_shot.png", 4, 0.15, -28, 1)
ANIMS.Emerge = BoardAnim("effects/emerge.png", 4, 0.2, -28, 1)
ANIMS.EmergeStart = BoardAnim("effects/emerge.png", 4, 0.1, -28, 1, { Loop = false })
ANIMS.TileDestroyed = BoardAnim("combat/tiles_grass/shatter_0.png", 4, 0.1, -28, 1, { Loop = false })
ANIMS.Mountain_Collapse = BoardAnim("combat/tiles_grass/mountain_explode.png", 13, 0.06, -28, -19, { Loop = false })
-- By direction: up, right, down, left.
for _, dir in ipairs({ { "U", "Up" }, { "R", "Right" }, { "D", "Down" }, { "L", "Left" } }) do
	ANIMS["Waterfall_"..dir[1]] = BoardAnim("effects/waterfall.png", 4, 0.1, -28, -8)
	ANIMS["Selected_"..dir[2]] = BoardAnim("combat/square_line.png", 1, 1.0, -28, 1)
end
-- A building losing a floor: one frame a sheet column, placed like the building sheet's columns
-- (the battle gives it the tileset's own "building_collapse.png").
ANIMS.BuildingA_Collapse = BoardAnim("combat/tiles_grass/building_collapse.png", 6, 0.09, 0, 0, { Loop = false })

-- Status overlays of units, two each.
for i = 0, 1 do
	ANIMS["UnitFire"..i] = BoardAnim("effects/unit_fire.png", 4, 0.1 + i * 0.02, 0, 0)
	ANIMS["UnitFire"..i.."_cb"] = BoardAnim("effects/unit_fire.png", 4, 0.1 + i * 0.02, 0, 0)
	ANIMS["UnitAcid"..i] = BoardAnim("effects/unit_acid.png", 4, 0.2 + i * 0.05, 0, 0)
	ANIMS["UnitInfected"..i] = BoardAnim("effects/unit_acid.png", 4, 0.25, 0, 0)
end

-- The squad's mechs. Player art is loaded as a colour sheet: one copy per squad colour for the
-- default colours, then the same again for each colour mode (palettes.lua), one above the other.
-- Each copy is one sheet row, so a unit's palette row picks exactly one copy; a row count short of
-- the copies would make every frame two copies high (a second, recoloured mech under each mech).
-- Variants by suffix: "a" powered and idle, "_broken" the wreck, "w" standing in water.
local MECH_ROWS = GetColorCount() * (GetColorModeCount() + 1)
local function MechAnims(name, file)
	ANIMS[name] = { Image = "units/player/"..file..".png", NumFrames = 1, Height = MECH_ROWS, PosX = -24, PosY = -24 }
	ANIMS[name.."a"] = { Image = "units/player/"..file.."_a.png", NumFrames = 2, Height = MECH_ROWS, Time = 0.4,
		Loop = true, PosX = -24, PosY = -24 }
	ANIMS[name.."_broken"] = { Image = "units/player/"..file.."_broken.png", NumFrames = 1, Height = MECH_ROWS,
		PosX = -24, PosY = -24 }
	ANIMS[name.."w"] = { Image = "units/player/"..file.."_w.png", NumFrames = 1, Height = MECH_ROWS, PosX = -24, PosY = -16 }
end
MechAnims("MechRamfist", "mech_punch")
MechAnims("MechRailbolt", "mech_tank")
MechAnims("MechLobber", "mech_artillery")

-- The enemies: an idle loop, "e" emerging from the ground and "d" dying.
local function EnemyAnims(name, file)
	ANIMS[name] = { Image = "units/aliens/"..file..".png", NumFrames = 4, Time = 0.2, Loop = true,
		PosX = -24, PosY = -18 }
	ANIMS[name.."e"] = { Image = "units/aliens/"..file.."_emerge.png", NumFrames = 6, Time = 0.12,
		PosX = -24, PosY = -18 }
	ANIMS[name.."d"] = { Image = "units/aliens/"..file.."_death.png", NumFrames = 6, Time = 0.1,
		PosX = -24, PosY = -18 }
end
EnemyAnims("Scuttler", "scuttler")
EnemyAnims("Spitter", "spitter")
EnemyAnims("Gnatwing", "gnatwing")

-- What happens to a unit: shield bubbles rising and bursting (normal and large over one space, train
-- and dam over two), the rift of a teleport and the jump out of the timeline (the ice block forming
-- and breaking is shared with the spaces, space_effects.lua). Placed like the still pictures they
-- go with.
for _, shape in ipairs({ { "", "" }, { "2", "" }, { "_Train", "_long" }, { "_Dam", "_long" } }) do
	local x = shape[2] == "" and -28 or -56
	ANIMS["Shield"..shape[1].."_Emerge"] = { Image = "effects/shield_rise"..shape[2]..".png", NumFrames = 5,
		Time = 0.05, PosX = x, PosY = -28 }
	ANIMS["Shield"..shape[1].."_Death"] = { Image = "effects/shield_burst"..shape[2]..".png", NumFrames = 5,
		Time = 0.06, PosX = x, PosY = -28 }
end
-- The large shapes end their names with the digit: "Shield_Emerge2", "Shield_Death2".
ANIMS.Shield_Emerge2 = ANIMS.Shield2_Emerge
ANIMS.Shield_Death2 = ANIMS.Shield2_Death
ANIMS.Shield2_Emerge = nil
ANIMS.Shield2_Death = nil
-- Sparks around a boosted unit (a particle table, read by the emitter).
Emitter_Boost = {
	image = "effects/boost_spark.png", x = 0, y = -18, variance_x = 18, variance_y = 10,
	birth_rate = 0.12, lifespan = 0.7, speed = 0.3, angle = 270, angle_variance = 40,
	max_particles = 16, burst_count = 8, layer = 2, fade_in = true,
}
-- The boost's second, slower glow: a few large sparks rising through the first.
Emitter_Boost2 = {
	image = "effects/boost_spark.png", x = 0, y = -12, variance_x = 12, variance_y = 6,
	birth_rate = 0.4, lifespan = 1.2, speed = 0.15, angle = 270, angle_variance = 15,
	max_particles = 6, layer = 2, fade_in = true,
}
-- The status marks of units, advanced every frame; "Blocking" stands over the space of a unit that
-- keeps an enemy from coming up there, "Radio" over a unit that speaks in the radio window.
local function StatusMark(image, frames, x, y)
	return { Image = image, NumFrames = frames, Time = 0.2, Loop = true, PosX = x, PosY = y }
end
ANIMS.Guarding = StatusMark("effects/status_guard.png", 4, -10, -50)
ANIMS.Supply = StatusMark("effects/status_supply.png", 4, -10, -50)
ANIMS.OnFire = StatusMark("effects/status_fire.png", 4, -10, -50)
ANIMS.Acid = StatusMark("effects/status_acid.png", 4, -10, -50)
ANIMS.Blocking = StatusMark("effects/status_blocking.png", 4, -28, 1)
ANIMS.Radio = StatusMark("effects/status_radio.png", 4, -12, -58)
-- Strikes from above: the void shock's lightning, the blast in the air of the tip pictures, and a
-- building raised out of the ground (one per tile set; the ordinary building waits until it ends).
ANIMS.LightningBolt_Animated = { Image = "effects/lightning_bolt.png", NumFrames = 7, Time = 0.05, PosX = -20, PosY = -80 }
ANIMS.ExploAir2 = { Image = "effects/explo_air.png", NumFrames = 6, Time = 0.07, PosX = -24, PosY = -52 }
for _, set in ipairs({ "grass", "sand", "snow", "acid", "lava", "volcano", "hologram" }) do
	ANIMS["tiles_" .. set .. "_AddBuilding"] = { Image = "effects/building_rise.png", NumFrames = 8, Time = 0.08, PosX = -28, PosY = -44 }
end
ANIMS.UnitRift = { Image = "effects/unit_rift.png", NumFrames = 8, Time = 0.06, PosX = -24, PosY = -40 }
ANIMS.Mech_TimeTravel = { Image = "effects/time_travel.png", NumFrames = 17, Time = 0.08, PosX = -24, PosY = -76 }

-- The island-victory marks of the squad panels: frame 0 no victory, then one frame per difficulty
-- (easy, normal, hard, unfair). Only single frames are drawn, so they never play.
for islands = 2, 4 do
	ANIMS["Victory_" .. islands] = {
		Image = "ui/hangar/victory_" .. islands .. ".png",
		NumFrames = 5,
		Time = 1,
	}
end

-- The pilots' idle faces. The engine plays them on each pilot's own "_blink" or "_glare" sheet
-- (frame size from that sheet); the image named here only gives the layout.
ANIMS.Pilot_Blink = {
	Image = "portraits/pilots/Pilot_Soldier_blink.png",
	NumFrames = 3,
	Time = 0.06,
}
ANIMS.Pilot_Glare = {
	Image = "portraits/pilots/Pilot_Soldier_glare.png",
	NumFrames = 4,
	Frames = { 0, 1, 1, 1, 1, 0 },
	Time = 0.12,
}
ANIMS.Pilot_Look = {
	Image = "portraits/pilots/Pilot_Soldier_glare.png",
	NumFrames = 4,
	Frames = { 2, 3, 3, 3, 3, 2 },
	Time = 0.12,
}
