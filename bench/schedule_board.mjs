// The Schedule page's week board in headless Chromium against a real
// tandor-server serving the embedded UI. Two demo organisations are seeded
// into the same server: 40 × scale staff for each scale of BENCH_SCALES
// (default "1,125": 40 and 5,000 staff). Per run, in a fresh browser context
// signed in as the organisation's owner, once the dashboard's loads have
// settled (a person reads it before pressing on):
//   (1) "Schedule" pressed in the sidebar -> the first card visible on the
//       board, and -> the board drawn (a card visible and the staff rows in
//       place); also the last of the page's three range replies (shifts,
//       assignments, segments) -> the board drawn;
//   (2) the board's scroll container stepped from top to bottom, a screenful
//       per animation frame: the main-thread tasks over 50 ms reported by the
//       page's 'longtask' observer (their count and the longest), and the
//       longest gap between two animation frames;
//   (3) a card dragged to the same day of another row: the drop event's
//       dispatch -> the "Update shift?" dialog drawn (the dialog is cancelled);
//   (4) a letter typed into "Filter staff…" -> the drawn rows all match it.
// Every end point is the next animation frame after the DOM shows the state.
// Figures are medians over BENCH_RUNS runs (default 3), printed per scale with
// the large-to-small ratio and the goals beside them. Exits 0 however slow
// the machine is (non-zero only when it cannot measure at all). Run through
// bench/schedule_board.sh.

import { spawnSync } from 'node:child_process'
import { performance } from 'node:perf_hooks'
import { launchBrowser, openPage, requireEmbeddedUi, serverBin, settle, signInThroughUi, startServer } from '../ui/e2e/harness.mjs'

const RUNS = Number(process.env.BENCH_RUNS ?? 3)
const SCALES = (process.env.BENCH_SCALES ?? '1,125').split(',').map(Number)
const INTERACTION_GOAL_MS = 200
const REPLIES_TO_BOARD_GOAL_MS = 1000
const LONG_TASK_MS = 50
const RANGE_PATHS = ['/api/shifts', '/api/shifts/assignments', '/api/shifts/segments']

// Runs in the page before its scripts: stamps the range replies, the click,
// keydown and drop dispatches (capture phase on window, so before any handler
// of the page), and collects long tasks.
function installProbes(rangePaths) {
  const marks = { replies: {}, longTasks: [] }
  window.__board = marks
  const originalFetch = window.fetch
  window.fetch = async (...args) => {
    const response = await originalFetch(...args)
    const url = new URL(String(args[0] instanceof Request ? args[0].url : args[0]), location.href)
    if (rangePaths.includes(url.pathname) || url.pathname === '/api/staff') {
      const bytes = (await response.clone().arrayBuffer()).byteLength
      marks.replies[url.pathname] = { at: performance.now(), bytes }
    }
    return response
  }
  for (const type of ['click', 'keydown', 'drop']) {
    window.addEventListener(type, () => (marks[type] = performance.now()), true)
  }
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) marks.longTasks.push({ start: entry.startTime, duration: entry.duration })
  }).observe({ type: 'longtask' })
}

// ---- In-page waits (each resolves with performance.now() at the next frame) ----

function boardDrawn() {
  return new Promise((resolve) => {
    const times = {}
    const cardVisible = () => {
      const scroller = document.querySelector('.week-board-scroll')
      if (scroller === null) return false
      const box = scroller.getBoundingClientRect()
      for (const card of scroller.querySelectorAll('.week-board-card')) {
        const r = card.getBoundingClientRect()
        if (r.height > 0 && r.bottom > box.top && r.top < box.bottom) return true
      }
      return false
    }
    const staffRows = () => document.querySelector('.week-board-row:not(.open)') !== null
    const check = () => {
      if (times.firstCardSeen === undefined && cardVisible()) {
        times.firstCardSeen = true
        requestAnimationFrame(() => (times.firstCard = performance.now()))
      }
      if (times.boardSeen === undefined && cardVisible() && staffRows()) {
        times.boardSeen = true
        observer.disconnect()
        requestAnimationFrame(() => {
          times.board = performance.now()
          // The first-card frame is this one or an earlier one.
          requestAnimationFrame(() => resolve(times))
        })
      }
    }
    const observer = new MutationObserver(check)
    observer.observe(document.body, { subtree: true, childList: true })
    check()
  })
}

function dialogDrawn(title) {
  return new Promise((resolve) => {
    const shown = () => document.querySelector(`[role="dialog"][aria-label="${title}"]`) !== null
    const observer = new MutationObserver(() => {
      if (shown()) {
        observer.disconnect()
        requestAnimationFrame(() => resolve(performance.now()))
      }
    })
    observer.observe(document.body, { subtree: true, childList: true })
  })
}

async function scrollThrough(longTaskMs) {
  const marks = window.__board
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())))
  const scroller = document.querySelector('.week-board-scroll')
  scroller.scrollTop = 0
  await frame()
  await frame()
  const startedAt = performance.now()
  let last = startedAt
  let frames = 0
  let longestFrame = 0
  while (scroller.scrollTop + scroller.clientHeight < scroller.scrollHeight - 1) {
    scroller.scrollTop += scroller.clientHeight
    const now = await frame()
    longestFrame = Math.max(longestFrame, now - last)
    last = now
    frames += 1
  }
  await frame()
  const endedAt = performance.now()
  // Long-task entries are delivered a little after the task.
  await new Promise((resolve) => setTimeout(resolve, 200))
  const tasks = marks.longTasks.filter((t) => t.start >= startedAt && t.start <= endedAt)
  const result = {
    frames,
    heightPx: scroller.scrollHeight,
    ms: endedAt - startedAt,
    longestTask: tasks.reduce((longest, t) => Math.max(longest, t.duration), 0),
    tasksOver: tasks.filter((t) => t.duration > longTaskMs).length,
    longestFrame,
  }
  scroller.scrollTop = 0
  await frame()
  await frame()
  return result
}

/**
 * A draggable card and the same day's cell in another row, both in view, so
 * the drag needs no scrolling; from the first staff row down, half a screen
 * at a time, until such a pair is in view.
 */
async function pickDrop() {
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve))
  const scroller = document.querySelector('.week-board-scroll')
  const head = scroller.querySelector('.week-board-head').getBoundingClientRect()
  const inView = (el) => {
    const r = el.getBoundingClientRect()
    const box = scroller.getBoundingClientRect()
    const y = r.top + Math.min(r.height, 20) / 2
    return r.height > 0 && y > head.bottom && y < box.bottom - 4
  }
  // Start at the first staff row: the "Open shifts" row above it may be many screens tall.
  const firstStaffRow = scroller.querySelector('.week-board-row:not(.open)')
  if (firstStaffRow !== null) {
    scroller.scrollTop += firstStaffRow.getBoundingClientRect().top - head.bottom
    await frame()
    await frame()
  }
  for (let tries = 0; tries < 40; tries++) {
    const rows = [...scroller.querySelectorAll('.week-board-row')]
    for (const card of scroller.querySelectorAll('.week-board-card[draggable="true"]')) {
      if (!inView(card)) continue
      const from = card.closest('.week-board-row')
      const date = card.closest('.week-board-cell').dataset.date
      for (const to of rows) {
        if (to === from) continue
        const cell = to.querySelector(`.week-board-cell[data-date="${date}"]`)
        if (cell !== null && inView(cell)) {
          return { shiftId: card.dataset.shiftId, fromRow: from.dataset.row, toRow: to.dataset.row, date }
        }
      }
    }
    scroller.scrollTop += scroller.clientHeight / 2
    await frame()
    await frame()
  }
  return null
}

// ---- Driver ---------------------------------------------------------------

function seed(dataDir, scale) {
  const started = performance.now()
  const out = spawnSync(serverBin, ['--data-dir', dataDir, 'seed-demo', '--scale', String(scale)], { encoding: 'utf8' })
  const ms = performance.now() - started
  const text = `${out.stdout ?? ''}\n${out.stderr ?? ''}`
  const login = /Sign in as (\S+) with the password (\S+)/.exec(text)
  const counts = /with (\d+) staff, (\d+) clients, (\d+) shifts/.exec(text)
  if (out.status !== 0 || !login) throw new Error(`seed-demo failed:\n${text}`)
  return {
    owner: { email: login[1], password: login[2] },
    ms,
    staff: counts ? Number(counts[1]) : 40 * scale,
    summary: counts ? `${counts[1]} staff, ${counts[2]} clients, ${counts[3]} shifts` : '',
  }
}

/** The lower-case active staff names; the filter letter is chosen from them. */
async function staffNames(baseUrl, owner) {
  const login = await fetch(baseUrl + '/api/auth/desktop-login', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(owner),
  }).then((r) => r.json())
  const staff = await fetch(baseUrl + '/api/staff', { headers: { Authorization: `Bearer ${login.token}` } }).then((r) => r.json())
  return staff.filter((s) => s.active).map((s) => s.full_name.toLowerCase())
}

/** A letter in some names but not in the first screen's every name, so typing it changes the rows. */
function filterLetter(names) {
  const firstScreen = [...names].sort(new Intl.Collator().compare).slice(0, 10)
  for (const letter of 'qzxjvkwybfpgmhcutdlsnroiea') {
    const matching = names.filter((name) => name.includes(letter)).length
    if (matching > 0 && firstScreen.some((name) => !name.includes(letter))) return { letter, matching }
  }
  return { letter: 'q', matching: names.filter((name) => name.includes('q')).length }
}

const STEP_TIMEOUT_MS = 120_000

/** `promise`, or a failure naming `what` when it has not settled in time (page.evaluate has no timeout of its own). */
function inTime(what, promise) {
  let timer
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: nothing after ${STEP_TIMEOUT_MS / 1000} s`)), STEP_TIMEOUT_MS)
  })
  return Promise.race([promise, late]).finally(() => clearTimeout(timer))
}

async function measure(browser, server, owner, letter) {
  const session = await openPage(browser, server, { initScript: installProbes, initArg: RANGE_PATHS })
  const { page } = session
  page.context().setDefaultTimeout(120_000)
  try {
    await signInThroughUi(page, owner)
    const scheduleLink = page.getByRole('navigation', { name: 'Main' }).getByRole('link', { name: 'Schedule', exact: true })
    await scheduleLink.waitFor()
    await settle(page)

    // (1) Schedule pressed -> board drawn.
    const drawn = page.evaluate(boardDrawn)
    await scheduleLink.click()
    const times = await inTime('board drawn', drawn)
    const marks = await page.evaluate(() => window.__board)
    const lastReply = Math.max(...RANGE_PATHS.map((p) => marks.replies[p]?.at ?? NaN))
    const staffReply = marks.replies['/api/staff']?.at ?? NaN
    const open = {
      firstCard: times.firstCard - marks.click,
      board: times.board - marks.click,
      repliesToBoard: times.board - lastReply,
      lastReply: lastReply - marks.click,
      staffReply: staffReply - marks.click,
      rangeKb: RANGE_PATHS.reduce((sum, p) => sum + (marks.replies[p]?.bytes ?? 0), 0) / 1024,
    }

    // (2) Scrolling top to bottom, once the page's other loads have settled.
    await page.waitForLoadState('networkidle')
    const scroll = await inTime('scrolling', page.evaluate(scrollThrough, LONG_TASK_MS))

    // (3) Drop -> "Update shift?" dialog.
    const target = await page.evaluate(pickDrop)
    let drop = NaN
    if (target !== null) {
      const card = page.locator(`.week-board-row[data-row="${target.fromRow}"] .week-board-card[data-shift-id="${target.shiftId}"]`).first()
      const cell = page.locator(`.week-board-row[data-row="${target.toRow}"] .week-board-cell[data-date="${target.date}"]`)
      const shown = page.evaluate(dialogDrawn, 'Update shift?')
      await card.dragTo(cell)
      const dialogAt = await inTime('drop dialog', shown)
      drop = dialogAt - (await page.evaluate(() => window.__board.drop))
      await page.getByRole('dialog', { name: 'Update shift?' }).getByRole('button', { name: 'Cancel' }).click()
    }

    // (4) A letter typed into the filter -> the drawn rows all match.
    const input = page.getByPlaceholder('Filter staff…')
    await input.click()
    const filtered = page.evaluate(
      (l) =>
        new Promise((resolve) => {
          const matches = () => {
            const titles = [...document.querySelectorAll('.week-board-row:not(.open) .week-board-name-title')]
            const empty = [...document.querySelectorAll('.week-board-empty')].length > 0
            return (titles.length > 0 || empty) && titles.every((t) => t.textContent.toLowerCase().includes(l))
          }
          const done = () => requestAnimationFrame(() => resolve(performance.now()))
          const observer = new MutationObserver(() => {
            if (matches()) {
              observer.disconnect()
              done()
            }
          })
          observer.observe(document.body, { subtree: true, childList: true, characterData: true })
        }),
      letter,
    )
    await page.keyboard.type(letter)
    const filterAt = await inTime('filtered rows', filtered)
    const filter = filterAt - (await page.evaluate(() => window.__board.keydown))

    return { open, scroll, drop, filter }
  } finally {
    await session.close()
  }
}

// ---- Printing ---------------------------------------------------------------

const median = (xs) => {
  const sorted = xs.filter(Number.isFinite).sort((a, b) => a - b)
  if (sorted.length === 0) return NaN
  const mid = Math.floor(sorted.length / 2)
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2
}
const max = (xs) => Math.max(...xs.filter(Number.isFinite))
const ms = (value) => (Number.isFinite(value) ? `${value.toFixed(0)} ms` : 'n/a')

function printTable(results, rows) {
  const header = ['', ...results.map((r) => `${r.staff.toLocaleString('en-US')} staff`)]
  if (results.length === 2) header.push('ratio')
  header.push(`goal (${results.at(-1).staff.toLocaleString('en-US')} staff)`)
  const lines = [header]
  for (const { label, pick, show = ms, goal = '' } of rows) {
    const values = results.map((r) => pick(r.runs))
    const cells = [label, ...values.map(show)]
    if (results.length === 2) {
      const [small, large] = values
      cells.push(Number.isFinite(small) && Number.isFinite(large) && small > 0 ? `${(large / small).toFixed(1)}×` : '—')
    }
    const met = typeof goal === 'function' ? goal(values.at(-1)) : ''
    cells.push(typeof goal === 'function' ? met : goal)
    lines.push(cells)
  }
  const widths = lines[0].map((_, c) => Math.max(...lines.map((line) => String(line[c]).length)))
  for (const line of lines) console.log(line.map((cell, c) => String(cell).padEnd(widths[c])).join('  ').trimEnd())
}

const within = (limit, unit = 'ms') => (value) =>
  `≤ ${limit} ${unit}: ${Number.isFinite(value) ? (value <= limit ? 'met' : 'not met') : 'n/a'}`

async function main() {
  const server = await startServer()
  let browser
  try {
    await requireEmbeddedUi(server.baseUrl)
    const organisations = []
    for (const scale of SCALES) {
      const seeded = seed(server.dataDir, scale)
      console.log(`seed-demo --scale ${scale}: ${seeded.summary} in ${ms(seeded.ms)}`)
      const names = await staffNames(server.baseUrl, seeded.owner)
      organisations.push({ scale, ...seeded, ...filterLetter(names) })
    }
    browser = await launchBrowser()
    const results = []
    for (const org of organisations) {
      const runs = []
      for (let i = 0; i < RUNS; i++) runs.push(await measure(browser, server, org.owner, org.letter))
      const { open, scroll } = runs[0]
      console.log(
        `${org.staff} staff: the week's range replies ${open.rangeKb.toFixed(0)} KB; board ${scroll.heightPx} px tall, ` +
          `scrolled in ${scroll.frames} frames (${ms(scroll.ms)}); filter letter "${org.letter}" matches ${org.matching} active staff`,
      )
      results.push({ staff: org.staff, runs })
    }
    console.log(`medians of ${RUNS} runs`)
    printTable(results, [
      { label: '"Schedule" pressed -> first card visible', pick: (rs) => median(rs.map((r) => r.open.firstCard)), goal: within(INTERACTION_GOAL_MS) },
      { label: '"Schedule" pressed -> board drawn', pick: (rs) => median(rs.map((r) => r.open.board)), goal: within(INTERACTION_GOAL_MS) },
      { label: '  of which: pressed -> last range reply', pick: (rs) => median(rs.map((r) => r.open.lastReply)) },
      { label: '  pressed -> staff list reply', pick: (rs) => median(rs.map((r) => r.open.staffReply)) },
      { label: 'last range reply -> board drawn', pick: (rs) => median(rs.map((r) => r.open.repliesToBoard)), goal: within(REPLIES_TO_BOARD_GOAL_MS) },
      {
        label: 'scrolling: tasks over 50 ms',
        pick: (rs) => median(rs.map((r) => r.scroll.tasksOver)),
        show: (v) => String(v),
        goal: (v) => `0: ${v === 0 ? 'met' : 'not met'}`,
      },
      {
        label: 'scrolling: longest task (0 = none over 50 ms)',
        pick: (rs) => median(rs.map((r) => r.scroll.longestTask)),
        goal: within(LONG_TASK_MS),
      },
      { label: 'scrolling: longest task, worst run', pick: (rs) => max(rs.map((r) => r.scroll.longestTask)) },
      { label: 'scrolling: longest frame gap', pick: (rs) => median(rs.map((r) => r.scroll.longestFrame)) },
      { label: 'drop -> "Update shift?" dialog drawn', pick: (rs) => median(rs.map((r) => r.drop)), goal: within(INTERACTION_GOAL_MS) },
      { label: 'filter letter -> rows drawn', pick: (rs) => median(rs.map((r) => r.filter)), goal: within(INTERACTION_GOAL_MS) },
    ])
  } catch (error) {
    console.log(`could not measure: ${error.message}`)
    process.exitCode = 1
  } finally {
    await browser?.close()
    await server.stop()
  }
}

await main()
