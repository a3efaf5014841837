// Shared fixtures of the browser journeys: a real tandor-server on a free
// loopback port with a fresh SQLite data directory, headless Chromium through
// playwright-core, the mail outbox, a few API calls for quick set-up, and the
// small waiting assertions that playwright-core (unlike @playwright/test) lacks.
//
// Run from ui/: `node --test e2e/`. TANDOR_SERVER_BIN names another server
// binary (default ../build/server/tandor-server, which must embed the built
// UI); TANDOR_E2E_KEEP=1 keeps the data directories for a look afterwards.

import { execFile, spawn } from 'node:child_process'
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import { promisify } from 'node:util'
import { after, before } from 'node:test'
import { chromium } from 'playwright-core'

const here = path.dirname(fileURLToPath(import.meta.url))
export const repoRoot = path.resolve(here, '..', '..')
export const serverBin = process.env.TANDOR_SERVER_BIN
  ? path.resolve(process.env.TANDOR_SERVER_BIN)
  : path.join(repoRoot, 'build', 'server', 'tandor-server')

export const CHROMIUM_PATH = process.env.TANDOR_CHROMIUM ?? '/usr/bin/chromium'
export const ZONE = 'America/New_York'
export const PASSWORD = 'correct horse battery'
/** Default wait for anything the UI should show. */
export const WAIT_MS = 10_000

const LISTENING = /Tandor Scheduling server listening on (http:\/\/127\.0\.0\.1:\d+)/

/**
 * Adds the demo organisation to `server`'s database (`tandor-server
 * seed-demo`) and resolves to its owner's sign-in `{ email, password }`.
 */
export async function seedDemo(server) {
  const { stdout } = await promisify(execFile)(serverBin, ['seed-demo', '--data-dir', server.dataDir])
  const match = /Sign in as (\S+) with the password (\S+)/.exec(stdout)
  if (!match) throw new Error(`seed-demo printed no sign-in:\n${stdout}`)
  return { email: match[1], password: match[2] }
}

/**
 * Starts tandor-server with a fresh data directory and resolves once it
 * prints its address. `stop()` ends the process and removes the directory.
 */
export async function startServer({ extraArgs = [] } = {}) {
  const dataDir = await mkdtemp(path.join(tmpdir(), 'tandor-e2e-'))
  const args = ['--data-dir', dataDir, '--listen', '127.0.0.1:0', '--test-clock', '--log-level', 'info', ...extraArgs]
  const child = spawn(serverBin, args, { stdio: ['ignore', 'pipe', 'pipe'] })
  const log = []
  const remember = (chunk) => {
    log.push(...String(chunk).split('\n').filter(Boolean))
    if (log.length > 400) log.splice(0, log.length - 400)
  }
  child.stderr.on('data', remember)

  const baseUrl = await new Promise((resolve, reject) => {
    let pending = ''
    const timer = setTimeout(() => fail(new Error('no "listening" line within 15 s')), 15_000)
    const fail = (error) => {
      clearTimeout(timer)
      child.kill('SIGKILL')
      reject(new Error(`${serverBin} did not start: ${error.message}\n${log.join('\n')}`))
    }
    const exitedEarly = (code, signal) => fail(new Error(`exited (${code ?? signal})`))
    child.once('error', fail)
    child.once('exit', exitedEarly)
    child.stdout.on('data', (chunk) => {
      remember(chunk)
      if (pending === null) return
      pending += String(chunk)
      const match = LISTENING.exec(pending)
      if (match) {
        pending = null
        clearTimeout(timer)
        child.off('exit', exitedEarly)
        resolve(match[1])
      }
    })
  })

  let stopped = false
  return {
    baseUrl,
    dataDir,
    log,
    async stop() {
      if (stopped) return
      stopped = true
      if (child.exitCode === null && child.signalCode === null) {
        const exited = new Promise((resolve) => child.once('exit', resolve))
        child.kill('SIGTERM')
        const timer = setTimeout(() => child.kill('SIGKILL'), 3_000)
        await exited
        clearTimeout(timer)
      }
      if (!process.env.TANDOR_E2E_KEEP) await rm(dataDir, { recursive: true, force: true })
    },
  }
}

/** Fails with a clear message when the binary serves no built UI at "/". */
export async function requireEmbeddedUi(baseUrl) {
  const response = await fetch(baseUrl + '/')
  const html = await response.text()
  if (response.status !== 200 || !html.includes('<title>tandor-scheduling</title>') || !/\/assets\/[^"']+\.js/.test(html)) {
    throw new Error(
      `${serverBin} serves no built UI at / (status ${response.status}); ` +
        'configure with -DTANDOR_EMBED_UI=ON and rebuild',
    )
  }
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: CHROMIUM_PATH,
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
    ],
  })
}

/**
 * A fresh context (empty storage) and page on the server's origin. The system
 * appearance is fixed to light so the theme starts the same everywhere.
 * `initScript` (called with `initArg`) runs before the page's own scripts. Uncaught page failures are
 * collected in `pageErrors`; `close()` reports them.
 */
export async function openPage(browser, server, { initScript, initArg, colorScheme = 'light' } = {}) {
  const context = await browser.newContext({
    baseURL: server.baseUrl,
    timezoneId: ZONE,
    locale: 'en-US',
    colorScheme,
    viewport: { width: 1280, height: 800 },
  })
  context.setDefaultTimeout(WAIT_MS)
  if (initScript) await context.addInitScript(initScript, initArg)
  const page = await context.newPage()
  const pageErrors = []
  page.on('pageerror', (error) => pageErrors.push(error.message))
  return {
    context,
    page,
    pageErrors,
    async close() {
      await context.close()
      if (pageErrors.length > 0) throw new Error(`uncaught failures in the page:\n${pageErrors.join('\n')}`)
    },
  }
}

/** Runs `journey(page)` on a fresh page, then closes it and fails on uncaught page errors. */
export async function withPage(browser, server, journey, options) {
  const session = await openPage(browser, server, options)
  try {
    await journey(session.page)
  } finally {
    await session.close()
  }
}

// ---- Mail outbox --------------------------------------------------------

function headerOf(message, name) {
  const head = message.split(/\r?\n\r?\n/, 1)[0]
  const match = new RegExp(`^${name}:\\s*(.*)$`, 'im').exec(head)
  return match ? match[1].trim() : ''
}

/**
 * The six-digit code of the newest outbox message addressed to `email`.
 * Waits a little, since the message may be written just after the reply.
 */
export async function readCode(dataDir, email, { timeoutMs = 5_000 } = {}) {
  const mailDir = path.join(dataDir, 'mail')
  const deadline = Date.now() + timeoutMs
  for (;;) {
    let names = []
    try {
      names = (await readdir(mailDir)).filter((name) => name.endsWith('.eml'))
    } catch {
      // No mail written yet.
    }
    // Names begin with the sending time in milliseconds: newest last.
    names.sort((a, b) => parseInt(a, 10) - parseInt(b, 10) || a.localeCompare(b))
    for (const name of names.reverse()) {
      const message = await readFile(path.join(mailDir, name), 'utf8')
      if (headerOf(message, 'To').toLowerCase() !== email.toLowerCase()) continue
      const body = message.slice(message.search(/\r?\n\r?\n/))
      const code = /code is (\d{6})/.exec(body) ?? /\b(\d{6})\b/.exec(body)
      if (!code) throw new Error(`no six-digit code in ${name}:\n${body}`)
      return code[1]
    }
    if (Date.now() > deadline) throw new Error(`no mail to ${email} in ${mailDir}`)
    await new Promise((resolve) => setTimeout(resolve, 100))
  }
}

// ---- Service calls for set-up --------------------------------------------

export async function api(server, method, apiPath, { body, token } = {}) {
  const headers = { 'Content-Type': 'application/json' }
  if (token) headers.Authorization = `Bearer ${token}`
  const response = await fetch(server.baseUrl + apiPath, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  })
  const text = await response.text()
  let json = null
  try {
    json = JSON.parse(text)
  } catch {
    // Not JSON; `text` keeps it.
  }
  return { status: response.status, json, text }
}

async function apiOk(server, method, apiPath, options) {
  const reply = await api(server, method, apiPath, options)
  if (reply.status < 200 || reply.status > 299) {
    throw new Error(`${method} ${apiPath} answered ${reply.status}: ${reply.text}`)
  }
  return reply.json
}

export function tokenPayload(token) {
  return JSON.parse(Buffer.from(token.split('.')[1], 'base64url').toString('utf8'))
}

let emailCounter = 0
/** An address no other test of this process uses. */
export function uniqueEmail(prefix) {
  emailCounter += 1
  return `${prefix}-${process.pid}-${emailCounter}@example.com`
}

/** Registers an organisation without verifying its owner; returns the address. */
export async function registerUnverifiedOwner(server, { orgName = 'Harbour Care', fullName = 'Olive Owner', email } = {}) {
  email ??= uniqueEmail('owner')
  await apiOk(server, 'POST', '/api/auth/register-org', {
    body: { org_name: orgName, full_name: fullName, email, password: PASSWORD },
  })
  return { email, fullName, password: PASSWORD }
}

/** A verified owner of a new organisation: its sign-in reply plus `email`, `password` and `orgId`. */
export async function createOwner(server, options = {}) {
  const owner = await registerUnverifiedOwner(server, options)
  const code = await readCode(server.dataDir, owner.email)
  const signedIn = await apiOk(server, 'POST', '/api/auth/verify-email', { body: { email: owner.email, code } })
  return { ...owner, ...signedIn, orgId: tokenPayload(signedIn.token).org_id }
}

/** A verified team member of the owner's organisation; `role` is manager, scheduler or office_user. */
export async function createUser(server, owner, { role, fullName, email }) {
  email ??= uniqueEmail(role)
  fullName ??= `Test ${role}`
  const reply = await api(server, 'POST', '/api/users', {
    token: owner.token,
    body: { org_id: owner.orgId, full_name: fullName, email, password: PASSWORD, role, location_id: null },
  })
  if (reply.status < 200 || reply.status > 299) {
    throw new Error(`POST /api/users answered ${reply.status}: ${reply.text}`)
  }
  return { email, fullName, password: PASSWORD, role }
}

// ---- Journeys' building blocks ---------------------------------------------

/** Signs in through the sign-in page and waits until the page has left it. */
export async function signInThroughUi(page, { email, password }) {
  await page.goto('/login')
  await page.getByLabel('Email', { exact: true }).fill(email)
  await page.getByLabel('Password', { exact: true }).fill(password)
  await page.getByRole('button', { name: 'Sign in', exact: true }).click()
  await page.waitForURL((url) => url.pathname !== '/login')
}

export function sidebar(page) {
  return page.getByRole('navigation', { name: 'Main' })
}

/** The persisted record under `key`, parsed, or null. */
export async function storedJson(page, key) {
  const text = await page.evaluate((k) => localStorage.getItem(k), key)
  return text === null ? null : JSON.parse(text)
}

// ---- Waiting assertions -----------------------------------------------------

export async function expectVisible(locator, timeout = WAIT_MS) {
  await locator.first().waitFor({ state: 'visible', timeout })
}

/** Waits until the page's path (and, when given, its query) is the expected one. */
export async function expectPath(page, pathname, search, timeout = WAIT_MS) {
  try {
    await page.waitForURL((url) => url.pathname === pathname && (search === undefined || url.search === search), {
      timeout,
    })
  } catch {
    const url = new URL(page.url())
    throw new Error(`expected ${pathname}${search ?? ''}, page is at ${url.pathname}${url.search}`)
  }
}

/** Waits until the page stops talking to the service, so an absence means something. */
export async function settle(page) {
  await page.waitForLoadState('networkidle')
}

/**
 * One server and one browser for a test file: started before its tests and
 * stopped after them. `fixture.server` and `fixture.browser` are set once the
 * file's `before` hook has run; `fixture.withPage` opens a fresh page on them.
 */
export function journeyFixture(serverOptions) {
  const fixture = {
    server: null,
    browser: null,
    withPage: (journey, options) => withPage(fixture.browser, fixture.server, journey, options),
  }
  before(async () => {
    fixture.server = await startServer(serverOptions)
    await requireEmbeddedUi(fixture.server.baseUrl)
    fixture.browser = await launchBrowser()
  })
  after(async () => {
    await fixture.browser?.close()
    await fixture.server?.stop()
  })
  return fixture
}
