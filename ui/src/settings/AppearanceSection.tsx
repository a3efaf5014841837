import { Monitor, Moon, Sun } from 'lucide-react'
import { useThemeStore, type ThemeMode } from '../app/theme/themeStore'

const MODES: { mode: ThemeMode; label: string; Icon: typeof Sun }[] = [
  { mode: 'light', label: 'Light', Icon: Sun },
  { mode: 'dark', label: 'Dark', Icon: Moon },
  { mode: 'system', label: 'System', Icon: Monitor },
]

/** The theme for this device; the only control that can go back to following the system. */
export function AppearanceSection() {
  const mode = useThemeStore((s) => s.mode)
  const setMode = useThemeStore((s) => s.setMode)
  return (
    <section className="settings-section" aria-labelledby="appearance-heading">
      <div>
        <h3 id="appearance-heading">Appearance</h3>
        <p className="text-muted small">Theme for this device. "System" follows your operating system setting.</p>
      </div>
      <div className="settings-theme-buttons">
        {MODES.map(({ mode: value, label, Icon }) => (
          <button
            key={value}
            type="button"
            className={value === mode ? 'settings-theme-button chosen' : 'settings-theme-button'}
            aria-pressed={value === mode}
            onClick={() => setMode(value)}
          >
            <Icon size={16} aria-hidden />
            {label}
          </button>
        ))}
      </div>
    </section>
  )
}
