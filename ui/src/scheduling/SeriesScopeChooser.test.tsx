import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { type SeriesAction, SeriesScopeChooser } from './SeriesScopeChooser'

describe('SeriesScopeChooser', () => {
  it.each([
    ['edit', undefined, 'Edit recurring shift', 'Which shifts do you want to edit?'],
    ['publish', undefined, 'Publish recurring shift', 'Which shifts do you want to publish?'],
    ['assign', 'Ann Lee', 'Assign staff', 'Which shifts do you want to assign Ann Lee to?'],
    ['assign', undefined, 'Assign staff', 'Which shifts do you want to assign this person to?'],
    ['unassign', 'Bo Diaz', 'Unassign staff', 'Which shifts do you want to unassign Bo Diaz from?'],
    ['unassign', '', 'Unassign staff', 'Which shifts do you want to unassign this person from?'],
  ] as const)('%s (name %j) asks %j', (action: SeriesAction, staffName, title, question) => {
    render(<SeriesScopeChooser action={action} staffName={staffName} onSelect={vi.fn()} onCancel={vi.fn()} />)
    expect(screen.getByRole('dialog', { name: title })).toBeTruthy()
    expect(screen.getByText(`This shift is part of a series. ${question}`)).toBeTruthy()
  })

  it.each([
    ['This shift only', 'Only this occurrence changes', 'this_only'],
    ['This and following shifts', 'This occurrence and all future ones in the series', 'this_and_future'],
    ['All shifts in series', 'Every occurrence in the series', 'all_in_series'],
  ])('choosing %j runs the action with %s', async (label, description, scope) => {
    const onSelect = vi.fn()
    const onCancel = vi.fn()
    render(<SeriesScopeChooser action="edit" onSelect={onSelect} onCancel={onCancel} />)
    const button = screen.getByRole('button', { name: label })
    expect(document.getElementById(button.getAttribute('aria-describedby') ?? '')?.textContent).toBe(description)
    await userEvent.click(button)
    expect(onSelect).toHaveBeenCalledExactlyOnceWith(scope)
    expect(onCancel).not.toHaveBeenCalled()
  })

  it('Cancel, the close button and Escape drop the action', async () => {
    const onSelect = vi.fn()
    const onCancel = vi.fn()
    render(<SeriesScopeChooser action="publish" onSelect={onSelect} onCancel={onCancel} />)
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }))
    await userEvent.click(screen.getByRole('button', { name: 'Close' }))
    await userEvent.keyboard('{Escape}')
    expect(onCancel).toHaveBeenCalledTimes(3)
    expect(onSelect).not.toHaveBeenCalled()
  })
})
