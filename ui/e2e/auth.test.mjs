// Sign-up, sign-in, sign-out and the ways a session ends, against a real
// tandor-server and headless Chromium.

import assert from 'node:assert/strict'
import { after, before, describe, test } from 'node:test'
import {
  journeyFixture,
  withPage as withFreshPage,
  PASSWORD,
  api,
  createOwner,
  createUser,
  expectPath,
  expectVisible,
  readCode,
  registerUnverifiedOwner,
  settle,
  sidebar,
  signInThroughUi,
  startServer,
  storedJson,
  uniqueEmail,
} from './harness.mjs'

const fixture = journeyFixture()

const withPage = fixture.withPage

describe('sign-up', () => {
  test('a new organisation signs up, verifies the e-mailed code and lands on the dashboard as owner', () =>
    withPage(async (page) => {
      const email = uniqueEmail('signup')
      await page.goto('/signup')
      await page.getByLabel('Organisation name').fill('Harbour Care')
      await page.getByLabel('Your name').fill('Ada Owner')
      await page.getByLabel('Email', { exact: true }).fill(email)
      await page.getByLabel('Password', { exact: true }).fill(PASSWORD)
      await page.getByRole('button', { name: 'Create account' }).click()

      await expectVisible(page.getByRole('heading', { name: 'Check your email' }))
      await expectVisible(page.getByText(email, { exact: true }))
      const verify = page.getByRole('button', { name: 'Verify email' })
      assert.equal(await verify.isDisabled(), true, 'Verify email must wait for six digits')

      const code = await readCode(fixture.server.dataDir, email)
      await page.getByLabel('Verification code').fill(code)
      await verify.click()

      await expectPath(page, '/dashboard')
      await expectVisible(sidebar(page).getByRole('link', { name: 'Settings' }))
      const session = await storedJson(page, 'tandor-auth')
      assert.equal(session.version, 0)
      assert.equal(session.state.role, 'owner')
      assert.equal(session.state.fullName, 'Ada Owner')
      assert.ok(Array.isArray(session.state.permissions), 'permissions are fetched at sign-in')
    }))

  test('an unverified account is pointed to the code step and can finish from there', () =>
    withPage(async (page) => {
      const owner = await registerUnverifiedOwner(fixture.server)
      await page.goto('/login')
      await page.getByLabel('Email', { exact: true }).fill(owner.email)
      await page.getByLabel('Password', { exact: true }).fill(owner.password)
      await page.getByRole('button', { name: 'Sign in', exact: true }).click()

      const alert = page.getByRole('alert')
      await expectVisible(alert)
      assert.match(await alert.innerText(), /verify your email/i)
      await alert.getByRole('link', { name: 'Enter verification code' }).click()

      await expectPath(page, '/signup', `?verify=${encodeURIComponent(owner.email)}`)
      await expectVisible(page.getByRole('heading', { name: 'Check your email' }))
      await expectVisible(page.getByText(owner.email, { exact: true }))
      // Arriving by the link, the countdown starts at zero.
      await expectVisible(page.getByRole('button', { name: 'Resend code' }))

      await page.getByLabel('Verification code').fill(await readCode(fixture.server.dataDir, owner.email))
      await page.getByRole('button', { name: 'Verify email' }).click()
      await expectPath(page, '/dashboard')
    }))
})

describe('sign-in and sign-out', () => {
  let owner
  before(async () => {
    owner = await createOwner(fixture.server, { fullName: 'Bea Owner' })
  })

  test('signing out returns to the sign-in page, for good, and signing in again opens the dashboard', () =>
    withPage(async (page) => {
      await signInThroughUi(page, owner)
      await expectPath(page, '/dashboard')

      await sidebar(page).getByRole('button', { name: 'Sign out (Bea Owner)' }).click()
      await expectPath(page, '/login')
      assert.equal((await storedJson(page, 'tandor-auth')).state.token, null)

      // The sign-out is persisted: a signed-in path now opens the sign-in page.
      await page.goto('/dashboard')
      await expectPath(page, '/login')

      await signInThroughUi(page, owner)
      await expectPath(page, '/dashboard')
      await expectVisible(page.getByRole('heading', { name: 'Dashboard' }))
    }))

  const refusals = [
    { name: 'a wrong password', email: () => owner.email, password: 'not the password' },
    { name: 'an unknown address', email: () => uniqueEmail('nobody'), password: PASSWORD },
  ]
  for (const refusal of refusals) {
    test(`${refusal.name} shows the service's refusal and stays on the sign-in page`, () =>
      withPage(async (page) => {
        const email = refusal.email()
        await page.goto('/login')
        await page.getByLabel('Email', { exact: true }).fill(email)
        await page.getByLabel('Password', { exact: true }).fill(refusal.password)
        await page.getByRole('button', { name: 'Sign in', exact: true }).click()

        await expectVisible(page.getByRole('alert').getByText('Invalid email or password.'))
        await expectPath(page, '/login')
        // The fields keep what was typed.
        assert.equal(await page.getByLabel('Email', { exact: true }).inputValue(), email)
        const session = await storedJson(page, 'tandor-auth')
        assert.ok(session === null || session.state.token === null, 'no session after a refusal')
      }))
  }
})

describe('a token the service refuses signs the window out', () => {
  // Each case gets its own server: the expired case moves that server's clock.
  const cases = [
    {
      name: 'payload rewritten',
      async spoil(token) {
        const [header, payload, signature] = token.split('.')
        const claims = JSON.parse(Buffer.from(payload, 'base64url').toString('utf8'))
        claims.exp += 10 * 365 * 24 * 3600
        return [header, Buffer.from(JSON.stringify(claims)).toString('base64url'), signature].join('.')
      },
    },
    {
      name: 'signature altered',
      async spoil(token) {
        const [header, payload, signature] = token.split('.')
        const middle = Math.floor(signature.length / 2)
        const flipped = signature[middle] === 'A' ? 'B' : 'A'
        return [header, payload, signature.slice(0, middle) + flipped + signature.slice(middle + 1)].join('.')
      },
    },
    {
      name: 'expired',
      async spoil(token, ownServer) {
        const moved = await api(ownServer, 'POST', '/api/test/clock', { body: { advance_seconds: 31 * 24 * 3600 } })
        assert.equal(moved.status, 200, moved.text)
        return token
      },
    },
  ]

  for (const { name, spoil } of cases) {
    test(name, async () => {
      const ownServer = await startServer()
      try {
        await withFreshPage(fixture.browser, ownServer, async (page) => {
          const owner = await createOwner(ownServer)
          await signInThroughUi(page, owner)
          await expectPath(page, '/dashboard')
          // The frame's first loads must be answered before the token goes bad:
          // one refused in flight would sign the window out before the reload.
          await settle(page)

          const stored = await storedJson(page, 'tandor-auth')
          stored.state.token = await spoil(stored.state.token, ownServer)
          await page.evaluate((text) => localStorage.setItem('tandor-auth', text), JSON.stringify(stored))

          // The frame's first service calls after the reload are answered 401.
          const refused = page.waitForResponse((r) => r.url().includes('/api/') && r.status() === 401)
          await page.reload()
          await refused
          await expectPath(page, '/login')
          await expectVisible(page.getByRole('button', { name: 'Sign in', exact: true }))
          assert.equal((await storedJson(page, 'tandor-auth')).state.token, null)
        })
      } finally {
        await ownServer.stop()
      }
    })
  }
})

describe('each role opens its home page', () => {
  let owner
  before(async () => {
    owner = await createOwner(fixture.server, { orgName: 'Role Homes' })
  })

  const roles = [
    { role: 'scheduler', home: '/schedule', heading: 'Schedule', seesSettings: false },
    { role: 'manager', home: '/dashboard', heading: 'Dashboard', seesSettings: true },
    { role: 'office_user', home: '/dashboard', heading: 'Dashboard', seesSettings: false },
  ]
  for (const { role, home, heading, seesSettings } of roles) {
    test(`${role} lands on ${home}`, () =>
      withPage(async (page) => {
        const user = await createUser(fixture.server, owner, { role })
        await signInThroughUi(page, user)
        await expectPath(page, home)
        await expectVisible(page.getByRole('heading', { name: heading }))
        await expectVisible(sidebar(page).getByRole('link', { name: 'Dashboard' }))
        await settle(page)
        assert.equal(await sidebar(page).getByRole('link', { name: 'Settings' }).count(), seesSettings ? 1 : 0)
        assert.equal((await storedJson(page, 'tandor-auth')).state.role, role)
      }))
  }
})
