// chrono-node over the same corpus sentences as bench/parser_bench.cpp (every
// *.jsonl file of the corpus directory, in the same name order), timed inside
// this process. chrono extracts dates and times only (no names, places,
// services, recurrence or notes), so it does less work per request than the
// rules engine's full parse.
import { readdirSync, readFileSync } from "node:fs";
import { performance } from "node:perf_hooks";
import * as chrono from "chrono-node";

const corpusDir = process.argv[2];
const cases = [];
// Name order by code unit, as the C++ bench sorts its paths.
const corpusFiles = readdirSync(corpusDir)
  .filter((name) => name.endsWith(".jsonl"))
  .sort();
for (const name of corpusFiles) {
  let text;
  try {
    text = readFileSync(`${corpusDir}/${name}`, "utf8");
  } catch {
    console.error(`chrono-node: cannot read ${name}; left out`);
    continue;
  }
  for (const line of text.split("\n")) {
    if (!line.trim()) continue;
    const c = JSON.parse(line);
    const [y, m, d] = (c.today ?? "2026-12-16").split("-").map(Number);
    cases.push({ text: c.request ?? "", ref: new Date(y, m - 1, d, 12, 0, 0) });
  }
}

const parse = (c) => chrono.parse(c.text, c.ref, { forwardDate: true }).length;

// Warm the JIT before measuring.
for (let round = 0; round < 20; round++) for (const c of cases) parse(c);

const rounds = 200;
const micros = new Float64Array(cases.length * rounds);
let k = 0;
let sink = 0;
const started = performance.now();
for (let round = 0; round < rounds; round++) {
  for (const c of cases) {
    const t0 = performance.now();
    sink += parse(c);
    micros[k++] = (performance.now() - t0) * 1000;
  }
}
const seconds = (performance.now() - started) / 1000;
micros.sort();
const at = (q) => micros[Math.floor(q * (micros.length - 1))];
console.log(
  `chrono-node: ${cases.length} corpus requests x ${rounds} rounds, dates and times only ` +
    `(${sink / rounds} date/time results per round)`,
);
console.log(`chrono_requests=${cases.length}`);
console.log(`chrono_requests_per_second=${(micros.length / seconds).toFixed(0)}`);
console.log(`chrono_p50_us=${at(0.5).toFixed(1)}`);
console.log(`chrono_p99_us=${at(0.99).toFixed(1)}`);
