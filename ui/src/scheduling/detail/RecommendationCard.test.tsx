import { render, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { RecommendationCard } from './RecommendationCard'
import { candidate } from './testCandidates'

const partlySkilled = candidate({
  staff_id: 'ann',
  full_name: 'ann Lee',
  score: 95,
  availability_status: 'available',
  required_skill_count: 3,
  matching_skill_count: 1,
  missing_skills: ['CPR', 'Hoist'],
  approaching_overtime: true,
  hours_this_week: 31.46,
})

describe('RecommendationCard', () => {
  it('shows the initial and the chips in their colours, with the missing skills and hours as titles', () => {
    render(<RecommendationCard candidate={partlySkilled} onAssign={vi.fn()} />)
    const initial = screen.getByTestId('recommendation-initial')
    expect(initial.textContent).toBe('A')
    expect(initial.className).toContain('blue')
    const chip = (text: string) => screen.getByText(text)
    expect(chip('✓ Avail').className).toContain('green')
    expect(chip('1/3 skills').className).toContain('amber')
    expect(chip('1/3 skills').title).toBe('Missing: CPR, Hoist')
    expect(chip('Near OT').className).toContain('amber')
    expect(chip('Near OT').title).toBe('31.5h already this week')
    expect(screen.queryByText('Conflict')).toBeNull()
    expect(screen.queryByText('No pay rate')).toBeNull()
  })

  it('explains the score in the title and on the expandable line', async () => {
    render(<RecommendationCard candidate={partlySkilled} onAssign={vi.fn()} />)
    const main = screen.getByRole('button', { name: /ann Lee/ })
    expect(main.title.split('\n')).toContain('Score 95')
    expect(main.title).toContain('Skills: 1 of 3 required (missing: CPR, Hoist)')
    const why = screen.getByRole('button', { name: 'Show score details' })
    expect(why.getAttribute('aria-expanded')).toBe('false')
    await userEvent.click(why)
    const facts = screen.getByRole('list')
    expect(within(facts).getByText('Score 95')).toBeTruthy()
    expect(within(facts).getByText('Hours this week: 31.5h — this shift comes close to the weekly limit')).toBeTruthy()
    await userEvent.click(screen.getByRole('button', { name: 'Hide score details' }))
    expect(screen.queryByRole('list')).toBeNull()
  })

  it('assigns on a click of the card but not of the details toggle', async () => {
    const onAssign = vi.fn()
    render(<RecommendationCard candidate={partlySkilled} onAssign={onAssign} />)
    await userEvent.click(screen.getByRole('button', { name: 'Show score details' }))
    expect(onAssign).not.toHaveBeenCalled()
    await userEvent.click(screen.getByRole('button', { name: /ann Lee/ }))
    expect(onAssign).toHaveBeenCalledExactlyOnceWith(partlySkilled)
  })
})
