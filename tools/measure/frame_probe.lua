-- Loaded from the console's script mode by tools/measure_frame.sh: replaces the sample's drawCall
-- (which only counts frames) with one that, after a second to settle, measures MEASURE_SECONDS of
-- frames and logs the frame count, the frame rate and the main thread's CPU per frame:
--   MEASURE <name> frames <n> fps <f> cpu_ms <ms>
-- The main thread's CPU is its run time from /proc/thread-self/schedstat (drawCall runs on it);
-- the whole process's (the driver's threads too) follows as "proc_ms", from /proc/self/stat.
-- With MEASURE_DRAWS_FILE (the count file of tools/measure/gl_draw_count.c) the GL draws per frame
-- follow as "draws <n>".
local name, seconds = MEASURE_NAME or "state", MEASURE_SECONDS or 8
-- Seconds before measuring starts (MEASURE_SETTLE; a state reached after loading the probe needs more).
local settle = MEASURE_SETTLE or 1
local function first(path, pattern)
	local f = io.open(path)
	if not f then return nil end
	local line = f:read("*l")
	f:close()
	return tonumber(line:match(pattern))
end
local function now() return first("/proc/uptime", "^([%d.]+)") end
local function cpu() return first("/proc/thread-self/schedstat", "^(%d+)") end
-- The process's user and system time in clock ticks (fields 14 and 15, after the name's bracket).
local function proc()
	local f = io.open("/proc/self/stat")
	if not f then return 0 end
	local line = f:read("*l")
	f:close()
	local rest = line:match("%) (.*)$") or ""
	local fields = {}
	for field in rest:gmatch("%S+") do fields[#fields + 1] = field end
	return (tonumber(fields[12]) or 0) + (tonumber(fields[13]) or 0)
end
local ticks = MEASURE_TICKS or 100
local function draws() return MEASURE_DRAWS_FILE and first(MEASURE_DRAWS_FILE, "(%d+)") or 0 end
local counting = function() drawCallCount = drawCallCount + 1 end
local t0, start = now(), nil
function drawCall()
	drawCallCount = drawCallCount + 1
	-- The clock is read every eighth frame only, so the probe costs next to nothing.
	if drawCallCount % 8 ~= 0 then return end
	local t = now()
	if not start then
		if t - t0 >= settle then start = { t = t, c = cpu(), p = proc(), n = drawCallCount, d = draws() } end
	elseif t - start.t >= seconds then
		local frames = drawCallCount - start.n
		local line = string.format("MEASURE %s frames %d fps %.1f cpu_ms %.3f proc_ms %.2f", name, frames,
			frames / (t - start.t), (cpu() - start.c) / 1e6 / frames, (proc() - start.p) * 1000 / ticks / frames)
		if MEASURE_DRAWS_FILE then line = line .. string.format(" draws %.1f", (draws() - start.d) / frames) end
		-- Whether the frame cap was on (MEASURE_CAP, "on" or "off"), when the caller says.
		if MEASURE_CAP then line = line .. " cap " .. MEASURE_CAP end
		print(line)
		drawCall = counting
	end
end
