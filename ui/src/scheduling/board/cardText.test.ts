import { beforeAll, describe, expect, it } from 'vitest'
import { loadTestZones, shift } from './boardFixtures.test-util'
import { cardStatusText, cardTimeText } from './cardText'

beforeAll(loadTestZones)

describe('card texts', () => {
  it.each([
    ['morning in the computer zone', { start_at: '2026-03-02T14:00:00.000Z', end_at: '2026-03-02T22:00:00.000Z' }, '9:00am–5:00pm'],
    ['midnight and noon', { start_at: '2026-03-02T05:00:00.000Z', end_at: '2026-03-02T17:30:00.000Z' }, '12:00am–12:30pm'],
    ['series', { start_at: '2026-03-02T14:00:00.000Z', end_at: '2026-03-02T15:00:00.000Z', series_id: 'x' }, '9:00am–10:00am ↻'],
    [
      'another zone gets its short name',
      { start_at: '2026-03-02T22:00:00.000Z', end_at: '2026-03-03T06:00:00.000Z', location_id: 'tyo' },
      '7:00am–3:00pm GMT+9',
    ],
  ])('%s', (_, over, text) => {
    expect(cardTimeText(shift({ id: 's', ...over }))).toBe(text)
  })

  it.each([
    ['in_progress', '● In progress'],
    ['completed', '✓ Completed'],
    ['missed', '⚠ Missed'],
    ['published', null],
    ['cancelled', null],
    ['whatever', null],
  ])('status %s', (status, text) => expect(cardStatusText(status)).toBe(text))
})
