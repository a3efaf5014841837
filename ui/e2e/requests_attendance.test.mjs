// Staff requests and attendance from the phone to the office and back to the
// service: an open shift claimed in the staff app and approved on the
// Requests page, then on its claimant's row of the week board; a swap asked
// for and accepted in the app and approved in the office; time off over held
// shifts approved with the conflict notice; and a missed shift, flagged by the
// attendance scan once the test clock has passed its end, explained in the app
// and excused on the Attendance page. Each outcome is read back through the
// service.
//
// The missed-shift journey moves the server's clock forward, so it runs last:
// the journeys before it count "today" on the browser's clock.

import assert from 'node:assert/strict'
import { before, describe, test } from 'node:test'
import {
  PASSWORD,
  WAIT_MS,
  ZONE,
  api,
  createOwner,
  expectVisible,
  journeyFixture,
  signInThroughUi,
  uniqueEmail,
} from './harness.mjs'
import { dayPlus, instantAt, wallOf } from './zoneTime.mjs'

const fixture = journeyFixture()

const HOUR = 3_600_000

/** "Fri 18 Dec" of a "yyyy-mm-dd" date, as the Requests page writes days. */
function dayText(date) {
  const at = new Date(`${date}T12:00:00Z`)
  const part = (options) => at.toLocaleDateString('en-US', { timeZone: 'UTC', ...options })
  return `${part({ weekday: 'short' })} ${part({ day: 'numeric' })} ${part({ month: 'short' })}`
}

/** Text with every run of blanks (narrow no-break spaces included) as one space. */
const squeeze = (text) => text.replace(/\s+/g, ' ').trim()

/** The value `read()` resolves to once `holds(value)` is true (or the last one after 5 s). */
async function until(read, holds) {
  const deadline = Date.now() + 5_000
  for (;;) {
    const value = await read()
    if (holds(value) || Date.now() > deadline) return value
    await new Promise((resolve) => setTimeout(resolve, 100))
  }
}

describe('requests and attendance', () => {
  let owner
  const people = {}

  const call = async (method, path, body, token = owner.token) => {
    const reply = await api(fixture.server, method, path, { token, body })
    assert.ok(reply.status >= 200 && reply.status < 300, `${method} ${path}: ${reply.status} ${reply.text}`)
    return reply.json
  }

  /** A staff member with a staff-side login. */
  async function staffMember(fullName) {
    const person = await call('POST', '/api/staff', { full_name: fullName })
    const email = uniqueEmail(fullName.split(' ')[0].toLowerCase())
    await call('POST', `/api/staff/${person.id}/provision-login`, { email, password: PASSWORD, role: 'staff' })
    return { id: person.id, fullName, email, password: PASSWORD }
  }

  /** A published shift from the instant `startAt`, `hours` long, held by `holders` (assigned while a draft). */
  async function heldShift(startAt, hours, holders, extra = {}) {
    const shift = await call('POST', '/api/shifts', {
      start_at: startAt,
      end_at: new Date(Date.parse(startAt) + hours * HOUR).toISOString(),
      publish: false,
      ...extra,
    })
    for (const person of holders) await call('POST', `/api/shifts/${shift.id}/assignments`, { staff_id: person.id })
    await call('POST', `/api/shifts/${shift.id}/publish`, { scope: 'this_only' })
    return shift
  }

  const holdersOf = async (shiftId) =>
    (await call('GET', `/api/shifts/${shiftId}/assignments`)).map((a) => a.staff_id).sort()

  /**
   * Runs `journey(page)` in the staff app on a 360 px phone, signed in as
   * `person`; fails when anything is wider than the phone or the page threw.
   */
  async function onPhone(person, journey) {
    const context = await fixture.browser.newContext({
      baseURL: fixture.server.baseUrl,
      timezoneId: ZONE,
      locale: 'en-US',
      colorScheme: 'light',
      viewport: { width: 360, height: 740 },
      isMobile: true,
      hasTouch: true,
    })
    context.setDefaultTimeout(WAIT_MS)
    const page = await context.newPage()
    const pageErrors = []
    page.on('pageerror', (error) => pageErrors.push(error.message))
    try {
      await page.goto('/staff/')
      await page.getByLabel('Email', { exact: true }).fill(person.email)
      await page.getByLabel('Password', { exact: true }).fill(person.password)
      await page.getByRole('button', { name: 'Sign in', exact: true }).click()
      await page.waitForURL((url) => url.hash.startsWith('#/shifts'))
      try {
        await journey(page)
      } catch (error) {
        // What the phone showed, for a failure that names only a locator.
        error.message += `\nThe phone showed:\n${await page.locator('body').innerText().catch(() => '(nothing)')}`
        throw error
      }
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth)
      assert.ok(overflow <= 0, `the page is ${overflow}px wider than the phone`)
      assert.deepEqual(pageErrors, [])
    } finally {
      await context.close()
    }
  }

  /** Opens a section of the staff app from its tab bar. */
  async function openTab(page, label, heading) {
    await page.getByRole('navigation', { name: 'Sections' }).getByRole('link', { name: label, exact: true }).click()
    await expectVisible(page.getByRole('heading', { level: 1, name: heading, exact: true }))
  }

  /** Runs `journey(page)` in the office, signed in as the owner. */
  const inOffice = (journey) =>
    fixture.withPage(async (page) => {
      await signInThroughUi(page, owner)
      await journey(page)
    })

  /** The Requests page on `tab`, its list loaded. */
  async function openRequests(page, tab) {
    await page.goto('/swap-requests')
    await expectVisible(page.getByRole('heading', { level: 1, name: 'Requests' }))
    await page.getByRole('tab', { name: tab }).click()
    const table = page.getByRole('table', { name: tab, exact: true })
    await expectVisible(table)
    return table
  }

  before(async () => {
    const html = await (await fetch(fixture.server.baseUrl + '/staff/')).text()
    assert.ok(html.includes('<title>Tandor Staff</title>'), '/staff/ serves no staff app; rebuild the UI')
    owner = await createOwner(fixture.server, { orgName: 'Harbour Requests' })
    await call('PUT', '/api/settings/timezone', { timezone: ZONE })
    people.alice = await staffMember('Alice Adams')
    people.ben = await staffMember('Ben Baker')
    people.cara = await staffMember('Cara Cole')
    people.dan = await staffMember('Dan Diaz')
  })

  test('a shift claimed in the staff app and approved on the Requests page is on the claimant\'s row', async () => {
    const { alice } = people
    const shift = await call('POST', '/api/shifts', {
      start_at: instantAt(dayPlus(1), '10:00'),
      end_at: instantAt(dayPlus(1), '14:00'),
      publish: true,
      open_for_pickup: true,
      notes: 'Open for a claim',
    })

    await onPhone(alice, async (page) => {
      await openTab(page, 'Open', 'Open shifts')
      const cards = page.getByRole('main').getByRole('listitem')
      await expectVisible(cards)
      assert.equal(await cards.count(), 1)
      const card = cards.first()
      await card.getByRole('button', { name: 'Claim this shift' }).click()
      await card.getByLabel('Note (optional)').fill('Happy to take mornings')
      await card.getByRole('button', { name: 'Send claim', exact: true }).click()
      await expectVisible(card.getByText('You asked for this shift. A manager will decide.', { exact: true }))
      await expectVisible(card.getByText('Pending', { exact: true }))
      await expectVisible(card.getByRole('button', { name: 'Withdraw claim' }))
    })
    const [claim] = (await call('GET', '/api/claims?status=pending')).filter((c) => c.shift_id === shift.id)
    assert.ok(claim, 'no pending claim on the shift')
    assert.equal(claim.staff_id, alice.id)
    assert.equal(claim.note, 'Happy to take mornings')

    await inOffice(async (page) => {
      const table = await openRequests(page, 'Open Shifts')
      const row = table.getByRole('row').filter({ hasText: alice.fullName })
      await expectVisible(row.getByText('\u201cHappy to take mornings\u201d', { exact: true }))
      await expectVisible(row.getByText('Pending', { exact: true }))
      await expectVisible(row.getByText(dayText(dayPlus(1)), { exact: true }))
      await expectVisible(row.getByText('10:00 AM \u2013 2:00 PM', { exact: true }))
      await row.getByRole('button', { name: 'Approve', exact: true }).click()
      // Decided claims leave the Pending chip once the lists are read again.
      await row.waitFor({ state: 'hidden' })
      await expectVisible(table.getByText('No open-shift claims found', { exact: true }))

      const approved = await until(
        () => call('GET', '/api/claims'),
        (claims) => claims.some((c) => c.id === claim.id && c.status === 'approved'),
      )
      assert.equal(approved.find((c) => c.id === claim.id).status, 'approved')
      assert.deepEqual(await holdersOf(shift.id), [alice.id])
      assert.equal((await call('GET', `/api/shifts/${shift.id}`)).open_for_pickup, false)

      await page.goto('/schedule')
      const aliceRow = page.locator(`.week-board-row[data-row="${alice.id}"]`)
      await expectVisible(
        aliceRow.locator(`.week-board-cell[data-date="${dayPlus(1)}"] .week-board-card[data-shift-id="${shift.id}"]`),
      )
      assert.equal(await page.locator(`.week-board-row[data-row="open"] [data-shift-id="${shift.id}"]`).count(), 0)
    })
  })

  test('a swap asked for and accepted in the staff app, then approved in the office, moves the shift', async () => {
    const { alice, ben } = people
    const shift = await heldShift(instantAt(dayPlus(2), '09:00'), 4, [alice], { notes: 'To hand over' })

    await onPhone(alice, async (page) => {
      await openTab(page, 'Swaps', 'Swaps')
      await page.getByRole('button', { name: 'Ask for cover' }).click()
      const form = page.locator('form').filter({ has: page.getByRole('heading', { name: 'Ask for cover' }) })
      await form.getByRole('combobox', { name: 'Shift', exact: true }).selectOption(shift.id)
      await form.getByRole('combobox', { name: 'Who should cover' }).selectOption({ label: ben.fullName })
      await form.getByLabel('Note (optional)').fill('Family visit')
      await form.getByRole('button', { name: 'Send request' }).click()
      await form.waitFor({ state: 'hidden' })
      const card = page.getByRole('listitem').filter({ hasText: `You asked ${ben.fullName} to cover` })
      await expectVisible(card.getByText('Awaiting Staff', { exact: true }))
    })
    const [asked] = (await call('GET', '/api/swap-requests')).filter((s) => s.shift_id === shift.id)
    assert.ok(asked, 'no swap request for the shift')
    assert.equal(asked.status, 'pending')
    assert.equal(asked.target_staff_id, ben.id)

    await onPhone(ben, async (page) => {
      await openTab(page, 'Swaps', 'Swaps')
      const card = page.getByRole('listitem').filter({ hasText: `${alice.fullName} asks you to cover` })
      await expectVisible(card.getByText('\u201cFamily visit\u201d', { exact: true }))
      await card.getByRole('button', { name: 'Accept', exact: true }).click()
      await expectVisible(card.getByText('Staff Accepted', { exact: true }))
    })
    assert.equal((await call('GET', '/api/swap-requests')).find((s) => s.id === asked.id).status, 'accepted_by_staff')

    await inOffice(async (page) => {
      const table = await openRequests(page, 'Shift Swaps')
      const row = table.getByRole('row').filter({ hasText: alice.fullName })
      await expectVisible(row.getByText('Staff Accepted', { exact: true }))
      await expectVisible(row.getByLabel('Staff accepted'))
      await expectVisible(row.getByText(ben.fullName, { exact: true }))
      await expectVisible(row.getByText(dayText(dayPlus(2)), { exact: true }))
      await expectVisible(row.getByText('9:00 AM \u2013 1:00 PM', { exact: true }))
      // The one request awaiting a decision is counted in the header and on its tab.
      await expectVisible(page.getByLabel('1 awaiting a decision'))
      await expectVisible(page.getByRole('tab', { name: 'Shift Swaps 1' }))
      await row.getByRole('button', { name: 'Approve', exact: true }).click()
      // Approved swaps no longer need review: the row leaves the default chip at once.
      await row.waitFor({ state: 'hidden' })
      await page.getByRole('group', { name: 'Status' }).getByRole('button', { name: /^Approved/ }).click()
      const decidedRow = table.getByRole('row').filter({ hasText: alice.fullName })
      await expectVisible(decidedRow.getByText('Approved', { exact: true }))
    })
    const decided = await until(
      () => call('GET', '/api/swap-requests'),
      (swaps) => swaps.find((s) => s.id === asked.id).status === 'approved',
    )
    assert.equal(decided.find((s) => s.id === asked.id).status, 'approved')
    assert.deepEqual(await holdersOf(shift.id), [ben.id])
  })

  test('time off over two held shifts is approved with the conflict notice', async () => {
    const { cara } = people
    const first = dayPlus(3)
    const last = dayPlus(4)
    await heldShift(instantAt(first, '08:00'), 4, [cara])
    await heldShift(instantAt(last, '13:00'), 4, [cara])

    await onPhone(cara, async (page) => {
      await openTab(page, 'Time off', 'Time off')
      await page.getByRole('button', { name: 'Request time off' }).click()
      const form = page.locator('form').filter({ has: page.getByRole('heading', { name: 'Request time off' }) })
      await form.getByRole('combobox', { name: 'Kind' }).selectOption({ label: 'Personal' })
      await form.getByLabel('First day').fill(first)
      await form.getByLabel('Last day').fill(last)
      await form.getByLabel('Reason (optional)').fill('Moving house')
      await form.getByRole('button', { name: 'Send request' }).click()
      await form.waitFor({ state: 'hidden' })
      const card = page.getByRole('listitem').filter({ hasText: 'Personal' })
      await expectVisible(card.getByText('Pending', { exact: true }))
    })
    const [asked] = (await call('GET', '/api/time-off?status=pending')).filter((r) => r.staff_id === cara.id)
    assert.ok(asked, 'no pending time off for Cara')
    assert.deepEqual(
      [asked.kind, asked.start_date, asked.end_date, asked.reason],
      ['personal', first, last, 'Moving house'],
    )
    assert.equal(asked.conflicting_shift_count, 2)

    await inOffice(async (page) => {
      const table = await openRequests(page, 'Time Off')
      const row = table.getByRole('row').filter({ hasText: cara.fullName })
      await expectVisible(row.getByText('\u201cMoving house\u201d', { exact: true }))
      await expectVisible(row.getByText('2 shifts assigned', { exact: true }))
      await expectVisible(row.getByText(`${dayText(first)} \u2013 ${dayText(last)}`, { exact: true }))
      await expectVisible(row.getByText('Personal', { exact: true }))
      await row.getByRole('button', { name: 'Approve', exact: true }).click()
      await expectVisible(
        page
          .getByRole('status')
          .getByText(
            'Approved \u2014 heads up: 2 shifts are still assigned to this person inside the range. ' +
              'Reassign or cancel them from the Schedule.',
            { exact: true },
          ),
      )
      await row.waitFor({ state: 'hidden' })
    })
    const after = (await call('GET', '/api/time-off')).find((r) => r.id === asked.id)
    assert.equal(after.status, 'approved')
    assert.equal(after.manager_note, null)
  })

  test('a missed shift explained in the staff app is excused on the Attendance page', async () => {
    const { dan } = people
    const { now } = await call('POST', '/api/test/clock', { advance_seconds: 0 })
    const shift = await heldShift(new Date(Date.parse(now) + HOUR).toISOString(), 2, [dan])
    // Past its end and the grace period after it, with no clock-in.
    await call('POST', '/api/test/clock', { advance_seconds: 3 * 3600 + 30 * 60 })
    const scan = await call('POST', '/api/test/attendance-scan', {})
    assert.equal(scan.ran, true)
    const flagOf = async () => (await call('GET', '/api/no-shows?resolution=all')).find((f) => f.shift_id === shift.id)
    const flag = await flagOf()
    assert.ok(flag, 'the scan flagged no missed shift')
    assert.deepEqual([flag.staff_id, flag.resolution, flag.staff_responded_at], [dan.id, 'pending', null])

    await onPhone(dan, async (page) => {
      await openTab(page, 'Missed', 'Missed shifts')
      const card = page.getByRole('listitem').filter({ hasText: 'Needs review' })
      await card.getByRole('button', { name: 'Explain', exact: true }).click()
      await card.getByRole('radio', { name: 'Off sick' }).check()
      await card.getByLabel('Anything to add (optional)').fill('Fever overnight')
      await card.getByRole('button', { name: 'Send explanation' }).click()
      await expectVisible(card.getByText('Your explanation', { exact: true }))
      await expectVisible(card.getByText('Off sick', { exact: true }))
    })
    const explained = await flagOf()
    assert.deepEqual([explained.staff_reason_code, explained.staff_reason], ['sick', 'Fever overnight'])
    assert.ok(explained.staff_responded_at)

    await inOffice(async (page) => {
      await page.goto('/attendance')
      await expectVisible(page.getByRole('heading', { level: 1, name: 'Attendance' }))
      const row = page.getByRole('table', { name: 'Missed shifts' }).getByRole('row', { name: dan.fullName })
      await expectVisible(row.getByText('Off sick', { exact: true }))
      await expectVisible(row.getByText('Fever overnight', { exact: true }))
      await expectVisible(row.getByText('Needs review', { exact: true }))
      const at = (instant, options) => new Date(instant).toLocaleString('en-US', { timeZone: ZONE, ...options })
      const time = (instant) => at(instant, { hour: 'numeric', minute: '2-digit' })
      const day = at(shift.start_at, { weekday: 'short', month: 'short', day: 'numeric' })
      const zoneName = new Intl.DateTimeFormat('en-US', { timeZone: ZONE, timeZoneName: 'short' })
        .formatToParts(new Date(shift.start_at))
        .find((p) => p.type === 'timeZoneName').value
      const when = `${day}, ${time(shift.start_at)} \u2013 ${time(shift.end_at)} ${zoneName}`
      const rowText = await row.innerText()
      assert.ok(squeeze(rowText).includes(squeeze(when)), `"${when}" is not in the row: ${rowText}`)
      await row.getByRole('button', { name: 'Review', exact: true }).click()

      const dialog = page.getByRole('dialog', { name: 'Missed shift' })
      const explanation = dialog.getByRole('group', { name: 'Their explanation' })
      await expectVisible(explanation.getByText('Off sick', { exact: true }))
      const save = dialog.getByRole('button', { name: 'Save outcome' })
      assert.equal(await save.isDisabled(), true)
      await dialog.getByRole('button', { name: /^Excused/ }).click()
      await dialog.getByLabel('Note (optional)').fill('  Doctor\u2019s note seen  ')
      await save.click()
      await dialog.waitFor({ state: 'hidden' })
      // Reviewed flags leave "Needs review"; under "All" the outcome and its reviewer show.
      await row.waitFor({ state: 'hidden' })
      const filter = page.getByRole('group', { name: 'Outcome filter' })
      await filter.getByRole('button', { name: 'All', exact: true }).click()
      await expectVisible(row.getByText('excused', { exact: true }))
      await expectVisible(row.getByText(`${owner.fullName} \u00b7 Doctor\u2019s note seen`, { exact: true }))
      const counts = page.getByRole('group', { name: 'Missed-shift counts' })
      await expectVisible(counts.getByLabel('Excused (90d)').getByText('1', { exact: true }))
      await expectVisible(counts.getByLabel('Needs review').getByText('0', { exact: true }))
    })
    const resolved = await flagOf()
    assert.equal(resolved.resolution, 'excused')
    assert.equal(resolved.resolution_note, 'Doctor\u2019s note seen')
    assert.equal(resolved.resolved_by_name, owner.fullName)
    assert.equal((await call('GET', '/api/no-shows/summary')).excused, 1)
  })
})
