// The signed-in frame: routes that survive a reload, the theme, the
// administrator shortcut and the owner's set-up checklist.

import assert from 'node:assert/strict'
import { after, before, describe, test } from 'node:test'
import {
  api,
  journeyFixture,
  createOwner,
  createUser,
  expectPath,
  expectVisible,
  settle,
  sidebar,
  signInThroughUi,
  storedJson,
} from './harness.mjs'

const fixture = journeyFixture()

const withPage = fixture.withPage

describe('a reload keeps the current page', () => {
  let owner
  let staffId
  before(async () => {
    owner = await createOwner(fixture.server, { orgName: 'Reloads' })
    const made = await api(fixture.server, 'POST', '/api/staff', { token: owner.token, body: { full_name: 'Nadia Nested' } })
    assert.equal(made.status, 201, made.text)
    staffId = made.json.id
  })

  // Nested paths matter: the server must answer them with the page, and the
  // page must load its assets from the root, not relative to the path.
  const pages = [
    { path: () => '/schedule', search: '', heading: 'Schedule' },
    { path: () => `/staff/${staffId}`, search: '', heading: 'Nadia Nested' },
    { path: () => '/settings', search: '?tab=permissions', heading: 'Settings' },
  ]
  for (const { path: pathOf, search, heading } of pages) {
    test(`${heading} page${search}`, () =>
      withPage(async (page) => {
        const path = pathOf()
        await signInThroughUi(page, owner)
        await expectPath(page, '/dashboard')
        await page.goto(path + search)
        await expectVisible(page.getByRole('heading', { name: heading, exact: true }))

        await page.reload()
        await expectVisible(page.getByRole('heading', { name: heading, exact: true }))
        await expectVisible(sidebar(page).getByRole('link', { name: 'Dashboard' }))
        await settle(page)
        await expectPath(page, path, search)
      }))
  }

  test('the schedule reached from the sidebar', () =>
    withPage(async (page) => {
      await signInThroughUi(page, owner)
      await sidebar(page).getByRole('link', { name: 'Schedule' }).click()
      await expectPath(page, '/schedule')
      await page.reload()
      await expectVisible(page.getByRole('heading', { name: 'Schedule', exact: true }))
      await settle(page)
      await expectPath(page, '/schedule')
    }))
})

test('the chosen theme survives a reload and a sign-out', () =>
  withPage(async (page) => {
    const owner = await createOwner(fixture.server, { fullName: 'Theo Owner' })
    await signInThroughUi(page, owner)
    const isDark = () => page.evaluate(() => document.documentElement.classList.contains('dark'))
    assert.equal(await isDark(), false, 'a light system starts light')

    await page.getByRole('button', { name: 'Switch to dark mode' }).click()
    await expectVisible(page.getByRole('button', { name: 'Switch to light mode' }))
    assert.equal(await isDark(), true)
    assert.deepEqual(await storedJson(page, 'tandor-theme'), { state: { mode: 'dark' }, version: 0 })

    await page.reload()
    await expectVisible(page.getByRole('button', { name: 'Switch to light mode' }))
    assert.equal(await isDark(), true)

    // The theme belongs to the application, not to the sign-in.
    await sidebar(page).getByRole('button', { name: 'Sign out (Theo Owner)' }).click()
    await expectPath(page, '/login')
    assert.equal(await isDark(), true)

    await signInThroughUi(page, owner)
    await page.getByRole('button', { name: 'Switch to light mode' }).click()
    await expectVisible(page.getByRole('button', { name: 'Switch to dark mode' }))
    assert.equal(await isDark(), false)
    assert.deepEqual(await storedJson(page, 'tandor-theme'), { state: { mode: 'light' }, version: 0 })
  }))

test('Command+Shift+K on the sign-in page opens the administrator sign-in', () =>
  withPage(async (page) => {
    await page.goto('/login')
    // The handler is global: it works with the focus inside a field too.
    await page.getByLabel('Email', { exact: true }).focus()
    await page.keyboard.press('Meta+Shift+KeyK')
    await expectPath(page, '/admin/login')
    await expectVisible(page.getByRole('heading', { name: 'Tandor Admin' }))
  }))

describe("the owner's set-up checklist", () => {
  const perSetUp = /steps done — locations, team, permissions and the setup your org needs\.$/

  test('counts the permissions step once opened, and a dismissal sticks', () =>
    withPage(async (page) => {
      const owner = await createOwner(fixture.server, { orgName: 'Checklist Co' })
      await signInThroughUi(page, owner)
      await expectPath(page, '/dashboard')

      const panel = page.getByRole('region', { name: 'Set up your organization' })
      await expectVisible(panel.getByRole('heading', { name: 'Set up your organization' }))
      const progress = panel.getByText(perSetUp)
      assert.equal(
        await progress.innerText(),
        '0 of 3 steps done — locations, team, permissions and the setup your org needs.',
      )
      for (const label of ['Add your locations', 'Invite your team', 'Review permissions']) {
        assert.equal(await panel.getByRole('button', { name: label }).isEnabled(), true, `${label} is open`)
      }

      await panel.getByRole('button', { name: 'Review permissions' }).click()
      await expectPath(page, '/settings', '?tab=permissions')
      assert.equal(await page.evaluate((k) => localStorage.getItem(k), `tandor-owner-perms-reviewed:${owner.orgId}`), '1')

      await sidebar(page).getByRole('link', { name: 'Dashboard' }).click()
      await expectPath(page, '/dashboard')
      await expectVisible(panel.getByText(/^1 of 3 steps done/))
      assert.equal(await panel.getByRole('button', { name: 'Review permissions' }).isDisabled(), true)
      assert.equal(await panel.getByRole('button', { name: 'Add your locations' }).isEnabled(), true)

      await panel.getByRole('button', { name: 'Dismiss — you can finish this from Settings any time' }).click()
      await panel.waitFor({ state: 'detached' })
      assert.equal(await page.evaluate((k) => localStorage.getItem(k), `tandor-owner-setup-dismissed:${owner.orgId}`), '1')

      await page.reload()
      await expectVisible(page.getByRole('heading', { name: 'Dashboard', exact: true }))
      await settle(page)
      assert.equal(await page.getByText('Set up your organization').count(), 0, 'stays dismissed after a reload')
    }))

  test('is not shown to a manager', () =>
    // The owner's panel only; a manager of the same organisation sees none.
    withPage(async (page) => {
      const owner = await createOwner(fixture.server, { orgName: 'Managed Co' })
      const manager = await createUser(fixture.server, owner, { role: 'manager' })
      await signInThroughUi(page, manager)
      await expectVisible(page.getByRole('heading', { name: 'Dashboard', exact: true }))
      await settle(page)
      assert.equal(await page.getByText('Set up your organization').count(), 0)
    }))
})
