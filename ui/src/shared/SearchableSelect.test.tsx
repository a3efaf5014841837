import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useState } from 'react'
import { describe, expect, it, vi } from 'vitest'
import { SearchableSelect } from './SearchableSelect'
import type { SelectOption } from './searchableSelect'

const make = (count: number): SelectOption[] =>
  Array.from({ length: count }, (_, i) => ({ value: `v${i + 1}`, label: `Option ${i + 1}`, sublabel: `Street ${i + 1}` }))

function Harness({ options, onChange = () => {} }: { options: SelectOption[]; onChange?: (v: string) => void }) {
  const [value, setValue] = useState('')
  return (
    <>
      <SearchableSelect
        ariaLabel="Place"
        placeholder="No place"
        options={options}
        value={value}
        onChange={(next) => {
          setValue(next)
          onChange(next)
        }}
      />
      <button type="button">After</button>
    </>
  )
}

const control = () => screen.getByRole('button', { name: 'Place' })

describe('SearchableSelect', () => {
  it('shows the search at eight options but not at seven, and filters on both lines', async () => {
    const user = userEvent.setup()
    const { unmount } = render(<Harness options={make(7)} />)
    await user.click(control())
    expect(screen.queryByPlaceholderText('Search…')).toBeNull()
    unmount()

    render(<Harness options={make(8)} />)
    expect(control().textContent).toContain('No place')
    await user.click(control())
    const search = screen.getByPlaceholderText('Search…')
    expect(document.activeElement).toBe(search)
    await user.type(search, 'street 8')
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual(['No place', 'Option 8Street 8'])
    await user.clear(search)
    await user.type(search, 'nothing')
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual(['No place'])
  })

  it('says "No matches" when no option remains', async () => {
    const user = userEvent.setup()
    render(<SearchableSelect ariaLabel="Place" options={make(9)} value="" onChange={() => {}} />)
    expect(control().textContent).toContain('Select…')
    await user.click(control())
    await user.type(screen.getByPlaceholderText('Search…'), 'zzz')
    expect(screen.getByText('No matches')).toBeTruthy()
  })

  it('opens from the keyboard, moves, picks with Enter and returns focus', async () => {
    const user = userEvent.setup()
    const onChange = vi.fn()
    render(<Harness options={make(3)} onChange={onChange} />)
    control().focus()
    await user.keyboard('{ArrowDown}')
    expect(control().getAttribute('aria-expanded')).toBe('true')
    await user.keyboard('{ArrowDown}{ArrowDown}{Enter}')
    expect(onChange).toHaveBeenLastCalledWith('v2')
    expect(screen.queryByRole('listbox')).toBeNull()
    expect(document.activeElement).toBe(control())
    expect(control().textContent).toContain('Option 2')

    await user.keyboard('{Enter}')
    expect(screen.getByRole('option', { name: /Option 2/ }).getAttribute('aria-selected')).toBe('true')
    await user.keyboard('{End}{Tab}')
    expect(onChange).toHaveBeenLastCalledWith('v3')
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'After' }))
  })

  it('closes on Escape without picking and on a press outside', async () => {
    const user = userEvent.setup()
    const onChange = vi.fn()
    render(<Harness options={make(3)} onChange={onChange} />)
    control().focus()
    await user.keyboard(' ')
    await user.keyboard('{Home}{ArrowDown}{Escape}')
    expect(screen.queryByRole('listbox')).toBeNull()
    expect(onChange).not.toHaveBeenCalled()
    expect(document.activeElement).toBe(control())
    await user.click(control())
    await user.click(screen.getByRole('button', { name: 'After' }))
    expect(screen.queryByRole('listbox')).toBeNull()
  })

  it('opens upwards when the list would reach the bottom of the window', async () => {
    const user = userEvent.setup()
    render(<Harness options={make(3)} />)
    vi.spyOn(control(), 'getBoundingClientRect').mockReturnValue({
      top: window.innerHeight - 60,
      bottom: window.innerHeight - 24,
      left: 20,
      width: 180,
    } as DOMRect)
    await user.click(control())
    const popup = screen.getByRole('listbox').parentElement!
    expect(popup.style.bottom).toBe('64px')
    expect(popup.style.top).toBe('')
  })
})
