import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { aiAvailable, invokeOwnCommand } from './ownCommands'
import { useSession } from './session/sessionStore'

function installBridge(invoke: (command: string, args?: Record<string, unknown>) => Promise<unknown>) {
  window.__TANDOR_NATIVE__ = { invoke: vi.fn(invoke) }
  return window.__TANDOR_NATIVE__.invoke
}

describe('own native commands', () => {
  beforeEach(() => useSession.getState().setAuth('tok', 'u', 'U', 'scheduler', 'o'))
  afterEach(() => {
    delete window.__TANDOR_NATIVE__
  })

  it('passes command and arguments and returns the result', async () => {
    const invoke = installBridge(async () => [{ staffId: null }])
    await expect(invokeOwnCommand('parse_schedule_request', { text: 'x', context: {} })).resolves.toEqual([{ staffId: null }])
    expect(invoke).toHaveBeenCalledWith('parse_schedule_request', { text: 'x', context: {} })
  })

  it.each([
    ['a text', 'HTTP 401 Unauthorized'],
    ['an Error', new Error('unauthorized: invalid token')],
    ['an object with a message', { message: 'ExpiredSignature' }],
  ])('a token failure given as %s signs out and becomes the expiry text', async (_case, failure) => {
    installBridge(async () => Promise.reject(failure))
    await expect(invokeOwnCommand('parse_shift_request')).rejects.toBe('Your session has expired. Please log in again.')
    expect(useSession.getState().token).toBeNull()
  })

  it('any other failure passes on unchanged and keeps the Session', async () => {
    installBridge(async () => Promise.reject('Apple Intelligence is unavailable on this device'))
    await expect(invokeOwnCommand('parse_shift_request')).rejects.toBe('Apple Intelligence is unavailable on this device')
    expect(useSession.getState().token).toBe('tok')
  })

  it.each([
    ['true', async () => true, true],
    ['false', async () => false, false],
    ['a failure', async () => Promise.reject('boom'), false],
  ])('aiAvailable when the host answers %s', async (_case, answer, expected) => {
    installBridge(answer)
    await expect(aiAvailable()).resolves.toBe(expected)
  })

  it('without a bridge (a browser) calls fail and the model is unavailable', async () => {
    await expect(invokeOwnCommand('ai_available')).rejects.toBe('native bridge unavailable')
    await expect(aiAvailable()).resolves.toBe(false)
  })
})
