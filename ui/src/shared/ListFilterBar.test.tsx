import { render, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useState } from 'react'
import { describe, expect, it } from 'vitest'
import { INITIAL_FILTER, type ListFilterState } from './listFilter'
import { ListFilterBar } from './ListFilterBar'

let seen: ListFilterState = INITIAL_FILTER

function Harness({ types, skills }: { types?: string[]; skills?: string[] }) {
  const [state, setState] = useState<ListFilterState>(INITIAL_FILTER)
  seen = state
  return (
    <ListFilterBar
      state={state}
      onChange={setState}
      placeholder="Search staff…"
      count="3 staff members"
      typeOptions={types}
      skillOptions={skills}
    />
  )
}

function setup(props: { types?: string[]; skills?: string[] } = {}) {
  render(<Harness {...props} />)
  return userEvent.setup()
}

const chip = (name: string) => within(screen.getByRole('group', { name: 'Status' })).getByRole('button', { name })
const pressed = (name: string) => chip(name).getAttribute('aria-pressed')

describe('ListFilterBar', () => {
  it('opens with only "Active" on and "Clear" showing; pressing Clear changes nothing', async () => {
    const user = setup()
    expect([pressed('Active'), pressed('Inactive')]).toEqual(['true', 'false'])
    await user.click(screen.getByRole('button', { name: 'Clear' }))
    expect(seen).toEqual(INITIAL_FILTER)
    expect(screen.getByRole('button', { name: 'Clear' })).toBeTruthy()
  })

  it('refuses to turn off the last status chip', async () => {
    const user = setup()
    await user.click(chip('Active'))
    expect(pressed('Active')).toBe('true')
    await user.click(chip('Inactive'))
    await user.click(chip('Active'))
    expect([pressed('Active'), pressed('Inactive')]).toEqual(['false', 'true'])
    await user.click(chip('Inactive'))
    expect(pressed('Inactive')).toBe('true')
  })

  it('hides "Clear" only with both statuses and nothing else chosen', async () => {
    const user = setup()
    await user.click(chip('Inactive'))
    expect(screen.queryByRole('button', { name: 'Clear' })).toBeNull()
    await user.type(screen.getByRole('searchbox', { name: 'Search staff…' }), 'a')
    expect(screen.getByRole('button', { name: 'Clear' })).toBeTruthy()
  })

  it('the search × empties the field and is shown only while there is text', async () => {
    const user = setup()
    expect(screen.queryByRole('button', { name: 'Clear search' })).toBeNull()
    await user.type(screen.getByRole('searchbox'), 'ann')
    await user.click(screen.getByRole('button', { name: 'Clear search' }))
    expect(seen.search).toBe('')
    expect(screen.queryByRole('button', { name: 'Clear search' })).toBeNull()
  })

  it('"Clear" restores search, statuses, type and skill', async () => {
    const user = setup({ types: ['Casual', 'Full-time'], skills: ['CPR'] })
    await user.type(screen.getByRole('searchbox'), 'ann')
    await user.click(chip('Inactive'))
    await user.click(chip('Active'))
    await user.selectOptions(screen.getByRole('combobox', { name: 'Type' }), 'Casual')
    await user.selectOptions(screen.getByRole('combobox', { name: 'Skill' }), 'CPR')
    expect(seen).toEqual({ search: 'ann', active: false, inactive: true, type: 'Casual', skill: 'CPR' })
    await user.click(screen.getByRole('button', { name: 'Clear' }))
    expect(seen).toEqual(INITIAL_FILTER)
    expect((screen.getByRole('combobox', { name: 'Type' }) as HTMLSelectElement).value).toBe('')
  })

  it.each([
    { types: undefined, skills: undefined, shown: [] },
    { types: [], skills: [], shown: [] },
    { types: ['Casual'], skills: [], shown: ['Type'] },
    { types: [], skills: ['CPR'], shown: ['Skill'] },
  ])('selects shown: $shown', ({ types, skills, shown }) => {
    setup({ types, skills })
    expect(screen.queryAllByRole('combobox').map((s) => s.getAttribute('aria-label'))).toEqual(shown)
  })

  it('lists "All types" / "All skills" first, then the options as given', () => {
    setup({ types: ['Casual', 'Full-time'], skills: ['CPR', 'Driving'] })
    const options = (name: string) =>
      within(screen.getByRole('combobox', { name })).getAllByRole('option').map((o) => o.textContent)
    expect(options('Type')).toEqual(['All types', 'Casual', 'Full-time'])
    expect(options('Skill')).toEqual(['All skills', 'CPR', 'Driving'])
  })
})
