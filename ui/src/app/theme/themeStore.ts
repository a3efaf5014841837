import { create } from 'zustand'
import { readPersisted, writePersisted } from '../../frame/persistedStore'

export const THEME_STORAGE_KEY = 'tandor-theme'

export type ThemeMode = 'light' | 'dark' | 'system'
export type EffectiveTheme = 'light' | 'dark'

export interface ThemeState {
  mode: ThemeMode
  setMode(mode: ThemeMode): void
}

const defaults: Pick<ThemeState, 'mode'> = { mode: 'system' }

export const useThemeStore = create<ThemeState>()((set) => ({
  ...defaults,
  ...readPersisted(THEME_STORAGE_KEY, defaults),
  setMode: (mode) => set({ mode }),
}))

useThemeStore.subscribe((s) => writePersisted(THEME_STORAGE_KEY, { mode: s.mode }))

/** Whether the operating system prefers a dark appearance; kept current by installTheme. */
export const useSystemAppearance = create<{ prefersDark: boolean }>()(() => ({ prefersDark: false }))

export function effectiveTheme(mode: ThemeMode, systemPrefersDark: boolean): EffectiveTheme {
  if (mode === 'system') return systemPrefersDark ? 'dark' : 'light'
  return mode
}

export function useEffectiveTheme(): EffectiveTheme {
  const mode = useThemeStore((s) => s.mode)
  const prefersDark = useSystemAppearance((s) => s.prefersDark)
  return effectiveTheme(mode, prefersDark)
}
