import { effectiveTheme, useSystemAppearance, useThemeStore } from './themeStore'

// The style sheet's dark palette hangs on the `dark` class of <html>. Called
// once before the first page is drawn; afterwards every change of the mode or
// of the system appearance re-applies it.

export function applyTheme(): void {
  const theme = effectiveTheme(useThemeStore.getState().mode, useSystemAppearance.getState().prefersDark)
  const root = document.documentElement
  root.classList.toggle('dark', theme === 'dark')
  root.style.colorScheme = theme
}

export function installTheme(): void {
  if (typeof window.matchMedia === 'function') {
    const query = window.matchMedia('(prefers-color-scheme: dark)')
    useSystemAppearance.setState({ prefersDark: query.matches })
    query.addEventListener('change', (e) => useSystemAppearance.setState({ prefersDark: e.matches }))
  }
  applyTheme()
  useThemeStore.subscribe(applyTheme)
  useSystemAppearance.subscribe(applyTheme)
}
