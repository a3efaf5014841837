// Creating and changing shifts through the schedule's own screens against a
// real server: the New shift dialog (single, overnight, split and weekly
// series with its background job notice), the detail panel's edit with a
// series scope, publishing, cancelling, a refused delete, staffing from the
// recommendations and opening a shift for pickup. Each result is read back
// through the service.
//
// The organisation and the browser are both in the harness's zone, so the
// wall times typed in the forms are the wall times the service is checked for.

import assert from 'node:assert/strict'
import { before, describe, test } from 'node:test'
import { api, createOwner, expectVisible, journeyFixture, signInThroughUi, ZONE } from './harness.mjs'
import { dayPlus, instantAt, wallOf } from './zoneTime.mjs'

const fixture = journeyFixture()

const DAY = 86_400_000

/** "Mon, Dec 21" of a "yyyy-mm-dd" date, as the panel's header and the cancel dialog read. */
const dateLine = (date) =>
  new Date(`${date}T12:00:00Z`).toLocaleDateString('en-US', { weekday: 'short', month: 'short', day: 'numeric', timeZone: 'UTC' })

/** "Mon" … "Sun" of a "yyyy-mm-dd" date, as the weekday toggles read. */
const weekdayLabel = (date) => new Date(`${date}T12:00:00Z`).toLocaleDateString('en-US', { weekday: 'short', timeZone: 'UTC' })

describe('shift editing', () => {
  let owner
  const ids = {}

  const call = async (method, path, body) => {
    const reply = await api(fixture.server, method, path, { token: owner.token, body })
    assert.ok(reply.status >= 200 && reply.status < 300, `${method} ${path}: ${reply.status} ${reply.text}`)
    return reply.json
  }

  before(async () => {
    owner = await createOwner(fixture.server, { orgName: 'Harbour Shifts' })
    await call('PUT', '/api/settings/timezone', { timezone: ZONE })
    const firstAid = await call('POST', '/api/skills', { name: 'First Aid' })
    const driving = await call('POST', '/api/skills', { name: 'Driving' })
    ids.homeVisit = (await call('POST', '/api/service-types', { name: 'Home Visit', required_skill_ids: [firstAid.id] })).id
    ids.companionship = (await call('POST', '/api/service-types', { name: 'Companionship', required_skill_ids: [] })).id
    ids.location = (await call('POST', '/api/locations', { name: 'Harbour House' })).id
    const person = async (fullName, skill) => {
      const staff = await call('POST', '/api/staff', { full_name: fullName, skill_ids: [skill] })
      await call('POST', `/api/staff/${staff.id}/pay-rates`, { skill_id: skill, rate: 25, effective_date: '2020-01-01' })
      return staff.id
    }
    ids.nora = await person('Nora Nurse', firstAid.id)
    ids.sam = await person('Sam Driver', driving.id)
    await person('Tess Aid', firstAid.id)
  })

  // ---- Service reads -------------------------------------------------------

  /** The shifts of the next two weeks. */
  const upcoming = () => {
    const from = new Date(Date.now() - DAY).toISOString()
    const to = new Date(Date.now() + 15 * DAY).toISOString()
    return call('GET', `/api/shifts?from=${encodeURIComponent(from)}&to=${encodeURIComponent(to)}`)
  }

  /** The value `read()` resolves to once `holds(value)` is true (or the last one after 5 s). */
  async function until(read, holds) {
    const deadline = Date.now() + 5_000
    for (;;) {
      const value = await read()
      if (holds(value) || Date.now() > deadline) return value
      await new Promise((resolve) => setTimeout(resolve, 100))
    }
  }

  const withNotes = async (notes) => (await upcoming()).filter((s) => s.notes === notes)
  const shiftNow = (id) => call('GET', `/api/shifts/${id}`)
  const shiftUntil = (id, holds) => until(() => shiftNow(id), holds)
  const staffOf = async (id) => (await call('GET', `/api/shifts/${id}/assignments`)).map((a) => a.staff_id).sort()

  /** A published shift made through the service, `hours` long from a wall date and time. */
  const addShift = (date, time, hours, extra = {}) => {
    const start = instantAt(date, time)
    return call('POST', '/api/shifts', {
      start_at: start,
      end_at: new Date(Date.parse(start) + hours * 3_600_000).toISOString(),
      publish: true,
      ...extra,
    })
  }

  // ---- Page helpers --------------------------------------------------------

  async function openBoard(page) {
    await signInThroughUi(page, owner)
    await page.goto('/schedule')
    await expectVisible(page.locator('.week-board-row[data-row="open"]'))
  }

  const card = (page, id) => page.locator(`.week-board-card[data-shift-id="${id}"]`)

  /** Clicks the shift's card and resolves to its detail panel. */
  async function openPanel(page, id) {
    await card(page, id).click()
    const panel = page.getByRole('complementary', { name: 'Shift details' })
    await expectVisible(panel)
    return panel
  }

  async function openEditor(page) {
    await page.getByRole('button', { name: 'New Shift', exact: true }).click()
    const dialog = page.getByRole('dialog', { name: 'New shift' })
    await expectVisible(dialog)
    return dialog
  }

  /** Picks `label` in the searchable select reached by `control`. */
  async function choose(page, control, label) {
    await control.click()
    await page.getByRole('option').filter({ hasText: label }).first().click()
  }

  async function fillTimes(dialog, { date, start, end }) {
    if (date) await dialog.getByLabel('Date', { exact: true }).fill(date)
    await dialog.getByLabel('Start', { exact: true }).fill(start)
    await dialog.getByLabel('End', { exact: true }).fill(end)
  }

  async function save(dialog, label) {
    await dialog.getByRole('button', { name: label, exact: true }).click()
    await dialog.waitFor({ state: 'hidden' })
  }

  // ---- The New shift dialog -------------------------------------------------

  test('a single shift made from "New Shift" is on the board as the service holds it', () =>
    fixture.withPage(async (page) => {
      await openBoard(page)
      const dialog = await openEditor(page)
      const date = dayPlus(1)
      await choose(page, dialog.getByLabel('Service type', { exact: true }), 'Companionship')
      await choose(page, dialog.getByLabel('Location', { exact: true }), 'Harbour House')
      await fillTimes(dialog, { date, start: '10:00', end: '14:00' })
      await dialog.getByLabel('Notes', { exact: true }).fill('Single from the editor')
      await save(dialog, 'Create shift')

      const [shift] = await withNotes('Single from the editor')
      assert.ok(shift, 'no shift with the notes')
      assert.deepEqual(wallOf(shift.start_at), { date, time: '10:00' })
      assert.deepEqual(wallOf(shift.end_at), { date, time: '14:00' })
      assert.equal(shift.service_type_id, ids.companionship)
      assert.equal(shift.location_id, ids.location)
      assert.equal(shift.status, 'draft')
      await expectVisible(page.locator(`.week-board-cell[data-date="${date}"]`).locator(card(page, shift.id)))
    }))

  test('an overnight shift previews "+1 day" and ends on the next day', () =>
    fixture.withPage(async (page) => {
      await openBoard(page)
      const dialog = await openEditor(page)
      const date = dayPlus(2)
      await fillTimes(dialog, { date, start: '22:00', end: '06:00' })
      const preview = dialog.getByRole('complementary', { name: 'Shift preview' })
      await expectVisible(preview.getByText('+1 day'))
      await expectVisible(preview.getByText(/^8 hours\b/))
      await dialog.getByLabel('Notes', { exact: true }).fill('Overnight from the editor')
      await save(dialog, 'Create shift')

      const [shift] = await withNotes('Overnight from the editor')
      assert.ok(shift, 'no shift with the notes')
      assert.deepEqual(wallOf(shift.start_at), { date, time: '22:00' })
      assert.deepEqual(wallOf(shift.end_at), { date: dayPlus(3), time: '06:00' })
      await expectVisible(card(page, shift.id))
    }))

  test('a split shift keeps its two service segments', () =>
    fixture.withPage(async (page) => {
      await openBoard(page)
      const dialog = await openEditor(page)
      const date = dayPlus(3)
      await fillTimes(dialog, { date, start: '09:00', end: '17:00' })
      await dialog.getByLabel('Split into multiple services').check()
      await choose(page, dialog.getByRole('button', { name: 'Segment 1 service' }), 'Home Visit')
      await choose(page, dialog.getByRole('button', { name: 'Segment 2 service' }), 'Companionship')
      await expectVisible(dialog.getByRole('complementary', { name: 'Shift preview' }).getByText('2 service segments'))
      await dialog.getByLabel('Notes', { exact: true }).fill('Split from the editor')
      await save(dialog, 'Create shift')

      const [shift] = await withNotes('Split from the editor')
      assert.ok(shift, 'no shift with the notes')
      const segments = await call('GET', `/api/shifts/${shift.id}/segments`)
      assert.deepEqual(
        segments.map((s) => [s.service_type_id, wallOf(s.start_at).time, wallOf(s.end_at).time]),
        [
          [ids.homeVisit, '09:00', '13:00'],
          [ids.companionship, '13:00', '17:00'],
        ],
      )
      await expectVisible(card(page, shift.id))
    }))

  // ---- A weekly series: made, edited from one occurrence on, published -----

  /** The weekdays of the series: the next three days, six occurrences over two weeks. */
  const seriesDays = [dayPlus(1), dayPlus(2), dayPlus(3)]
  const SERIES_NOTES = 'Weekly from the editor'
  const seriesShifts = async () =>
    (await withNotes(SERIES_NOTES)).sort((a, b) => Date.parse(a.start_at) - Date.parse(b.start_at))

  test('a weekly series is made in the background under the series job notice', () =>
    fixture.withPage(async (page) => {
      await openBoard(page)
      const dialog = await openEditor(page)
      await fillTimes(dialog, { start: '07:00', end: '11:00' })
      await choose(page, dialog.getByLabel('Repeats', { exact: true }), 'Weekly')
      // A series' times are always read in a named zone.
      await expectVisible(dialog.getByText('Times are in America/New York.', { exact: true }))
      const days = dialog.getByRole('group', { name: 'Repeat on' })
      // Today's day starts switched on; the series runs on the next three days instead.
      await days.getByRole('button', { name: weekdayLabel(dayPlus(0)), exact: true }).click()
      for (const date of seriesDays) await days.getByRole('button', { name: weekdayLabel(date), exact: true }).click()
      await dialog.getByLabel('After N occurrences').check()
      await dialog.getByLabel('Occurrences', { exact: true }).fill('6')
      await dialog.getByLabel('Notes', { exact: true }).fill(SERIES_NOTES)
      await save(dialog, 'Create series')

      const notice = page.getByRole('status').filter({ hasText: /recurring shifts/i })
      await expectVisible(notice.getByText('Creating recurring shifts…', { exact: true }))
      await expectVisible(notice.getByText('Recurring shifts created', { exact: true }))

      const shifts = await seriesShifts()
      assert.equal(shifts.length, 6)
      assert.equal(new Set(shifts.map((s) => s.series_id)).size, 1)
      assert.ok(shifts[0].series_id)
      assert.deepEqual(
        shifts.map((s) => wallOf(s.start_at).date),
        [1, 2, 3, 8, 9, 10].map(dayPlus),
      )
      for (const shift of shifts) {
        assert.equal(wallOf(shift.start_at).time, '07:00')
        assert.equal(shift.status, 'draft')
      }
      for (const shift of shifts.slice(0, 3)) await expectVisible(card(page, shift.id))
      // The result is shown for a while, then the notice goes.
      await notice.waitFor({ state: 'hidden' })
    }))

  test('an edit of "This and following shifts" reaches that occurrence and the later ones only', () =>
    fixture.withPage(async (page) => {
      const before = await seriesShifts()
      assert.equal(before.length, 6, 'the series journey made no series')
      await openBoard(page)
      const panel = await openPanel(page, before[1].id)
      await expectVisible(panel.getByText('Recurring', { exact: true }))
      await panel.getByRole('button', { name: 'Edit shift' }).click()
      const form = panel.getByRole('region', { name: 'Edit shift' })
      await form.getByLabel('Start', { exact: true }).fill('08:00')
      await form.getByRole('button', { name: 'Save', exact: true }).click()
      const asked = page.getByRole('dialog', { name: 'Edit recurring shift' })
      await expectVisible(asked.getByText('This shift is part of a series. Which shifts do you want to edit?'))
      await asked.getByRole('button', { name: 'This and following shifts' }).click()
      await asked.waitFor({ state: 'hidden' })
      await form.waitFor({ state: 'hidden' })

      const after = await until(seriesShifts, (shifts) => wallOf(shifts[1].start_at).time === '08:00')
      assert.deepEqual(
        after.map((s) => [s.id, wallOf(s.start_at).time, wallOf(s.end_at).time]),
        before.map((s, i) => [s.id, i === 0 ? '07:00' : '08:00', '11:00']),
      )
      for (const [i, shift] of after.entries()) assert.equal(wallOf(shift.start_at).date, wallOf(before[i].start_at).date)
    }))

  test('publishing a draft occurrence for all shifts in the series publishes every one', () =>
    fixture.withPage(async (page) => {
      const shifts = await seriesShifts()
      assert.equal(shifts.length, 6, 'the series journey made no series')
      await openBoard(page)
      const panel = await openPanel(page, shifts[0].id)
      await expectVisible(panel.getByText('Draft', { exact: true }))
      await panel.getByRole('button', { name: 'Publish', exact: true }).click()
      const asked = page.getByRole('dialog', { name: 'Publish recurring shift' })
      await asked.getByRole('button', { name: 'All shifts in series' }).click()
      await asked.waitFor({ state: 'hidden' })

      const after = await until(seriesShifts, (all) => all.every((s) => s.status === 'published'))
      assert.deepEqual(
        after.map((s) => s.status),
        shifts.map(() => 'published'),
      )
      await expectVisible(panel.getByText('Published', { exact: true }))
    }))

  // ---- The detail panel's actions on single shifts ---------------------------

  test('cancelling a shift with a reason keeps the shift and its reason', () =>
    fixture.withPage(async (page) => {
      const shift = await addShift(dayPlus(4), '12:00', 3, { notes: 'To be cancelled' })
      await openBoard(page)
      const panel = await openPanel(page, shift.id)
      const day = dateLine(dayPlus(4))
      await expectVisible(panel.getByRole('heading', { level: 2, name: day }))
      await expectVisible(panel.getByText('12:00 PM – 3:00 PM', { exact: true }))
      await panel.getByRole('button', { name: 'Cancel', exact: true }).click()
      const dialog = page.getByRole('dialog', { name: 'Cancel shift' })
      await expectVisible(dialog.getByText(`${day} at 12:00 PM – 3:00 PM`, { exact: true }))
      await dialog.getByLabel('Reason').fill('Client is in hospital')
      await dialog.getByRole('button', { name: 'Cancel shift', exact: true }).click()
      await dialog.waitFor({ state: 'hidden' })
      await panel.waitFor({ state: 'hidden' })

      const after = await shiftUntil(shift.id, (s) => s.status === 'cancelled')
      assert.equal(after.status, 'cancelled')
      assert.equal(after.cancellation_reason, 'Client is in hospital')
    }))

  test('deleting a shift approved for payroll is refused with the service\'s reason', () =>
    fixture.withPage(async (page) => {
      const shift = await addShift(dayPlus(4), '16:00', 2, { notes: 'Approved for payroll' })
      await call('POST', '/api/shifts/approve', { shift_ids: [shift.id], approval_type: 'payroll', approved: true })
      await openBoard(page)
      const panel = await openPanel(page, shift.id)
      await panel.getByRole('button', { name: 'Delete', exact: true }).click()
      const dialog = page.getByRole('dialog', { name: 'Delete shift' })
      await expectVisible(
        dialog.getByText(
          'Deleting removes the shift from the schedule permanently. Shifts with business activity — clock events, ' +
            "payroll or billing approval, in progress or completed — can't be deleted.",
          { exact: true },
        ),
      )
      await dialog.getByRole('button', { name: 'Delete shift', exact: true }).click()
      await dialog.waitFor({ state: 'hidden' })

      const notice = page.getByRole('alert', { name: "Can't delete shift" })
      await expectVisible(notice)
      // The same request through the service is refused with the text shown.
      const refused = await api(fixture.server, 'DELETE', `/api/shifts/${shift.id}`, {
        token: owner.token,
        body: { scope: 'this_only', reason: null, mode: 'delete' },
      })
      assert.equal(refused.status, 409, refused.text)
      await expectVisible(notice.getByText(refused.json.error, { exact: true }))
      assert.equal((await shiftNow(shift.id)).status, 'published')
      await expectVisible(panel)

      await notice.getByRole('button', { name: 'Close' }).click()
      await notice.waitFor({ state: 'hidden' })
    }))

  test('staff assigned from the recommendations and by search, with a skill mismatch, then unassigned', () =>
    fixture.withPage(async (page) => {
      const shift = await addShift(dayPlus(5), '13:00', 3, { service_type_id: ids.homeVisit, notes: 'Needs first aid' })
      await openBoard(page)
      const panel = await openPanel(page, shift.id)
      const addStaff = panel.getByRole('region', { name: 'Add staff' })

      // Nora has the skill and a rate: recommended, and assigned without a notice.
      await addStaff.getByRole('button', { name: /Nora Nurse/ }).click()
      const assigned = panel.getByRole('region', { name: 'Assigned staff' })
      await expectVisible(assigned.getByText('Assigned staff (1)'))
      assert.deepEqual(await staffOf(shift.id), [ids.nora])

      // Sam lacks First Aid: found by search, assigned, and warned about.
      await addStaff.getByRole('searchbox', { name: 'Search all staff' }).fill('sam')
      await addStaff.getByRole('button', { name: /Sam Driver/ }).click()
      const mismatch = page.getByRole('status', { name: 'Skill mismatch' })
      await expectVisible(mismatch.getByText('Missing: First Aid', { exact: true }))
      await expectVisible(assigned.getByText('Assigned staff (2)'))
      assert.deepEqual(await staffOf(shift.id), [ids.nora, ids.sam].sort())

      await assigned.getByRole('button', { name: 'Unassign Sam Driver' }).click()
      await expectVisible(assigned.getByText('Assigned staff (1)'))
      assert.deepEqual(await staffOf(shift.id), [ids.nora])
      await mismatch.getByRole('button', { name: 'Close' }).click()
      await mismatch.waitFor({ state: 'hidden' })
    }))

  test('a shift opened for pickup is open at the service', () =>
    fixture.withPage(async (page) => {
      const shift = await addShift(dayPlus(5), '18:00', 3, { notes: 'For pickup' })
      await openBoard(page)
      const panel = await openPanel(page, shift.id)
      const pickup = panel.getByRole('region', { name: 'Open-shift pickup' })
      await expectVisible(pickup.getByText('Turn on to let staff claim this shift.'))
      // The box shows the state the service answers with, so it ticks once the reply is in.
      const box = pickup.getByRole('checkbox', { name: 'Open', exact: true })
      await box.click()
      await expectVisible(panel.getByText('Open for pickup', { exact: true }))
      assert.equal(await box.isChecked(), true)
      await expectVisible(pickup.getByText('Eligible staff can claim this shift from the mobile app.'))
      const after = await shiftUntil(shift.id, (s) => s.open_for_pickup)
      assert.equal(after.open_for_pickup, true)
    }))
})
