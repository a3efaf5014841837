-- wrk script for bench/workforce_lists.sh: every request carries the demo
-- owner's bearer token, taken from the environment.
local token = os.getenv("BENCH_TOKEN")
wrk.headers["Authorization"] = "Bearer " .. token
