// UI timings in headless Chromium against a real tandor-server serving the
// embedded UI:
//   (a) navigation start of /login -> the sign-in form is usable (the "Sign in"
//       button enabled and the Email field editable);
//   (b) the desktop-login reply received -> the signed-in frame drawn (the
//       main navigation with "Dashboard" visible, at the next animation frame).
// Both are taken inside the page with performance.now(); the driver's view of
// the same spans is printed beside them. Every run uses a fresh browser
// context (empty storage and HTTP cache). Prints figures only and exits 0
// however slow the machine is (non-zero only when it cannot measure at all).
// Run through bench/ui_timings.sh.

import { performance } from 'node:perf_hooks'
import {
  createOwner,
  launchBrowser,
  requireEmbeddedUi,
  startServer,
} from '../ui/e2e/harness.mjs'

const RUNS = Number(process.env.BENCH_RUNS ?? 5)
const ZONE = 'America/New_York'

// Runs in the page before its scripts: stamps the moments measured above.
function installProbes() {
  const marks = {}
  window.__uiTimings = marks

  const signInUsable = () => {
    const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Sign in')
    const label = [...document.querySelectorAll('label')].find((l) => l.textContent.trim() === 'Email')
    const email = label && document.getElementById(label.htmlFor)
    return Boolean(button && !button.disabled && email && !email.disabled && !email.readOnly && email.offsetParent)
  }
  const frameShown = () => {
    const nav = document.querySelector('nav[aria-label="Main"]')
    return Boolean(nav && nav.offsetParent !== null && [...nav.querySelectorAll('a')].some((a) => a.textContent.trim() === 'Dashboard'))
  }

  const observe = () => {
    const check = () => {
      if (marks.signInUsable === undefined && signInUsable()) marks.signInUsable = performance.now()
      if (marks.loginReply !== undefined && marks.frameInDom === undefined && frameShown()) {
        marks.frameInDom = performance.now()
        requestAnimationFrame(() => {
          marks.frameDrawn = performance.now()
        })
      }
    }
    new MutationObserver(check).observe(document, { subtree: true, childList: true, attributes: true })
    check()
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', observe)
  else observe()

  const originalFetch = window.fetch
  window.fetch = async (...args) => {
    const response = await originalFetch(...args)
    const url = String(args[0] instanceof Request ? args[0].url : args[0])
    if (url.endsWith('/api/auth/desktop-login') && marks.loginReply === undefined) marks.loginReply = performance.now()
    return response
  }
}

async function newPage(browser, baseUrl) {
  const context = await browser.newContext({ baseURL: baseUrl, timezoneId: ZONE, viewport: { width: 1280, height: 800 } })
  context.setDefaultTimeout(30_000)
  await context.addInitScript(installProbes)
  return { context, page: await context.newPage() }
}

async function measureSignInForm(browser, baseUrl) {
  const { context, page } = await newPage(browser, baseUrl)
  try {
    const started = performance.now()
    await page.goto('/login', { waitUntil: 'commit' })
    await page.waitForFunction(() => window.__uiTimings.signInUsable !== undefined, null, { polling: 'raf' })
    const driver = performance.now() - started
    const inPage = await page.evaluate(() => window.__uiTimings.signInUsable)
    return { inPage, driver }
  } finally {
    await context.close()
  }
}

async function measureFrame(browser, baseUrl, owner) {
  const { context, page } = await newPage(browser, baseUrl)
  try {
    await page.goto('/login')
    await page.getByLabel('Email', { exact: true }).fill(owner.email)
    await page.getByLabel('Password', { exact: true }).fill(owner.password)
    const reply = page.waitForResponse((r) => r.url().endsWith('/api/auth/desktop-login'))
    await page.getByRole('button', { name: 'Sign in', exact: true }).click()
    const response = await reply
    const replied = performance.now()
    if (response.status() !== 200) throw new Error(`sign-in answered ${response.status()}`)
    await page.getByRole('navigation', { name: 'Main' }).getByRole('link', { name: 'Dashboard' }).waitFor()
    const driver = performance.now() - replied
    await page.waitForFunction(() => window.__uiTimings.frameDrawn !== undefined, null, { polling: 'raf' })
    const marks = await page.evaluate(() => window.__uiTimings)
    return { inPage: marks.frameDrawn - marks.loginReply, driver }
  } finally {
    await context.close()
  }
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b)
  const mid = Math.floor(sorted.length / 2)
  const median = sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2
  return `median ${median.toFixed(1)} ms, min ${sorted[0].toFixed(1)} ms`
}

function report(title, samples) {
  console.log(title)
  console.log(`  in the page:     ${summary(samples.map((s) => s.inPage))}`)
  console.log(`  seen by driver:  ${summary(samples.map((s) => s.driver))}`)
}

const server = await startServer()
let browser
try {
  await requireEmbeddedUi(server.baseUrl)
  browser = await launchBrowser()
  const owner = await createOwner(server, { orgName: 'Bench Org', fullName: 'Bench Owner' })

  // One unmeasured pass of each, so the server's first-use work is not counted.
  await measureSignInForm(browser, server.baseUrl)
  await measureFrame(browser, server.baseUrl, owner)

  const form = []
  const frame = []
  for (let i = 0; i < RUNS; i++) form.push(await measureSignInForm(browser, server.baseUrl))
  for (let i = 0; i < RUNS; i++) frame.push(await measureFrame(browser, server.baseUrl, owner))

  console.log(`UI timings: headless Chromium ${browser.version()}, ${RUNS} runs each, fresh context per run`)
  report('(a) navigation start of /login -> sign-in form usable', form)
  report('(b) desktop-login reply -> signed-in frame drawn', frame)
} catch (error) {
  // A broken set-up is not a slow machine: say so in the exit status.
  console.log(`ui_timings did not finish: ${error.message}`)
  process.exitCode = 1
} finally {
  await browser?.close()
  await server.stop()
}
