import { act, fireEvent, render, screen } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { resetZoneCacheForTests, setOrgTimeZone } from '../../frame/timeZones'
import { ServiceError } from '../../frame/ServiceError'
import { updateShift } from '../api'
import type { Shift } from '../types'
import { testShift } from './testShifts'
import { TimeGrid } from './TimeGrid'

vi.mock('../api', () => ({ updateShift: vi.fn() }))
const updateShiftMock = vi.mocked(updateShift)

// The device and the organisation are both in New York, so no zone suffix shows.
// The day columns are drawn 700 px wide from the top left: 100 px per day, 0.8 px per minute.
const DAYS = ['2026-03-02', '2026-03-03', '2026-03-04', '2026-03-05', '2026-03-06', '2026-03-07', '2026-03-08']
const y = (minute: number) => minute * 0.8

const single = testShift({ id: 'single', start_at: '2026-03-02T14:00:00.000Z', end_at: '2026-03-02T17:00:00.000Z', notes: 'Bring keys' })
const series = testShift({ id: 'series', series_id: 'ser-1', start_at: '2026-03-03T14:00:00.000Z', end_at: '2026-03-03T15:00:00.000Z' })
const done = testShift({ id: 'done', status: 'completed', start_at: '2026-03-04T14:00:00.000Z', end_at: '2026-03-04T15:00:00.000Z' })

beforeEach(() => {
  setOrgTimeZone('America/New_York')
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    const width = this.classList.contains('time-grid-columns') ? 700 : 0
    return { left: 0, top: 0, x: 0, y: 0, width, height: 1152, right: width, bottom: 1152, toJSON: () => ({}) }
  })
})
afterEach(() => {
  resetZoneCacheForTests()
  updateShiftMock.mockReset()
})

function setup(shifts: Shift[] = [single, series, done]) {
  const onSelect = vi.fn()
  const onUpdated = vi.fn(async () => {})
  render(<TimeGrid days={DAYS} shifts={shifts} selectedShiftId={null} onSelect={onSelect} onUpdated={onUpdated} />)
  return { onSelect, onUpdated }
}

const block = (id: string) => document.querySelector<HTMLElement>(`[data-shift-id="${id}"]`)!

/** Press at (x, y), move there in steps, release at the last point. */
function drag(target: Element, from: [number, number], ...path: [number, number][]) {
  fireEvent.pointerDown(target, { pointerId: 1, button: 0, clientX: from[0], clientY: from[1] })
  for (const [clientX, clientY] of path) fireEvent.pointerMove(window, { pointerId: 1, clientX, clientY })
  const [clientX, clientY] = path.at(-1) ?? from
  fireEvent.pointerUp(window, { pointerId: 1, clientX, clientY })
}

describe('TimeGrid', () => {
  it('draws each shift in its day column with its lines, and opens it with Enter or a click', () => {
    const { onSelect } = setup()
    expect(block('single').closest('[data-date]')?.getAttribute('data-date')).toBe('2026-03-02')
    expect(block('single').textContent).toBe('9:00 AM – 12:00 PMBring keys')
    expect(block('series').textContent).toContain('↻ Recurring')
    expect(block('done').querySelectorAll('[data-handle]')).toHaveLength(0)
    expect(block('single').querySelectorAll('[data-handle]')).toHaveLength(2)

    fireEvent.keyDown(block('series'), { key: 'Enter' })
    expect(onSelect).toHaveBeenLastCalledWith(series)
    // 3 px is still a click.
    drag(block('single'), [50, y(560)], [53, y(560)])
    expect(onSelect).toHaveBeenLastCalledWith(single)
    expect(screen.queryByRole('dialog')).toBeNull()
  })

  it('a press on a handle that does not move does nothing; a completed shift never moves', () => {
    const { onSelect } = setup()
    drag(block('single').querySelector('[data-handle="end"]')!, [50, y(720)])
    expect(onSelect).not.toHaveBeenCalled()
    drag(block('done'), [250, y(545)], [150, y(900)])
    expect(screen.queryByRole('dialog')).toBeNull()
    expect(onSelect).not.toHaveBeenCalled()
  })

  it('confirms a move to another day, saves it, pulses meanwhile and refuses drags until done', async () => {
    let finish = () => {}
    updateShiftMock.mockImplementation(() => new Promise((resolve) => (finish = () => resolve(undefined))))
    const { onUpdated } = setup()
    // Grabbed 15 minutes below its start, dropped on Wednesday at 10:15 → starts 10:00.
    drag(block('single'), [50, y(555)], [60, y(560)], [250, y(615)])
    expect(block('single').closest('[data-date]')?.getAttribute('data-date')).toBe('2026-03-04')
    const dialog = screen.getByRole('dialog', { name: 'Update shift?' })
    expect(dialog.textContent).toContain('Change this shift to Wed, Mar 4, 10:00am–1:00pm (was mon, mar 2, 9:00am–12:00pm).')

    fireEvent.click(screen.getByRole('button', { name: 'Update shift' }))
    expect(updateShiftMock).toHaveBeenCalledWith('single', {
      start_at: '2026-03-04T15:00:00.000Z',
      end_at: '2026-03-04T18:00:00.000Z',
      notes: 'Bring keys',
      break_minutes: null,
      scope: 'this_only',
    })
    expect(block('single').className).toContain('saving')
    // Another drag while the save runs is refused and does not open the shift.
    drag(block('series'), [150, y(545)], [150, y(700)])
    expect(screen.queryByRole('dialog')).toBeNull()
    expect(updateShiftMock).toHaveBeenCalledTimes(1)

    await act(async () => finish())
    expect(onUpdated).toHaveBeenCalledTimes(1)
    expect(block('single').className).not.toContain('saving')
    // The host has not reloaded here, so the block returns to its saved place.
    expect(block('single').closest('[data-date]')?.getAttribute('data-date')).toBe('2026-03-02')
  })

  it('asks a series shift for its scope, and shows a refused save with Dismiss', async () => {
    updateShiftMock.mockRejectedValue(new ServiceError('Shifts starting within 24 hours cannot be changed'))
    const { onUpdated } = setup()
    // Resize the end from 10:00 to 11:30.
    drag(block('series').querySelector('[data-handle="end"]')!, [150, y(600)], [150, y(640)], [150, y(690)])
    expect(screen.getByRole('dialog', { name: 'Edit recurring shift' }).textContent).toContain(
      'This shift is part of a series. Which shifts do you want to edit?',
    )
    await act(async () => fireEvent.click(screen.getByRole('button', { name: /This and following shifts/ })))
    expect(updateShiftMock).toHaveBeenCalledWith('series', expect.objectContaining({
      start_at: '2026-03-03T14:00:00.000Z',
      end_at: '2026-03-03T16:30:00.000Z',
      scope: 'this_and_future',
    }))
    expect(onUpdated).not.toHaveBeenCalled()
    expect(screen.getByRole('alert').textContent).toContain('Shifts starting within 24 hours cannot be changed')
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }))
    expect(screen.queryByRole('alert')).toBeNull()
  })

  it('drops the proposal on Cancel and on a pointer cancel', () => {
    setup()
    drag(block('single'), [50, y(545)], [50, y(700)])
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }))
    expect(screen.queryByRole('dialog')).toBeNull()
    expect(block('single').style.top).toBe(`${y(540)}px`)

    fireEvent.pointerDown(block('single'), { pointerId: 2, button: 0, clientX: 50, clientY: y(545) })
    fireEvent.pointerMove(window, { pointerId: 2, clientX: 50, clientY: y(800) })
    expect(block('single').style.top).toBe(`${y(795)}px`)
    fireEvent.pointerCancel(window, { pointerId: 2 })
    expect(block('single').style.top).toBe(`${y(540)}px`)
    expect(screen.queryByRole('dialog')).toBeNull()
    expect(updateShiftMock).not.toHaveBeenCalled()
  })
})
