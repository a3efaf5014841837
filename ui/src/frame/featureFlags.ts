import { create } from 'zustand'
import { fetchFeatureSettings, saveFeatureSettings } from './api'

// The organisation's feature switches, in memory only. Client fields and pages
// are hidden while clientsEnabled is false.

export interface FeatureFlagsState {
  clientsEnabled: boolean
  loaded: boolean
  /** A failure is ignored and leaves the flags as they were. */
  fetch(): Promise<void>
  /** A failure reaches the caller and leaves the flag unchanged. */
  setClientsEnabled(value: boolean): Promise<void>
}

export const useFeatureFlags = create<FeatureFlagsState>()((set) => ({
  clientsEnabled: true,
  loaded: false,
  fetch: async () => {
    try {
      const settings = await fetchFeatureSettings()
      set({ clientsEnabled: settings.clients_enabled, loaded: true })
    } catch (error) {
      console.error('Feature flags could not be loaded', error)
    }
  },
  setClientsEnabled: async (value) => {
    const settings = await saveFeatureSettings({ clients_enabled: value })
    set({ clientsEnabled: settings.clients_enabled, loaded: true })
  },
}))
