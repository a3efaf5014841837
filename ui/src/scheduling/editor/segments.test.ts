import { describe, expect, it } from 'vitest'
import {
  FEWER_THAN_TWO,
  GAPS_OR_OVERLAPS,
  MISSING_SERVICE,
  addSegmentRow,
  defaultSplitRows,
  removeSegmentRow,
  rowsForSplit,
  segmentInstants,
  seriesSegmentTimes,
  validateSegments,
  type SegmentRow,
} from './segments'

const rows = (...ends: string[]): SegmentRow[] => ends.map((endTime, i) => ({ serviceTypeId: `t${i + 1}`, endTime }))

describe('validateSegments', () => {
  it.each([
    ['no rows', '09:00', '17:00', [], FEWER_THAN_TWO],
    ['one row', '09:00', '17:00', rows('17:00'), FEWER_THAN_TWO],
    ['a row without service', '09:00', '17:00', [{ serviceTypeId: '', endTime: '13:00' }, ...rows('17:00')], MISSING_SERVICE],
    ['an end after the shift', '09:00', '17:00', rows('18:00', '17:00'), GAPS_OR_OVERLAPS],
    ['a boundary equal to its neighbour', '09:00', '17:00', rows('09:00', '17:00'), GAPS_OR_OVERLAPS],
    ['rows out of order', '09:00', '17:00', rows('14:00', '12:00', '17:00'), GAPS_OR_OVERLAPS],
    ['a split boundary equal to the end', '09:00', '17:00', rows('17:00', '17:00'), GAPS_OR_OVERLAPS],
    ['a clean split', '09:00', '17:00', rows('13:00', '17:00'), null],
    ['overnight at 02:00', '22:00', '06:00', rows('02:00', '06:00'), null],
    ['the last row end ignored', '09:00', '17:00', rows('13:00', '11:00'), null],
    ['a 24-hour shift', '09:00', '09:00', rows('21:00', '09:00'), null],
  ])('%s', (_name, start, end, segmentRows, message) => {
    expect(validateSegments(start, end, segmentRows)).toBe(message)
  })

  it('reports the row count before a missing service type', () => {
    expect(validateSegments('09:00', '17:00', [{ serviceTypeId: '', endTime: '17:00' }])).toBe(FEWER_THAN_TWO)
  })
})

describe('segment rows', () => {
  it('starts a split of 09:00–17:00 with rows ending 13:00 and 17:00, and halves the last on add', () => {
    const first = defaultSplitRows('09:00', '17:00')
    expect(first).toEqual([
      { serviceTypeId: '', endTime: '13:00' },
      { serviceTypeId: '', endTime: '17:00' },
    ])
    const added = addSegmentRow('09:00', '17:00', first)
    expect(added.map((row) => row.endTime)).toEqual(['13:00', '15:00', '17:00'])
  })

  it('keeps the rows for a re-tick and stops adding at twelve', () => {
    const kept = rows('10:00', '17:00')
    expect(rowsForSplit('09:00', '17:00', kept)).toEqual(kept)
    let many = defaultSplitRows('00:00', '00:00')
    for (let i = 0; i < 20; i++) many = addSegmentRow('00:00', '00:00', many)
    expect(many).toHaveLength(12)
  })

  it('removes a row so the next starts where it started, never below two', () => {
    const three = rows('11:00', '13:00', '17:00')
    expect(removeSegmentRow(three, 0)).toEqual([three[1], three[2]])
    expect(removeSegmentRow(removeSegmentRow(three, 0), 0)).toHaveLength(2)
  })
})

describe('segment times sent', () => {
  it('walks an overnight split into the next day', () => {
    expect(segmentInstants('2026-03-02', '22:00', '06:00', rows('02:00', '06:00'), 'UTC')).toEqual([
      { service_type_id: 't1', start_at: '2026-03-02T22:00:00.000Z', end_at: '2026-03-03T02:00:00.000Z' },
      { service_type_id: 't2', start_at: '2026-03-03T02:00:00.000Z', end_at: '2026-03-03T06:00:00.000Z' },
    ])
  })

  it('converts each boundary on its own side of a daylight-saving change', () => {
    // London moves from GMT to BST at 01:00 on 29 March 2026.
    expect(segmentInstants('2026-03-29', '00:00', '04:00', rows('02:00', '04:00'), 'Europe/London')).toEqual([
      { service_type_id: 't1', start_at: '2026-03-29T00:00:00.000Z', end_at: '2026-03-29T01:00:00.000Z' },
      { service_type_id: 't2', start_at: '2026-03-29T01:00:00.000Z', end_at: '2026-03-29T03:00:00.000Z' },
    ])
  })

  it('uses the zone of the shift, not the device', () => {
    const [segment] = segmentInstants('2026-07-01', '09:00', '17:00', rows('13:00', '17:00'), 'Asia/Tokyo')
    expect(segment).toEqual({ service_type_id: 't1', start_at: '2026-07-01T00:00:00.000Z', end_at: '2026-07-01T04:00:00.000Z' })
  })

  it('sends series segments as wall times with seconds', () => {
    expect(seriesSegmentTimes('22:00', '06:00', rows('02:00', '23:00'))).toEqual([
      { service_type_id: 't1', start_time: '22:00:00', end_time: '02:00:00' },
      { service_type_id: 't2', start_time: '02:00:00', end_time: '06:00:00' },
    ])
  })
})
