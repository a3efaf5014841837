// A staff member on a phone-sized window signs in to the staff app at
// /staff/, sees the shift under way and clocks in; the office's Who's In page,
// open as the owner in another window, then shows them on site.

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
  withPage,
} from './harness.mjs'

// One server and one browser for the file; the binary must embed the staff
// app's entry too (checked once the fixture's server runs).
const fixture = journeyFixture()

async function apiOk(method, path, token, body) {
  const reply = await api(fixture.server, method, path, { token, body })
  assert.ok(reply.status >= 200 && reply.status < 300, `${method} ${path}: ${reply.status} ${reply.text}`)
  return reply.json
}

// A page in its own context, as a phone of 360 CSS pixels shows it.
async function phonePage(browser, server) {
  const context = await browser.newContext({
    baseURL: server.baseUrl,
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
  return { context, page, pageErrors }
}

describe('staff app', () => {
  let owner
  let staff
  before(async () => {
    const html = await (await fetch(fixture.server.baseUrl + '/staff/')).text()
    assert.ok(html.includes('<title>Tandor Staff</title>'), '/staff/ serves no staff app; rebuild the UI')
    owner = await createOwner(fixture.server, { orgName: 'Harbour Home Care' })
    const person = await apiOk('POST', '/api/staff', owner.token, { full_name: 'Jane Carter' })
    staff = { id: person.id, email: uniqueEmail('jane'), password: PASSWORD }
    await apiOk('POST', `/api/staff/${person.id}/provision-login`, owner.token, {
      email: staff.email,
      password: staff.password,
      role: 'staff',
    })
    // A shift under way now, held by Jane.
    const clock = await apiOk('POST', '/api/test/clock', undefined, { advance_seconds: 0 })
    const now = Date.parse(clock.now)
    const shift = await apiOk('POST', '/api/shifts', owner.token, {
      start_at: new Date(now - 10 * 60_000).toISOString(),
      end_at: new Date(now + 4 * 3_600_000).toISOString(),
      publish: false,
    })
    await apiOk('POST', `/api/shifts/${shift.id}/assignments`, owner.token, { staff_id: person.id })
    await apiOk('POST', `/api/shifts/${shift.id}/publish`, owner.token, { scope: 'this_only' })
  })

  test('a staff member clocks in from the phone and the office sees them on site', async () => {
    const phone = await phonePage(fixture.browser, fixture.server)
    try {
      const { page } = phone
      await page.goto('/staff/')
      await page.getByLabel('Email', { exact: true }).fill(staff.email)
      await page.getByLabel('Password', { exact: true }).fill(staff.password)
      await page.getByRole('button', { name: 'Sign in', exact: true }).click()
      await page.waitForURL((url) => url.hash.startsWith('#/shifts'))

      const clockIn = page.getByRole('button', { name: 'Clock in', exact: true })
      await expectVisible(clockIn)
      await clockIn.click()
      await expectVisible(page.getByText('Clocked in', { exact: true }))
      await expectVisible(page.getByRole('button', { name: 'Clock out', exact: true }))
      // Nothing is wider than the phone.
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth)
      assert.ok(overflow <= 0, `the page is ${overflow}px wider than the window`)
      assert.deepEqual(phone.pageErrors, [])
    } finally {
      await phone.context.close()
    }

    await withPage(fixture.browser, fixture.server, async (page) => {
      await signInThroughUi(page, owner)
      await page.goto('/whos-in')
      const row = page.getByRole('row').filter({ hasText: 'Jane Carter' })
      await expectVisible(row)
      await expectVisible(row.getByText('On site', { exact: true }))
      await expectVisible(row.getByText('Mobile', { exact: true }))
    })
  })
})
