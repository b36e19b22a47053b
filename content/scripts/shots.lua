-- Vornholt sample content: attacks in flight. The flight numbers the engine asks for by name, the
-- falling pod's shadow and landing dust, and the particle trails of shells and pods.

-- Speeds are per sixteenth of a second: board spaces for x_velocity and pod_velocity, screen
-- pixels for y_velocity, gravity and pod_z (the height a pod starts falling from).
TuningValues.x_velocity = 0.55
TuningValues.y_velocity = 9
TuningValues.gravity = 1.0
TuningValues.laser_length = 0.6
TuningValues.pod_x = -2
TuningValues.pod_y = -2
TuningValues.pod_z = 420
TuningValues.pod_velocity = 0.2

-- Frame 0 is the speck under an object still high up, frame 5 the shadow just before it lands.
ANIMS.Shadow_Falling = {
	Image = "combat/pod/shadow_falling.png",
	NumFrames = 6,
	Time = 0.1,
	PosX = -28,
	PosY = 0,
}

-- The dust of a landing; a landing starts it at its fifth frame, where the cloud is widest.
ANIMS.rock1d = {
	Image = "effects/rock_dust.png",
	NumFrames = 8,
	Time = 0.09,
	PosX = -32,
	PosY = -12,
}

-- Angles in degrees, 270 straight up; speeds in pixels per sixteenth of a second.
Emitter_Pod = {
	image = "effects/particle_spark.png",
	max_particles = 24,
	birth_rate = 0.3,
	lifespan = 0.5,
	speed = 1.2,
	angle = 290,
	angle_variance = 40,
	variance = 6,
	rot_speed = 0,
}

Emitter_Pod_Burst = {
	image = "effects/particle_spark.png",
	max_particles = 20,
	lifespan = 0.7,
	speed = 2.0,
	random_rot = true,
	angle = 270,
	angle_variance = 180,
	gravity = true,
	variance = 10,
	rot_speed = 0,
}

Emitter_Missile = {
	image = "effects/particle_smoke.png",
	max_particles = 40,
	birth_rate = 0.15,
	lifespan = 0.6,
	speed = 0.2,
	angle = 270,
	angle_variance = 60,
	variance = 2,
	fade_in = true,
}

Emitter_Fireball = {
	image = "effects/particle_fire.png",
	max_particles = 40,
	birth_rate = 0.12,
	lifespan = 0.4,
	speed = 0.3,
	angle = 270,
	angle_variance = 90,
	variance = 3,
}

Emitter_Acid = {
	image = "effects/particle_acid.png",
	max_particles = 30,
	birth_rate = 0.2,
	lifespan = 0.5,
	speed = 0.2,
	angle = 90,
	angle_variance = 40,
	gravity = true,
	variance = 2,
}

-- The smoke rising from a crashed time pod on the mission-end window.
Emitter_Pod_Crashed = {
	image = "effects/particle_smoke.png",
	max_particles = 30,
	birth_rate = 0.25,
	lifespan = 2.0,
	speed = 0.5,
	angle = 275,
	angle_variance = 15,
	variance = 14,
	y = 40,
	x = 60,
	rot_speed = 0,
	fade_in = true,
}
