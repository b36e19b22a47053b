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
