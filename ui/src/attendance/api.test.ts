import { describe, expect, it } from 'vitest'
import { missedShiftsPath, resolveBody, type MissedShiftQuery } from './api'

describe('missedShiftsPath', () => {
  it.each<[MissedShiftQuery, string]>([
    [{}, '/api/no-shows'],
    [{ resolution: 'pending' }, '/api/no-shows?resolution=pending'],
    [{ resolution: 'all' }, '/api/no-shows?resolution=all'],
    [
      { resolution: 'excused', from: '2026-03-01T05:00:00.000Z', to: '2026-03-08T05:00:00.000Z' },
      '/api/no-shows?resolution=excused&from=2026-03-01T05%3A00%3A00.000Z&to=2026-03-08T05%3A00%3A00.000Z',
    ],
    [{ to: '2026-03-08T05:00:00.000Z', resolution: 'worked' }, '/api/no-shows?resolution=worked&to=2026-03-08T05%3A00%3A00.000Z'],
    [{ resolution: 'pending', from: '' }, '/api/no-shows?resolution=pending'],
  ])('%j', (query, path) => {
    expect(missedShiftsPath(query)).toBe(path)
  })
})

describe('resolveBody', () => {
  it.each([
    ['', { resolution: 'excused' }],
    ['   \n', { resolution: 'excused' }],
    ['  Doctor’s note  ', { resolution: 'excused', note: 'Doctor’s note' }],
  ])('note %j', (note, body) => {
    expect(resolveBody('excused', note)).toEqual(body)
  })
})
