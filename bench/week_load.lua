-- wrk script for bench/week_load.sh: the schedule page's load set, one path
-- after another on each connection (BENCH_PATHS, separated by "|"), every
-- request with the bearer token of BENCH_TOKEN (nginx ignores it).
local token = os.getenv("BENCH_TOKEN")
local paths = {}
for p in string.gmatch(os.getenv("BENCH_PATHS"), "[^|]+") do
  paths[#paths + 1] = p
end
local n = 0

request = function()
  n = n + 1
  return wrk.format("GET", paths[(n - 1) % #paths + 1], { ["Authorization"] = "Bearer " .. token })
end
