import { act, render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, describe, expect, it } from 'vitest'
import { applyTheme } from './installTheme'
import { ThemeToggle } from './ThemeToggle'
import { effectiveTheme, useSystemAppearance, useThemeStore, type ThemeMode } from './themeStore'

describe('effectiveTheme', () => {
  it.each([
    ['light', false, 'light'],
    ['light', true, 'light'],
    ['dark', false, 'dark'],
    ['system', true, 'dark'],
    ['system', false, 'light'],
  ] as [ThemeMode, boolean, string][])('%s with system dark %s → %s', (mode, systemDark, theme) => {
    expect(effectiveTheme(mode, systemDark)).toBe(theme)
  })
})

describe('ThemeToggle', () => {
  afterEach(() => {
    useThemeStore.setState({ mode: 'system' })
    useSystemAppearance.setState({ prefersDark: false })
  })

  it('in system mode on a dark system shows the sun and stores light; system changes no longer apply', async () => {
    useThemeStore.setState({ mode: 'system' })
    useSystemAppearance.setState({ prefersDark: true })
    render(<ThemeToggle />)
    await userEvent.click(screen.getByRole('button', { name: 'Switch to light mode' }))
    expect(useThemeStore.getState().mode).toBe('light')
    expect(JSON.parse(localStorage.getItem('tandor-theme') ?? '')).toEqual({ state: { mode: 'light' }, version: 0 })
    act(() => useSystemAppearance.setState({ prefersDark: false }))
    act(() => useSystemAppearance.setState({ prefersDark: true }))
    expect(screen.getByRole('button', { name: 'Switch to dark mode' })).toBeTruthy()
  })

  it.each([
    ['dark', false, true],
    ['light', true, false],
    ['system', true, true],
  ] as [ThemeMode, boolean, boolean][])('applying %s (system dark %s) sets the dark class: %s', (mode, systemDark, dark) => {
    useThemeStore.setState({ mode })
    useSystemAppearance.setState({ prefersDark: systemDark })
    applyTheme()
    expect(document.documentElement.classList.contains('dark')).toBe(dark)
    expect(document.documentElement.style.colorScheme).toBe(dark ? 'dark' : 'light')
  })
})
