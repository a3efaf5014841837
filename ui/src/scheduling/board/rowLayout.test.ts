import { describe, expect, it } from 'vitest'
import { shift } from './boardFixtures.test-util'
import { cardLineCount, MIN_ROW_PX, rowHeightPx } from './rowLayout'

const plain = shift({ id: 'plain', start_at: '2026-03-02T14:00:00.000Z' })
const live = shift({ id: 'live', start_at: '2026-03-02T14:00:00.000Z', status: 'in_progress', client_id: 'c1' })
const clients = new Map([['c1', 'Ada Client']])
const lines = (s: typeof plain) => cardLineCount(s, s.client_id === null ? undefined : clients.get(s.client_id))

describe('row heights', () => {
  it.each([
    ['times only', plain, undefined, 1],
    ['client and status', live, 'Ada Client', 3],
    ['client not in the list', live, undefined, 2],
    ['cancelled has no status line', shift({ id: 'c', start_at: plain.start_at, status: 'cancelled' }), undefined, 1],
  ])('card lines: %s', (_, s, client, expected) => expect(cardLineCount(s, client)).toBe(expected))

  it.each([
    ['an empty row keeps room for its header', [[], []], MIN_ROW_PX],
    ['one short card still fits the minimum', [[plain]], MIN_ROW_PX],
    // 8 px cell padding + 26 + 4 gap + 58
    ['two cards stacked', [[plain, live]], 96],
    ['the tallest cell wins', [[plain], [live, live, plain], [live]], 8 + 58 + 4 + 58 + 4 + 26],
  ])('%s', (_, cells, expected) => expect(rowHeightPx(cells, lines)).toBe(expected))
})
