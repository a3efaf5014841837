// The server's Content-Security-Policy lets the real UI run untouched: every
// page loads and works with no script, style, image or request blocked.
// A blocked style sheet would leave journeys passing on an unstyled page, so
// violations are collected from the page itself.

import assert from 'node:assert/strict'
import { before, describe, test } from 'node:test'
import { journeyFixture, createOwner, expectPath, expectVisible, settle, signInThroughUi } from './harness.mjs'

const fixture = journeyFixture()

// Runs before the page's own scripts: records every violation the page sees.
function recordViolations() {
  window.__violations = []
  document.addEventListener('securitypolicyviolation', (e) => {
    window.__violations.push(`${e.violatedDirective} blocked ${e.blockedURI || 'inline'} (${e.sourceFile}:${e.lineNumber})`)
  })
}

describe('content security policy', () => {
  let owner
  before(async () => {
    owner = await createOwner(fixture.server, { orgName: 'Policy Care' })
  })

  test('the UI runs under it with nothing blocked', () =>
    fixture.withPage(
      async (page) => {
        const problems = []
        page.on('console', (message) => {
          if (/Content.Security.Policy/i.test(message.text())) problems.push(message.text())
        })
        // Each document starts its own list: read it before leaving.
        const collect = async () => problems.push(...(await page.evaluate(() => window.__violations)))

        const first = await page.goto('/login')
        const policy = (await first.allHeaders())['content-security-policy'] ?? ''
        assert.match(policy, /frame-ancestors 'none'/)
        await expectVisible(page.getByRole('button', { name: 'Sign in', exact: true }))
        // The style sheet applied: the body is not the browser's default serif.
        const font = await page.evaluate(() => getComputedStyle(document.body).fontFamily)
        assert.doesNotMatch(font, /^"?Times/, `body font ${font}`)

        await signInThroughUi(page, owner)
        await expectPath(page, '/dashboard')
        await settle(page)
        for (const [path, heading] of [
          ['/schedule', 'Schedule'],
          ['/staff', 'Staff'],
          ['/clients', 'Clients'],
          ['/settings', 'Settings'],
        ]) {
          await collect()
          await page.goto(path)
          await expectVisible(page.getByRole('heading', { name: heading, exact: true }).first())
          await settle(page)
        }

        await collect()
        assert.deepEqual(problems, [])
      },
      { initScript: recordViolations },
    ))
})
