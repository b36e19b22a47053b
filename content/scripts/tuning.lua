-- Named tuning numbers the engine asks for with GetValue(id).

TuningValues = {
	xp_level_1 = 25,	-- experience a pilot needs for the first level-up skill
	xp_level_2 = 50,	-- ... and for the second
	xp_dist = 30,	-- how far a kill's "+N XP" climbs over its second on screen
	pawn_box_skill_gap = 5,	-- half the gutter between the unit box's portrait, repair button and weapon slots
}

function GetValue(id)
	local value = TuningValues[id]
	if value == nil then
		return 0
	end
	return value
end
