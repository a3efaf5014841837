import { Moon, Sun } from 'lucide-react'
import { useEffectiveTheme, useThemeStore } from './themeStore'

/** Flips to the opposite of what is shown; it never chooses "system". */
export function ThemeToggle() {
  const theme = useEffectiveTheme()
  const setMode = useThemeStore((s) => s.setMode)
  const label = theme === 'dark' ? 'Switch to light mode' : 'Switch to dark mode'
  return (
    <button
      type="button"
      className="icon-button"
      title={label}
      aria-label={label}
      onClick={() => setMode(theme === 'dark' ? 'light' : 'dark')}
    >
      {theme === 'dark' ? <Sun size={16} aria-hidden /> : <Moon size={16} aria-hidden />}
    </button>
  )
}
