import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { stubService, type Route } from '../testService'
import { UpdateBanner } from './UpdateBanner'
import { VersionGate } from './VersionGate'

type Answer = (args?: Record<string, unknown>) => Promise<unknown>

function installBridge(commands: Record<string, Answer>) {
  const invoke = vi.fn((command: string, args?: Record<string, unknown>) => {
    const answer = commands[command]
    return answer ? answer(args) : Promise.reject(`unknown command ${command}`)
  })
  window.__TANDOR_NATIVE__ = { invoke }
  return invoke
}

const HANDLE = { rid: 7, version: '1.2.0', currentVersion: '1.1.6', date: null, body: 'Notes', rawJson: {} }

afterEach(() => {
  delete window.__TANDOR_NATIVE__
  vi.unstubAllGlobals()
})

describe('VersionGate', () => {
  function renderGate(versionReply: Route) {
    const fetchMock = stubService({ 'GET /api/app-version': versionReply })
    render(
      <VersionGate>
        <p>the app</p>
      </VersionGate>,
    )
    return fetchMock
  }

  it('in a browser checks nothing and shows the app', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    const fetchMock = renderGate({ body: { update_required: true, min_version: '9.9.9' } })
    await new Promise((resolve) => setTimeout(resolve, 20))
    expect(screen.getByText('the app')).toBeTruthy()
    expect(fetchMock).not.toHaveBeenCalled()
  })

  it.each([
    ['not required', { body: { update_required: false, min_version: '1.0.0' } }],
    ['a 500 reply', { status: 500, body: { error: 'boom' } }],
  ])('%s leaves the app shown', async (_case, reply) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    installBridge({ 'plugin:app|version': async () => '1.1.6' })
    const fetchMock = renderGate(reply)
    await vi.waitFor(() => expect(fetchMock).toHaveBeenCalled())
    expect(String(fetchMock.mock.calls[0]?.[0])).toMatch(/\/api\/app-version\?platform=desktop&version=1\.1\.6$/)
    expect(fetchMock.mock.calls[0]?.[1]).toBeUndefined()
    expect(screen.getByText('the app')).toBeTruthy()
  })

  it('a required update replaces the app; a failed install offers "Retry update"', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    installBridge({
      'plugin:app|version': async () => '1.1.6',
      'plugin:updater|check': async () => null,
    })
    renderGate({ body: { update_required: true, min_version: null } })
    expect(await screen.findByRole('heading', { name: 'Update required' })).toBeTruthy()
    expect(screen.queryByText('the app')).toBeNull()
    expect(
      screen.getByText('This version of Tandor Scheduling (v1.1.6) is no longer supported. Please update to continue.'),
    ).toBeTruthy()
    await userEvent.click(screen.getByRole('button', { name: 'Update & restart' }))
    expect(await screen.findByRole('button', { name: 'Retry update' })).toBeTruthy()
    expect(screen.getByText('The update failed to install. Check your connection and try again.')).toBeTruthy()
  })

  it('installs the offered update and restarts', async () => {
    const invoke = installBridge({
      'plugin:app|version': async () => '1.1.6',
      'plugin:updater|check': async () => HANDLE,
      'plugin:updater|download_and_install': async () => null,
      'plugin:process|restart': async () => null,
    })
    renderGate({ body: { update_required: true, min_version: '1.2.0' } })
    await userEvent.click(await screen.findByRole('button', { name: 'Update & restart' }))
    await vi.waitFor(() => expect(invoke).toHaveBeenCalledWith('plugin:process|restart', {}))
    expect(invoke).toHaveBeenCalledWith('plugin:updater|download_and_install', { rid: 7 })
  })
})

describe('UpdateBanner', () => {
  it.each([
    ['no bridge (a browser)', null],
    ['no newer version', { 'plugin:updater|check': async () => null }],
    ['a failed check', { 'plugin:updater|check': async () => Promise.reject('offline') }],
  ])('stays hidden with %s', async (_case, commands) => {
    const invoke = commands ? installBridge(commands) : null
    const { container } = render(<UpdateBanner />)
    if (invoke) await vi.waitFor(() => expect(invoke).toHaveBeenCalled())
    expect(container.innerHTML).toBe('')
  })

  it('offers the update; a failed install shows Retry which installs the same handle', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    let attempts = 0
    const invoke = installBridge({
      'plugin:updater|check': async () => HANDLE,
      'plugin:updater|download_and_install': async () => (++attempts === 1 ? Promise.reject('bad signature') : null),
      'plugin:process|restart': async () => null,
    })
    render(<UpdateBanner />)
    expect(await screen.findByText('Version 1.2.0 is available.')).toBeTruthy()
    await userEvent.click(screen.getByRole('button', { name: 'Update & restart' }))
    expect(await screen.findByText('Update failed to install — please try again or reinstall.')).toBeTruthy()
    await userEvent.click(screen.getByRole('button', { name: 'Retry' }))
    await vi.waitFor(() => expect(invoke).toHaveBeenCalledWith('plugin:process|restart', {}))
    expect(invoke.mock.calls.filter(([command]) => command === 'plugin:updater|download_and_install')).toEqual([
      ['plugin:updater|download_and_install', { rid: 7 }],
      ['plugin:updater|download_and_install', { rid: 7 }],
    ])
    expect(screen.getByText('Restarting…')).toBeTruthy()
  })
})
