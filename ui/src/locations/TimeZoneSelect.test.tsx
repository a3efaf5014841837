import { fireEvent, render, screen } from '@testing-library/react'
import { describe, expect, it, vi } from 'vitest'
import { TimeZoneSelect } from './TimeZoneSelect'

const select = () => screen.getByRole('combobox') as HTMLSelectElement

describe('TimeZoneSelect', () => {
  it('with allowInherit, null selects the first entry, labelled "Inherit org default" unless told', () => {
    const onChange = vi.fn()
    const { rerender } = render(<TimeZoneSelect value={null} onChange={onChange} allowInherit />)
    expect(select().options[0]?.textContent).toBe('Inherit org default')
    expect(select().selectedIndex).toBe(0)

    rerender(<TimeZoneSelect value="Asia/Tokyo" onChange={onChange} allowInherit inheritLabel="Org default (UTC)" />)
    expect(select().options[0]?.textContent).toBe('Org default (UTC)')
    fireEvent.change(select(), { target: { value: '' } })
    expect(onChange).toHaveBeenLastCalledWith(null)
  })

  it('offers zone names with underscores shown as spaces and reports the IANA name', () => {
    const onChange = vi.fn()
    render(<TimeZoneSelect value="UTC" onChange={onChange} />)
    const newYork = Array.from(select().options).find((option) => option.value === 'America/New_York')
    expect(newYork?.textContent).toBe('America/New York')
    expect(Array.from(select().options).some((option) => option.value === '')).toBe(false)
    fireEvent.change(select(), { target: { value: 'America/New_York' } })
    expect(onChange).toHaveBeenLastCalledWith('America/New_York')
  })

  it('still shows a stored zone that the platform does not list', () => {
    render(<TimeZoneSelect value="UTC" onChange={() => {}} />)
    expect(select().value).toBe('UTC')
    expect(select().selectedOptions[0]?.textContent).toBe('UTC')
  })
})
