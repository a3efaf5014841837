// The Staff page with a large organisation, in headless Chromium against a
// real tandor-server serving the embedded UI. A demo organisation of
// 40 × BENCH_SCALE staff (default 50: 2,000) is seeded first. Per run, in a
// fresh browser context:
//   (a) reply of GET /api/staff received -> the first rows drawn and the page
//       answering input (next animation frame), and -> every row in the
//       table (the table adds rows in slices so the first screen is quick);
//   (b) sidebar "Staff" pressed -> rows drawn: what the user waits for;
//   (c) a letter typed into the search -> the filtered rows drawn: how the
//       page answers once it is up.
// Figures only; exits 0 however slow the machine is.

import { spawnSync } from 'node:child_process'
import { performance } from 'node:perf_hooks'
import {
  launchBrowser,
  requireEmbeddedUi,
  serverBin,
  signInThroughUi,
  startServer,
} from '../ui/e2e/harness.mjs'

const RUNS = Number(process.env.BENCH_RUNS ?? 5)
const SCALE = Number(process.env.BENCH_SCALE ?? 50)
const GOAL_MS = 300

// Runs in the page before its scripts: stamps when the staff list arrives and
// when the table holds `expected` rows.
function installProbes() {
  const marks = {}
  window.__staffTimings = marks
  const originalFetch = window.fetch
  window.fetch = async (...args) => {
    const response = await originalFetch(...args)
    const url = String(args[0] instanceof Request ? args[0].url : args[0])
    if (new URL(url, location.href).pathname === '/api/staff') {
      await response.clone().arrayBuffer()
      marks.reply = performance.now()
    }
    return response
  }
}

function rowsDrawn(expected) {
  return new Promise((resolve) => {
    const count = () =>
      document.querySelectorAll('[role="table"][aria-label="Staff"] > [role="rowgroup"]:last-child > [role="row"]:not(.list-empty)')
        .length
    const done = () => requestAnimationFrame(() => resolve(performance.now()))
    const reached = () => (expected === 'some' ? count() > 0 : count() === expected)
    if (reached()) return done()
    const observer = new MutationObserver(() => {
      if (reached()) {
        observer.disconnect()
        done()
      }
    })
    observer.observe(document.body, { subtree: true, childList: true })
  })
}

function seed(dataDir) {
  const out = spawnSync(serverBin, ['--data-dir', dataDir, 'seed-demo', '--scale', String(SCALE)], { encoding: 'utf8' })
  const match = /Sign in as (\S+) with the password (\S+)/.exec(out.stdout ?? '')
  if (out.status !== 0 || !match) throw new Error(`seed-demo failed:\n${out.stdout}\n${out.stderr}`)
  return { email: match[1], password: match[2] }
}

async function activeStaffCount(baseUrl, owner) {
  const login = await fetch(baseUrl + '/api/auth/desktop-login', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(owner),
  }).then((r) => r.json())
  const staff = await fetch(baseUrl + '/api/staff', { headers: { Authorization: `Bearer ${login.token}` } }).then((r) => r.json())
  return { total: staff.length, active: staff.filter((s) => s.active).length, staff }
}

async function measure(browser, baseUrl, owner, expected, searchLetter, expectedAfterSearch) {
  const context = await browser.newContext({ baseURL: baseUrl, viewport: { width: 1280, height: 800 } })
  context.setDefaultTimeout(60_000)
  await context.addInitScript(installProbes)
  const page = await context.newPage()
  try {
    await signInThroughUi(page, owner)
    const staffLink = page.getByRole('navigation', { name: 'Main' }).getByRole('link', { name: 'Staff', exact: true })
    await staffLink.waitFor()
    const firstDrawn = page.evaluate(rowsDrawn, 'some')
    const drawn = page.evaluate(rowsDrawn, expected)
    const pressed = await page.evaluate(() => performance.now())
    await staffLink.click()
    const firstAt = await firstDrawn
    const drawnAt = await drawn
    const reply = await page.evaluate(() => window.__staffTimings.reply)
    const filtered = page.evaluate(rowsDrawn, expectedAfterSearch)
    const typedAt = await page.evaluate(() => performance.now())
    await page.getByPlaceholder('Search staff…').type(searchLetter)
    const filteredAt = await filtered
    return { first: firstAt - reply, render: drawnAt - reply, click: firstAt - pressed, search: filteredAt - typedAt }
  } finally {
    await context.close()
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]
const fmt = (ms) => `${ms.toFixed(0)} ms`

async function main() {
  const server = await startServer()
  let browser
  try {
    await requireEmbeddedUi(server.baseUrl)
    const seeded = performance.now()
    const owner = seed(server.dataDir)
    console.log(`seed-demo --scale ${SCALE}: ${fmt(performance.now() - seeded)}`)
    const { total, active, staff } = await activeStaffCount(server.baseUrl, owner)
    const letter = 'q'
    const withLetter = staff.filter(
      (s) => s.active && [s.full_name, s.email, s.phone].filter(Boolean).join(' ').toLowerCase().includes(letter),
    ).length
    console.log(`staff: ${total} (${active} active rows shown); rows after typing "${letter}": ${withLetter}`)
    browser = await launchBrowser()
    const runs = []
    for (let i = 0; i < RUNS; i++) runs.push(await measure(browser, server.baseUrl, owner, active, letter, withLetter))
    const first = runs.map((r) => r.first)
    const render = runs.map((r) => r.render)
    const click = runs.map((r) => r.click)
    const search = runs.map((r) => r.search)
    console.log(`reply -> first rows drawn: median ${fmt(median(first))} (min ${fmt(Math.min(...first))})`)
    console.log(`reply -> all ${active} rows in the table: median ${fmt(median(render))} (min ${fmt(Math.min(...render))})`)
    console.log(`"Staff" pressed -> first rows drawn: median ${fmt(median(click))} (min ${fmt(Math.min(...click))})`)
    console.log(`search letter -> filtered rows drawn: median ${fmt(median(search))} (min ${fmt(Math.min(...search))})`)
    console.log(`goal: interactive within ${GOAL_MS} ms of the reply: ${median(first) <= GOAL_MS ? 'met' : 'not met'}`)
  } catch (error) {
    console.log(`could not measure: ${error.message}`)
    process.exitCode = 1
  } finally {
    await browser?.close()
    await server.stop()
  }
}

await main()
