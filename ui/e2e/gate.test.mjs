// The version gate against a service that requires at least 9.0.0. A browser
// has no desktop host, so a stand-in bridge reports the program's version.

import assert from 'node:assert/strict'
import { after, before, test } from 'node:test'
import {
  journeyFixture,
  withPage as withFreshPage,
  expectVisible,
  settle,
} from './harness.mjs'

const MIN_VERSION = '9.0.0'

const fixture = journeyFixture({ extraArgs: ['--min-desktop-version', MIN_VERSION] })

/** Runs before the page's scripts: a host bridge that knows only the version query. */
function installHostBridge(version) {
  window.__TANDOR_NATIVE__ = {
    invoke: async (command) => {
      if (command === 'plugin:app|version') return version
      throw 'unsupported'
    },
  }
}

function withPage(journey, version) {
  const options = version === undefined ? {} : { initScript: installHostBridge, initArg: version }
  return withFreshPage(fixture.browser, fixture.server, journey, options)
}

test('an older program sees only "Update required", and a failed install offers a retry', () =>
  withPage(async (page) => {
    await page.goto('/login')
    await expectVisible(page.getByRole('heading', { name: 'Update required' }))
    const gate = page.locator('body')
    assert.equal(
      await gate.getByText(/^This version of Tandor Scheduling/).innerText(),
      'This version of Tandor Scheduling (v1.1.6) is no longer supported. ' +
        `Version ${MIN_VERSION} or newer is required. Please update to continue.`,
    )
    assert.equal(await page.getByRole('button', { name: 'Sign in', exact: true }).count(), 0)

    // The stand-in host offers no update, so installing ends in the error state.
    await gate.getByRole('button', { name: 'Update & restart' }).click()
    await expectVisible(gate.getByText('The update failed to install. Check your connection and try again.'))
    await expectVisible(gate.getByRole('button', { name: 'Retry update' }))
    assert.equal(await page.getByRole('button', { name: 'Sign in', exact: true }).count(), 0)
  }, '1.1.6'))

// Versions compare by number, part by part: 10.0.0 is newer than 9.0.0.
const accepted = [
  { name: 'the minimum itself', version: '9.0.0' },
  { name: 'a newer major with more digits', version: '10.0.0' },
]
for (const { name, version } of accepted) {
  test(`${name} (${version}) passes the gate`, () =>
    withPage(async (page) => {
      const answered = page.waitForResponse((r) => r.url().includes('/api/app-version'))
      await page.goto('/login')
      const reply = await answered
      assert.equal(reply.status(), 200)
      assert.equal((await reply.json()).update_required, false)
      await expectVisible(page.getByRole('button', { name: 'Sign in', exact: true }))
      await settle(page)
      assert.equal(await page.getByText('Update required').count(), 0)
    }, version))
}

test('without a desktop host nothing is checked and nobody is locked out', () =>
  withPage(async (page) => {
    const versionRequests = []
    page.on('request', (r) => {
      if (r.url().includes('/api/app-version')) versionRequests.push(r.url())
    })
    await page.goto('/login')
    await expectVisible(page.getByRole('button', { name: 'Sign in', exact: true }))
    await settle(page)
    assert.equal(await page.getByText('Update required').count(), 0)
    assert.deepEqual(versionRequests, [])
  }))
