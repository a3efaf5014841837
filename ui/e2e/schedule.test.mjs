// The schedule against a real server holding the demo organisation: the week
// board's drag and drop (day, row, open row, series scope, locked cards), the
// one-day time grid, the shift list's bulk actions and export, copying a week
// and a staff member's week on their detail page.
//
// The demo's schedule is written around the real "now" (last, this and next
// week), so the journeys read it through the service and find their shifts on
// the page; the browser runs in the harness's fixed zone.

import assert from 'node:assert/strict'
import { readFile } from 'node:fs/promises'
import { before, describe, test } from 'node:test'
import { api, expectVisible, journeyFixture, seedDemo, settle, signInThroughUi, ZONE } from './harness.mjs'

const fixture = journeyFixture()

/** "yyyy-mm-dd" of an instant in the browser's zone. */
function dayIn(instant) {
  return new Intl.DateTimeFormat('en-CA', { timeZone: ZONE, year: 'numeric', month: '2-digit', day: '2-digit' }).format(
    new Date(instant),
  )
}

describe('the schedule', () => {
  let owner
  let token
  before(async () => {
    owner = await seedDemo(fixture.server)
    const reply = await api(fixture.server, 'POST', '/api/auth/desktop-login', { body: owner })
    assert.equal(reply.status, 200, reply.text)
    token = reply.json.token
  })

  const call = async (method, path, body) => {
    const reply = await api(fixture.server, method, path, { token, body })
    assert.ok(reply.status >= 200 && reply.status < 300, `${method} ${path}: ${reply.status} ${reply.text}`)
    return reply.json
  }
  const range = (fromMs, toMs) =>
    `?from=${encodeURIComponent(new Date(fromMs).toISOString())}&to=${encodeURIComponent(new Date(toMs).toISOString())}`
  const shiftNow = (id) => call('GET', `/api/shifts/${id}`)
  /** The shift once `holds(shift)` is true: a save confirmed on the page may still be on its way. */
  async function untilShift(id, holds) {
    const deadline = Date.now() + 5_000
    for (;;) {
      const shift = await shiftNow(id)
      if (holds(shift) || Date.now() > deadline) return shift
      await new Promise((resolve) => setTimeout(resolve, 100))
    }
  }
  const staffOf = async (id) => (await call('GET', `/api/shifts/${id}/assignments`)).map((a) => a.staff_id).sort()

  // Shifts another journey has moved: each journey takes its own.
  const taken = new Set()

  async function openBoard(page) {
    await signInThroughUi(page, owner)
    await page.goto('/schedule')
    await expectVisible(page.locator('.week-board-row[data-row="open"]'))
    await expectVisible(page.locator('.week-board-card'))
    await settle(page)
  }

  /**
   * A card drawn on the board whose shift passes `wanted`, with a free cell of
   * the wanted kind: `sameRow` (another day, no card there) or `sameDay`
   * (another row's empty cell on its day). Read from the page, so the
   * virtualised rows and the zones' day columns are as drawn.
   */
  async function pickCard(page, ids, target) {
    const found = await page.evaluate(
      ({ ids, taken, target }) => {
        const cellOf = (row, date) =>
          document.querySelector(`.week-board-row[data-row="${row}"] .week-board-cell[data-date="${date}"]`)
        for (const card of document.querySelectorAll('.week-board-card[draggable="true"]')) {
          const id = card.getAttribute('data-shift-id')
          if (!ids.includes(id) || taken.includes(id)) continue
          const cell = card.closest('.week-board-cell')
          const row = card.closest('.week-board-row').getAttribute('data-row')
          const date = cell.getAttribute('data-date')
          if (target === 'openRow') {
            if (row !== 'open') return { id, row, date, toRow: 'open', toDate: date }
            continue
          }
          if (row === 'open') continue
          if (target === 'sameRow') {
            const cells = card.closest('.week-board-row').querySelectorAll('.week-board-cell')
            const dates = [...cells].map((c) => c.getAttribute('data-date'))
            const free = dates.slice(1).find((d) => d !== date && cellOf(row, d).querySelector('.week-board-card') === null)
            if (free) return { id, row, date, toRow: row, toDate: free }
          } else {
            const rows = [...document.querySelectorAll('.week-board-row')].map((r) => r.getAttribute('data-row'))
            const free = rows.find((r) => r !== 'open' && r !== row && cellOf(r, date).querySelector('.week-board-card') === null)
            if (free) return { id, row, date, toRow: free, toDate: date }
          }
        }
        return null
      },
      { ids, taken: [...taken], target },
    )
    assert.ok(found, `no card on the board fits a "${target}" drop`)
    taken.add(found.id)
    return found
  }

  const cellAt = (page, row, date) => page.locator(`.week-board-row[data-row="${row}"] .week-board-cell[data-date="${date}"]`)
  const cardIn = (page, row, date, id) => cellAt(page, row, date).locator(`.week-board-card[data-shift-id="${id}"]`)
  const shiftIdsOf = (locator) => locator.evaluateAll((items) => items.map((item) => item.getAttribute('data-shift-id')))

  /** The board's seven days' shifts, from the service. */
  async function boardShifts() {
    const from = Date.now() - 2 * 86_400_000
    return call('GET', `/api/shifts${range(from, from + 10 * 86_400_000)}`)
  }
  const idsWhere = (shifts, test) => shifts.filter(test).map((s) => s.id)
  const plainPublished = (s) => s.status === 'published' && s.series_id === null && Date.parse(s.start_at) > Date.now()

  async function dropAndConfirm(page, card, { dialog = 'Update shift?', choose = 'Update shift', message } = {}) {
    await cardIn(page, card.row, card.date, card.id).dragTo(cellAt(page, card.toRow, card.toDate))
    const asked = page.getByRole('dialog', { name: dialog })
    await expectVisible(asked)
    if (message) await expectVisible(asked.getByText(message))
    await asked.getByRole('button', { name: choose }).click()
    await asked.waitFor({ state: 'hidden' })
    await expectVisible(cardIn(page, card.toRow, card.toDate, card.id))
  }

  test('the week board shows the demo week', () =>
    fixture.withPage(async (page) => {
      await openBoard(page)
      const days = await page.locator('.week-board-row[data-row="open"] .week-board-cell').evaluateAll((cells) =>
        cells.map((c) => c.getAttribute('data-date')),
      )
      assert.equal(days.length, 7)
      assert.equal(days[0], dayIn(Date.now()))
      // The first staff rows by name, each a row of the demo's people.
      const staff = await call('GET', '/api/staff')
      const names = staff.map((s) => s.full_name).sort((a, b) => a.localeCompare(b))
      await expectVisible(page.locator('.week-board-name-title', { hasText: names[0] }))
      // Every drawn card is one of the window's shifts.
      const known = new Set((await boardShifts()).map((s) => s.id))
      const drawn = await shiftIdsOf(page.locator('.week-board-card'))
      assert.ok(drawn.length > 10, `only ${drawn.length} cards drawn`)
      for (const id of drawn) assert.ok(known.has(id), `card ${id} is not a shift of the week`)
    }))

  test('a card dragged to another day moves the shift there', () =>
    fixture.withPage(async (page) => {
      await openBoard(page)
      const shifts = await boardShifts()
      const card = await pickCard(page, idsWhere(shifts, plainPublished), 'sameRow')
      const before = shifts.find((s) => s.id === card.id)
      await dropAndConfirm(page, card, { message: /^Move it from .+ to .+\.$/ })

      await page.reload()
      await expectVisible(cardIn(page, card.toRow, card.toDate, card.id))
      const after = await shiftNow(card.id)
      assert.equal(dayIn(after.start_at), card.toDate)
      assert.equal(Date.parse(after.end_at) - Date.parse(after.start_at), Date.parse(before.end_at) - Date.parse(before.start_at))
      assert.deepEqual(await staffOf(card.id), [card.row])
    }))

  test('a card dragged to another row is reassigned', () =>
    fixture.withPage(async (page) => {
      await openBoard(page)
      const shifts = await boardShifts()
      const card = await pickCard(page, idsWhere(shifts, plainPublished), 'sameDay')
      const before = shifts.find((s) => s.id === card.id)
      await dropAndConfirm(page, card, { message: /^Reassign it from .+ to .+\.$/ })
      assert.deepEqual(await staffOf(card.id), [card.toRow])
      assert.equal((await shiftNow(card.id)).start_at, before.start_at)
    }))

  test('a card dragged to the open row is unassigned', () =>
    fixture.withPage(async (page) => {
      await openBoard(page)
      const shifts = await boardShifts()
      const card = await pickCard(page, idsWhere(shifts, plainPublished), 'openRow')
      await dropAndConfirm(page, card, { message: /^Unassign .+ — the shift becomes open\.$/ })
      assert.deepEqual(await staffOf(card.id), [])
    }))

  test('a series card moved to another day asks which shifts', () =>
    fixture.withPage(async (page) => {
      await openBoard(page)
      const shifts = await boardShifts()
      const series = idsWhere(
        shifts,
        (s) => s.series_id !== null && s.status === 'published' && Date.parse(s.start_at) > Date.now(),
      )
      const card = await pickCard(page, series, 'sameRow')
      await dropAndConfirm(page, card, { dialog: 'Edit recurring shift', choose: /^This shift only/ })
      assert.equal(dayIn((await shiftNow(card.id)).start_at), card.toDate)
    }))

  test('a completed card cannot be dragged', () =>
    fixture.withPage(async (page) => {
      // The board opens on today, which holds no finished shift just after
      // midnight: the seven days before it always hold some.
      await openBoard(page)
      await page.getByRole('button', { name: 'Previous week' }).click()
      await expectVisible(page.locator('.week-board-card'))
      await settle(page)
      const weekBefore = Date.now() - 9 * 86_400_000
      const completed = idsWhere(
        await call('GET', `/api/shifts${range(weekBefore, weekBefore + 10 * 86_400_000)}`),
        (s) => s.status === 'completed',
      )
      const drawn = await page.locator('.week-board-card').evaluateAll(
        (all, ids) => all.filter((c) => ids.includes(c.getAttribute('data-shift-id'))).map((c) => c.getAttribute('draggable')),
        completed,
      )
      assert.ok(drawn.length > 0, 'no completed card drawn in the week before today')
      assert.deepEqual([...new Set(drawn)], ['false'])
    }))

  /** Presses `handle`, moves the mouse down by `dy` pixels in steps and lets go. */
  async function dragDown(page, handle, dy) {
    await handle.scrollIntoViewIfNeeded()
    const box = await handle.boundingBox()
    const x = box.x + box.width / 2
    const y = box.y + Math.min(box.height / 2, 20)
    await page.mouse.move(x, y)
    await page.mouse.down()
    await page.mouse.move(x, y + dy, { steps: 8 })
    await page.mouse.up()
  }

  async function confirmUpdate(page, message) {
    const asked = page.getByRole('dialog', { name: 'Update shift?' })
    await expectVisible(asked.getByText(message))
    await asked.getByRole('button', { name: 'Update shift', exact: true }).click()
    await asked.waitFor({ state: 'hidden' })
  }

  test('the day grid moves a shift and stretches its end, each after a question', () =>
    fixture.withPage(async (page) => {
      await signInThroughUi(page, owner)
      await page.goto('/schedule')
      await page.getByRole('button', { name: 'Day', exact: true }).click()
      await page.getByRole('button', { name: 'Next day', exact: true }).click()
      const tomorrow = dayIn(Date.now() + 86_400_000)
      await expectVisible(page.locator(`.time-grid-column[data-date="${tomorrow}"]`))
      // A short daytime shift of tomorrow that nothing else has touched.
      const hours = new Intl.DateTimeFormat('en-GB', { timeZone: ZONE, hour: '2-digit', hourCycle: 'h23' })
      const hourIn = (at) => Number(hours.format(new Date(at)))
      const shift = (await boardShifts()).find(
        (s) =>
          plainPublished(s) &&
          !taken.has(s.id) &&
          dayIn(s.start_at) === tomorrow &&
          dayIn(s.end_at) === tomorrow &&
          hourIn(s.start_at) >= 6 &&
          hourIn(s.end_at) <= 20,
      )
      assert.ok(shift, 'no daytime shift tomorrow')
      taken.add(shift.id)
      const block = page.locator(`.time-grid-block[data-shift-id="${shift.id}"]`)
      await expectVisible(block)
      await settle(page)

      // Down one hour (48 px an hour): an hour later, as long as before.
      await dragDown(page, block, 48)
      await confirmUpdate(page, /^Change this shift to .+ \(was .+\)\.$/)
      const HOUR = 3_600_000
      let now = await untilShift(shift.id, (s) => s.start_at !== shift.start_at)
      assert.equal(Date.parse(now.start_at), Date.parse(shift.start_at) + HOUR)
      assert.equal(Date.parse(now.end_at), Date.parse(shift.end_at) + HOUR)

      // The bottom handle down half an hour: the end only.
      await dragDown(page, block.locator('[data-handle="end"]'), 24)
      await confirmUpdate(page, /^Change this shift to .+\.$/)
      now = await untilShift(shift.id, (s) => Date.parse(s.end_at) !== Date.parse(shift.end_at) + HOUR)
      assert.equal(Date.parse(now.start_at), Date.parse(shift.start_at) + HOUR)
      assert.equal(Date.parse(now.end_at), Date.parse(shift.end_at) + HOUR + HOUR / 2)
    }))

  test('the list filters, selects all matching, exports them and approves them for payroll', () =>
    fixture.withPage(async (page) => {
      await signInThroughUi(page, owner)
      await page.goto('/schedule')
      await page.getByRole('button', { name: 'List', exact: true }).click()
      const search = page.getByRole('searchbox', { name: 'Search shifts…' })
      await expectVisible(search)
      await search.fill('London Depot')

      // What the list should hold: its opening range (today and 90 days on) at that location.
      const around = range(Date.now() - 86_400_000, Date.now() + 92 * 86_400_000)
      const inRange = (await call('GET', `/api/shifts/details${around}`)).filter((r) => r.location_name === 'London Depot')
      assert.ok(inRange.length > 25, `only ${inRange.length} London shifts: the list needs more than a page`)
      const count = page.locator('.list-filter-count')
      await page.waitForFunction(() => /^\d+ shifts$/.test(document.querySelector('.list-filter-count')?.textContent ?? ''))
      const matching = Number((await count.textContent()).split(' ')[0])
      assert.ok(matching > 25 && matching <= inRange.length, `${matching} of ${inRange.length}`)

      await page.getByRole('checkbox', { name: 'Select this page' }).check()
      await page.getByRole('button', { name: `Select all ${matching} shifts matching your filters` }).click()
      await expectVisible(page.getByText(`All ${matching} shifts are selected.`))
      const bar = page.getByRole('toolbar', { name: 'Selected shifts' })
      await expectVisible(bar.getByText(`${matching} shifts selected`))

      const [download] = await Promise.all([
        page.waitForEvent('download'),
        bar.getByRole('button', { name: 'Export', exact: true }).click(),
      ])
      assert.match(download.suggestedFilename(), /^shifts-export-\d{4}-\d{2}-\d{2}\.csv$/)
      const csv = await readFile(await download.path(), 'utf8')
      const lines = csv.trim().split(/\r?\n/)
      // A line per person per segment: every selected shift, and only those, by its id in the first cell.
      assert.match(lines[0], /^Shift ID,Date,/)
      const exported = new Set(lines.slice(1).map((line) => line.split(',')[0]))
      assert.equal(exported.size, matching)
      for (const id of exported) assert.ok(inRange.some((r) => r.shift_id === id), `exported ${id} is not a London shift`)
      assert.ok(lines.slice(1).every((line) => line.includes(',London Depot,')))

      await bar.getByRole('button', { name: 'Payroll', exact: true }).click()
      await bar.waitFor({ state: 'hidden' })
      await expectVisible(page.locator('tbody tr').first().getByText('Approved'))
      // Every selected shift is approved for payroll, and billing is left alone.
      const after = new Map((await call('GET', `/api/shifts/details${around}`)).map((r) => [r.shift_id, r]))
      for (const id of exported) {
        assert.equal(after.get(id).payroll_approved, true, `${id} not approved for payroll`)
        assert.equal(after.get(id).billing_approved, inRange.find((r) => r.shift_id === id).billing_approved)
      }
    }))

  test('copying last week into an empty week, then again, skips the duplicates', () =>
    fixture.withPage(async (page) => {
      // One plain shift five weeks on: the source week of the board six weeks on.
      const DAY = 86_400_000
      const start = new Date(Date.now() + 36 * DAY)
      start.setUTCMinutes(0, 0, 0)
      await call('POST', '/api/shifts', {
        start_at: start.toISOString(),
        end_at: new Date(start.getTime() + 4 * 3_600_000).toISOString(),
        notes: 'Copy week source',
        publish: true,
      })
      await signInThroughUi(page, owner)
      await page.goto('/schedule')
      await expectVisible(page.locator('.week-board-row[data-row="open"]'))
      for (let week = 0; week < 6; week++) await page.getByRole('button', { name: 'Next week', exact: true }).click()

      const copy = async () => {
        await page.getByRole('button', { name: 'Copy last week', exact: true }).click()
        const dialog = page.getByRole('dialog', { name: 'Copy last week' })
        await dialog.getByRole('button', { name: 'Copy shifts', exact: true }).click()
        await expectVisible(dialog.getByRole('button', { name: 'Done', exact: true }))
        const text = await dialog.innerText()
        await dialog.getByRole('button', { name: 'Done', exact: true }).click()
        await dialog.waitFor({ state: 'hidden' })
        return text
      }
      const first = await copy()
      assert.match(first, /\b1 shift copied as drafts into /)
      assert.doesNotMatch(first, /skipped/)
      // The copy is drawn: a draft card in the open row a week after the source.
      await expectVisible(cellAt(page, 'open', dayIn(start.getTime() + 7 * DAY)).locator('.week-board-card'))

      const second = await copy()
      assert.match(second, /\b0 shifts copied as drafts into /)
      assert.match(second, /1 skipped — an identical shift already exists in this week\./)
    }))

  test("a staff member's page shows their week and opens a shift from it", () =>
    fixture.withPage(async (page) => {
      const from = Date.now()
      const shifts = await boardShifts()
      const assignments = await call('GET', `/api/shifts/assignments${range(from - 2 * 86_400_000, from + 8 * 86_400_000)}`)
      // Someone with a coming shift nobody has moved.
      const shift = shifts.find((s) => plainPublished(s) && !taken.has(s.id) && assignments.some((a) => a.shift_id === s.id))
      assert.ok(shift, 'no assigned coming shift left')
      const staffId = assignments.find((a) => a.shift_id === shift.id).staff_id
      const staff = await call('GET', `/api/staff/${staffId}`)
      const theirs = await call('GET', `/api/shifts/for-staff/${staffId}${range(from - 86_400_000, from + 8 * 86_400_000)}`)

      await signInThroughUi(page, owner)
      await page.goto(`/staff/${staffId}`)
      await expectVisible(page.getByRole('heading', { name: staff.full_name }))
      const block = page.locator(`.time-grid-block[data-shift-id="${shift.id}"]`)
      await expectVisible(block)
      const drawn = await shiftIdsOf(page.locator('.time-grid-block'))
      for (const id of drawn) assert.ok(theirs.some((s) => s.id === id), `block ${id} is not one of their shifts`)

      await block.click()
      const panel = page.getByRole('complementary', { name: 'Shift details' })
      await expectVisible(panel)
      await expectVisible(panel.getByRole('heading', { level: 2 }))
    }))
})
