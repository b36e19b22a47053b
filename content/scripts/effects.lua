-- Reward and cost records. Saves write each one as CreateEffect({...}) with the fields that differ
-- from an empty record; CreateEffect turns such a table back into an Effect. Fields of the wrong
-- kind and unknown keys are skipped, so a damaged save entry gives a smaller reward, not an error.

local effectFields = {
	Text = "string",
	method = "string",
	["function"] = "string",
	lua = "string",
	weapon = "string",
	pilot = "string",
	manual = "string",
	structure = "string",
	structure_passive = "string",
	skill1 = "string",
	skill2 = "string",
	money = "number",
	repair = "number",
	power = "number",
	grid = "number",
	stock = "number",
	cores = "number",
	people = "number",
	xp = "number",
	pilot_xp = "number",
	purchase = "boolean",
}

function CreateEffect(data)
	local effect = Effect()
	if type(data) ~= "table" then
		return effect
	end
	for key, kind in pairs(effectFields) do
		local value = data[key]
		if type(value) == kind then
			effect[key] = value
		end
	end
	if type(data.rewards) == "table" then
		for _, entry in ipairs(data.rewards) do
			if type(entry) == "table" and type(entry.name) == "string" and type(entry.amount) == "number" then
				effect:AddReward(entry.name, entry.amount)
			end
		end
	end
	return effect
end

-- The sample game's drop tables: what a "random" weapon or pilot in a reward becomes. Every run
-- starts from the whole lists (resetDrops, called by startNewGame); the squad's starting weapons
-- and pilots then leave them (removeWeapon, removePilot), and the run save keeps what is left.
local allWeaponDrops = { "Prime_Ramfist", "Ranged_Railbolt" }
local allPilotDrops = { "Pilot_Welder", "Pilot_Courier", "Pilot_Veteran" }
local function copyList(list)
	local copy = {}
	for i, id in ipairs(list) do copy[i] = id end
	return copy
end
WeaponDrops = copyList(allWeaponDrops)
PilotDrops = copyList(allPilotDrops)
StoreOnlyWeapons = { "Science_Lobber", "Ranged_Lancebeam", "Science_Flyover", "Prime_Rockfall" }

function resetDrops()
	WeaponDrops = copyList(allWeaponDrops)
	PilotDrops = copyList(allPilotDrops)
end

-- fromReward is true for reward drops; the store may also sell its own extra stock.
function getWeaponDrop(fromReward)
	local pool = {}
	for _, id in ipairs(WeaponDrops) do
		pool[#pool + 1] = id
	end
	if not fromReward then
		for _, id in ipairs(StoreOnlyWeapons) do
			pool[#pool + 1] = id
		end
	end
	-- The sample's few weapons may all have left the pool (the squad started with them): a reward
	-- then offers a second copy of one rather than an empty box.
	if #pool == 0 then
		for _, id in ipairs(allWeaponDrops) do
			pool[#pool + 1] = id
		end
	end
	if #pool == 0 then return "" end
	return pool[math.random(#pool)]
end

function getPilotDrop()
	if #PilotDrops == 0 then return "" end
	return PilotDrops[math.random(#PilotDrops)]
end
