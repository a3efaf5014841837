import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { PageErrorBoundary } from './PageErrorBoundary'

let shouldFail = true

function FlakyPage() {
  if (shouldFail) throw new Error('Cannot read properties of undefined')
  return <h1>Recovered</h1>
}

describe('PageErrorBoundary', () => {
  it('shows the failure and draws the page again on "Try again"', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    render(
      <PageErrorBoundary>
        <FlakyPage />
      </PageErrorBoundary>,
    )
    expect(screen.getByRole('heading', { name: 'Something went wrong' })).toBeTruthy()
    expect(screen.getByText('Cannot read properties of undefined').tagName).toBe('PRE')
    shouldFail = false
    await userEvent.click(screen.getByRole('button', { name: 'Try again' }))
    expect(screen.getByRole('heading', { name: 'Recovered' })).toBeTruthy()
  })
})
