// Reporting against a real server holding the demo organisation: the owner's
// dashboard figures and its saved layout, what a scheduler is kept from, the
// five reports with their CSV files, and the audit log's before and after.
//
// The demo's shifts lie around the real "now" (last, this and next week), so
// every range here runs from eight days back to eight days ahead, and the
// expected figures are read from the service for the same range. The browser
// runs in the harness's fixed zone, so a date range's instants are that
// zone's midnight of From and 23:59:59 of To.

import assert from 'node:assert/strict'
import { readFile } from 'node:fs/promises'
import { before, describe, test } from 'node:test'
import {
  api,
  createUser,
  expectVisible,
  journeyFixture,
  seedDemo,
  settle,
  signInThroughUi,
  tokenPayload,
  WAIT_MS,
} from './harness.mjs'
import { dayPlus, instantAt } from './zoneTime.mjs'

const fixture = journeyFixture()

/** Last week, this week and next week, whatever the time of day. */
const RANGE = { from: dayPlus(-8), to: dayPlus(8) }

/** The query a page sends for a From/To pair of dates in the browser's zone. */
function rangeQuery({ from, to }) {
  const start = instantAt(from, '00:00')
  const end = new Date(Date.parse(instantAt(to, '23:59')) + 59_000).toISOString()
  return `?from=${encodeURIComponent(start)}&to=${encodeURIComponent(end)}`
}

const wholeDollars = new Intl.NumberFormat('en-US', {
  style: 'currency',
  currency: 'USD',
  minimumFractionDigits: 0,
  maximumFractionDigits: 0,
})

/** Rows of a CSV text whose cells are all quoted, rows split by line feeds. */
function parseCsv(text) {
  const rows = [[]]
  let cell = ''
  let quoted = false
  for (let i = 0; i < text.length; i++) {
    const char = text[i]
    if (quoted) {
      if (char === '"' && text[i + 1] === '"') {
        cell += '"'
        i++
      } else if (char === '"') {
        quoted = false
      } else {
        cell += char
      }
    } else if (char === '"') {
      quoted = true
    } else if (char === ',') {
      rows.at(-1).push(cell)
      cell = ''
    } else if (char === '\n') {
      rows.at(-1).push(cell)
      cell = ''
      rows.push([])
    } else {
      throw new Error(`unquoted character ${JSON.stringify(char)} at ${i} in:\n${text.slice(0, 300)}`)
    }
  }
  rows.at(-1).push(cell)
  return rows
}

/** Waits until the element `selector` finds shows `expected`; the failure names the text it had. */
async function expectText(page, selector, expected) {
  try {
    await page.waitForFunction(
      ({ selector, expected }) => document.querySelector(selector)?.textContent.trim() === expected,
      { selector, expected },
      { timeout: WAIT_MS },
    )
  } catch (error) {
    const actual = await page.evaluate((selector) => document.querySelector(selector)?.textContent ?? '(none)', selector)
    throw new Error(`expected "${expected}" in ${selector}, found "${actual}": ${error.message}`)
  }
}

/** Sets a From/To pair of date fields, To first so the range is never upside down for long. */
async function setRange(scope, { from, to }) {
  await scope.getByLabel('To', { exact: true }).fill(to)
  await scope.getByLabel('From', { exact: true }).fill(from)
}

describe('reporting', () => {
  let owner
  let token
  before(async () => {
    owner = await seedDemo(fixture.server)
    const reply = await api(fixture.server, 'POST', '/api/auth/desktop-login', { body: owner })
    assert.equal(reply.status, 200, reply.text)
    token = reply.json.token
  })

  const call = async (method, path, body, as = token) => {
    const reply = await api(fixture.server, method, path, { token: as, body })
    assert.ok(reply.status >= 200 && reply.status < 300, `${method} ${path}: ${reply.status} ${reply.text}`)
    return reply.json
  }

  const frame = (page, i) => page.locator(`.widget-frame[data-widget-i="${i}"]`)

  async function openDashboard(page) {
    await page.goto('/dashboard')
    await expectVisible(page.locator('.widget-frame'))
  }

  test("the owner's dashboard shows the demo organisation's revenue", () =>
    fixture.withPage(async (page) => {
      const buckets = await call('GET', `/api/financial/timeseries${rangeQuery(RANGE)}&bucket=day`)
      const cents = buckets.reduce((sum, bucket) => sum + bucket.revenue_cents, 0)
      assert.ok(cents > 0, 'the demo earns nothing in the range')

      await signInThroughUi(page, owner)
      await openDashboard(page)
      await setRange(page.getByRole('group', { name: 'Range' }), RANGE)
      const revenue = '.widget-frame[data-widget-type="fin_revenue"]'
      await expectText(page, `${revenue} [data-figure="value"]`, wholeDollars.format(cents / 100))
      await expectText(page, `${revenue} [data-figure="caption"]`, 'Revenue')
    }))

  test('a moved and resized widget keeps its place after a reload', () =>
    fixture.withPage(async (page) => {
      await signInThroughUi(page, owner)
      await openDashboard(page)
      await page.getByRole('button', { name: 'Edit', exact: true }).click()
      await settle(page)

      // Cell pitches from the drawn grid: a 3-column widget is 3 columns and 2 gaps of 12 px wide.
      const revenueBox = await frame(page, 'w1').boundingBox()
      const column = (revenueBox.width - 24) / 3 + 12
      const row = 30 + 12

      // One gesture each; the layout is saved once, 800 ms after the last.
      const saved = page.waitForResponse((response) => {
        if (!response.url().endsWith('/api/dashboard') || response.request().method() !== 'PUT') return false
        const body = response.request().postDataJSON()
        const w1 = body.find((entry) => entry.i === 'w1')
        const w4 = body.find((entry) => entry.i === 'w4')
        return w1?.x === 1 && w1?.y === 1 && w4?.w === 2 && w4?.h === 5
      })

      const header = await frame(page, 'w1').locator('.widget-title').boundingBox()
      await dragBy(page, header, column, row)
      const handle = await frame(page, 'w4').getByTitle('Resize').boundingBox()
      await dragBy(page, handle, -column, 2 * row)

      const response = await saved
      assert.equal(response.status(), 200)
      const stored = (await call('GET', '/api/dashboard')).layout
      const placeOf = (i) => {
        const { x, y, w, h } = stored.find((entry) => entry.i === i)
        return { x, y, w, h }
      }
      assert.deepEqual(placeOf('w1'), { x: 1, y: 1, w: 3, h: 3 })
      assert.deepEqual(placeOf('w4'), { x: 9, y: 0, w: 2, h: 5 })
      assert.equal(stored.length, 9, 'no widget was lost or added')

      await page.getByRole('button', { name: 'Done', exact: true }).click()
      const before = await page.evaluate(placesOnGrid)
      await page.reload()
      await expectVisible(frame(page, 'w4'))
      // Waited for, since the grid may still be fitting itself to a new scroll bar.
      const same = `JSON.stringify((${placesOnGrid})()) === ${JSON.stringify(JSON.stringify(before))}`
      await page
        .waitForFunction(same, null, { timeout: WAIT_MS })
        .catch(async () => assert.deepEqual(await page.evaluate(placesOnGrid), before))
    }))

  /** Presses at the middle of `box`, moves by (dx, dy) in steps and lets go. */
  async function dragBy(page, box, dx, dy) {
    const x = box.x + box.width / 2
    const y = box.y + box.height / 2
    await page.mouse.move(x, y)
    await page.mouse.down()
    await page.mouse.move(x + dx / 2, y + dy / 2, { steps: 5 })
    await page.mouse.move(x + dx, y + dy, { steps: 5 })
    await page.mouse.up()
  }

  /** Each frame's place and size relative to the grid, by id; runs in the page. */
  function placesOnGrid() {
    const grid = document.querySelector('.dashboard-grid')
    const origin = grid.getBoundingClientRect()
    const places = {}
    for (const frame of grid.querySelectorAll('.widget-frame')) {
      const box = frame.getBoundingClientRect()
      places[frame.dataset.widgetI] = [box.left - origin.left, box.top - origin.top, box.width, box.height].map(Math.round)
    }
    return places
  }

  test('a scheduler sees no financial widgets and is refused the figures', async () => {
    const orgId = tokenPayload(token).org_id
    const scheduler = await createUser(fixture.server, { token, orgId }, { role: 'scheduler' })
    const { email, password } = scheduler
    const signedIn = await call('POST', '/api/auth/desktop-login', { email, password }, null)
    const refused = await api(fixture.server, 'GET', `/api/financial/summary${rangeQuery(RANGE)}`, { token: signedIn.token })
    assert.equal(refused.status, 403, refused.text)
    // A stored board with money widgets on it, as after a change of role.
    const board = [
      { i: 'w1', type: 'fin_revenue', x: 0, y: 0, w: 3, h: 3 },
      { i: 'w2', type: 'sch_total', x: 3, y: 0, w: 3, h: 3 },
      { i: 'w3', type: 'fin_trend', x: 0, y: 3, w: 6, h: 8 },
      { i: 'w4', type: 'sch_staff_hours', x: 6, y: 3, w: 6, h: 8 },
    ]
    await call('PUT', '/api/dashboard', board, signedIn.token)

    await fixture.withPage(async (page) => {
      const financialCalls = []
      page.on('request', (request) => {
        if (new URL(request.url()).pathname.startsWith('/api/financial/')) financialCalls.push(request.url())
      })
      await signInThroughUi(page, scheduler)
      const savedOnLoad = page.waitForResponse(
        (response) => response.url().endsWith('/api/dashboard') && response.request().method() === 'PUT',
      )
      await openDashboard(page)
      await settle(page)
      const types = await page.locator('.widget-frame').evaluateAll((frames) => frames.map((f) => f.dataset.widgetType))
      assert.deepEqual(types.sort(), ['sch_staff_hours', 'sch_total'])
      // The hidden entries stay in the account through the page's own save.
      assert.equal((await savedOnLoad).status(), 200)
      assert.deepEqual((await call('GET', '/api/dashboard', undefined, signedIn.token)).layout, board)

      await page.getByRole('button', { name: 'Edit', exact: true }).click()
      await page.getByRole('button', { name: 'Add widget', exact: true }).click()
      const palette = page.getByRole('region', { name: 'Add widget' })
      await expectVisible(palette.getByRole('group', { name: 'Scheduling' }))
      assert.equal(await palette.getByRole('group', { name: 'Financial' }).count(), 0)
      assert.equal(await palette.getByRole('button', { name: 'Revenue', exact: true }).count(), 0)
      assert.deepEqual(financialCalls, [])
    })
  })

  // Each report: its menu entry, call, file name start and CSV header, and the
  // CSV cells that must agree with the service's row.
  const REPORTS = [
    {
      label: 'Staff Hours',
      path: '/api/reports/staff-hours',
      slug: 'staff-hours',
      header: ['Name', 'Shifts', 'Total Hours'],
      cells: (row) => [row.full_name, String(row.shift_count), row.total_hours.toFixed(2)],
      pick: (cells) => cells,
    },
    {
      label: 'Client Visits',
      path: '/api/reports/client-visits',
      slug: 'client-visits',
      header: ['Client', 'Visits', 'Total Hours'],
      cells: (row) => [row.client_name, String(row.shift_count), row.total_hours.toFixed(2)],
      pick: (cells) => cells,
    },
    {
      label: 'Unfilled Shifts',
      path: '/api/reports/unfilled-shifts',
      slug: 'unfilled-shifts',
      header: ['Date', 'Start', 'End', 'Min Staff', 'Assigned'],
      cells: (row) => [String(row.min_staff), String(row.assigned_count)],
      pick: (cells) => cells.slice(3),
    },
    {
      label: 'Shift Roster',
      path: '/api/reports/shift-roster',
      slug: 'shift-roster',
      header: ['Date', 'Start', 'End', 'Status', 'Client', 'Service Type', 'Location', 'Staff'],
      cells: (row) => [row.status, row.client_name ?? '', row.service_type_name ?? '', row.location_name ?? '', row.staff_names ?? ''],
      pick: (cells) => cells.slice(3),
    },
    {
      label: 'Shift Variance',
      path: '/api/reports/shift-variance',
      slug: 'shift-variance',
      header: ['Date', 'Time', 'Client', 'Staff', 'Scheduled Hours', 'Worked Hours', 'Variance (min)', 'Result'],
      cells: (row) => [row.client_name ?? '', row.staff_names ?? '', row.scheduled_hours.toFixed(2)],
      pick: (cells) => cells.slice(2, 5),
    },
  ]

  test('each report runs over last week and exports the rows the service gives', () =>
    fixture.withPage(async (page) => {
      await signInThroughUi(page, owner)
      await page.goto('/reports')
      const filters = page.getByRole('form', { name: 'Report filters' })
      await setRange(filters, RANGE)

      for (const report of REPORTS) {
        const rows = await call('GET', report.path + rangeQuery(RANGE))
        assert.ok(rows.length > 0, `${report.label}: the demo has no rows in the range`)

        await filters.getByLabel('Report type').selectOption({ label: report.label })
        await filters.getByRole('button', { name: 'Run Report' }).click()
        const table = page.getByRole('table', { name: report.label })
        await expectVisible(table)
        assert.equal(await table.locator('tbody tr').count(), rows.length, `${report.label}: table rows`)

        const [download] = await Promise.all([
          page.waitForEvent('download'),
          page.getByRole('button', { name: 'Export CSV' }).click(),
        ])
        assert.equal(download.suggestedFilename(), `${report.slug}-${RANGE.from}_to_${RANGE.to}.csv`)
        const [header, ...lines] = parseCsv(await readFile(await download.path(), 'utf8'))
        assert.deepEqual(header, report.header, `${report.label}: header`)
        assert.equal(lines.length, rows.length, `${report.label}: CSV rows`)
        assert.deepEqual(lines.map(report.pick), rows.map(report.cells), `${report.label}: CSV cells`)
      }
    }))

  test("the audit log filtered by action opens an entry's before and after", () =>
    fixture.withPage(async (page) => {
      // A note added to a future shift of this or next week: one "updated" entry.
      const shifts = await call('GET', `/api/shifts${rangeQuery({ from: dayPlus(1), to: dayPlus(8) })}`)
      const shift = shifts.find((s) => s.status === 'published' || s.status === 'draft')
      assert.ok(shift, 'the demo has no editable shift ahead')
      const note = `Audit journey note ${Date.now()}`
      await call('PUT', `/api/shifts/${shift.id}`, {
        start_at: shift.start_at,
        end_at: shift.end_at,
        client_id: shift.client_id,
        service_type_id: shift.service_type_id,
        location_id: shift.location_id,
        break_minutes: shift.break_minutes,
        notes: note,
      })
      const range = { from: dayPlus(-1), to: dayPlus(1) }
      const entries = await call('GET', `/api/audit-log${rangeQuery(range)}&action=updated`)
      const entry = entries.find((e) => e.record_id === shift.id && e.new_data?.notes === note)
      assert.ok(entry, 'the edit wrote no audit entry')

      await signInThroughUi(page, owner)
      await page.goto('/audit-log')
      const filters = page.getByRole('form', { name: 'Audit log filters' })
      await setRange(filters, range)
      await filters.getByLabel('Action').selectOption({ label: 'Updated' })
      await filters.getByRole('button', { name: 'Load', exact: true }).click()

      const results = page.getByRole('region', { name: 'Results' })
      await expectVisible(results)
      await expectVisible(results.locator(`tr[data-entry-id="${entry.id}"]`))
      const badges = await results.locator('.audit-badge').allTextContents()
      assert.deepEqual([...new Set(badges)], ['Updated'])

      await results.locator(`tr[data-entry-id="${entry.id}"]`).click()
      const detail = results.locator(`tr[data-detail-for="${entry.id}"]`)
      const shown = async (title) => JSON.parse(await detail.getByRole('group', { name: title }).locator('pre').textContent())
      await expectVisible(detail)
      assert.deepEqual(await shown('Before'), entry.old_data)
      assert.deepEqual(await shown('After'), entry.new_data)
      assert.equal((await shown('After')).notes, note)
    }))
})
