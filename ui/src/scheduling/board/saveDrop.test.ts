import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { useSession } from '../../frame/session/sessionStore'
import { stubService } from '../../testService'
import { loadTestZones, localDays, shift } from './boardFixtures.test-util'
import { encodeDragPayload, planDrop, type DropProposal } from './dropPlan'
import { saveDrop } from './saveDrop'

const FRIDAY = shift({ id: 'fri', start_at: '2026-03-06T14:00:00.000Z', end_at: '2026-03-06T22:00:00.000Z', break_minutes: 30 })
const proposal = planDrop(
  { payloadText: encodeDragPayload({ shiftId: 'fri', fromRow: 'ann' }), row: 'bo', day: localDays('2026-03-05', 1)[0] as Date },
  new Map([['fri', FRIDAY]]),
  false,
) as DropProposal

beforeAll(async () => {
  await loadTestZones()
  useSession.setState({ token: 't', userId: 'me', fullName: 'Me', role: 'scheduler', orgId: 'org1', permissions: [] })
})
afterEach(() => vi.unstubAllGlobals())

const calls = (fetchMock: ReturnType<typeof stubService>) =>
  fetchMock.mock.calls.map(([url, init]) => `${init?.method} ${new URL(url).pathname}${new URL(url).search}`)

describe('saving a drop', () => {
  it('sends the calls in order and hands back the missing skills', async () => {
    const fetchMock = stubService({
      'PUT /api/shifts/fri': { body: {} },
      'POST /api/shifts/fri/assignments': { body: { missing_skills: ['CPR'] } },
      'DELETE /api/shifts/fri/assignments/ann': { status: 204 },
    })
    await expect(saveDrop(proposal, 'this_only')).resolves.toEqual(['CPR'])
    expect(calls(fetchMock)).toEqual([
      'PUT /api/shifts/fri',
      'POST /api/shifts/fri/assignments',
      'DELETE /api/shifts/fri/assignments/ann',
    ])
    expect(JSON.parse(String(fetchMock.mock.calls[1]?.[1]?.body))).toEqual({ staff_id: 'bo' })
    expect(JSON.parse(String(fetchMock.mock.calls[0]?.[1]?.body))).toMatchObject({ break_minutes: 30, scope: 'this_only' })
  })

  it('stops at the first refusal and passes its text on', async () => {
    const fetchMock = stubService({
      'PUT /api/shifts/fri': { status: 409, body: { error: 'Too close to the start.' } },
    })
    await expect(saveDrop(proposal, 'this_only')).rejects.toThrow('Too close to the start.')
    expect(calls(fetchMock)).toEqual(['PUT /api/shifts/fri'])
  })
})
