// The settings page's tabs, in display order. Links such as
// /settings?tab=team open a tab by its id.

export const SETTINGS_TABS = [
  { id: 'general', label: 'General' },
  { id: 'team', label: 'Team' },
  { id: 'payrates', label: 'Pay rates' },
  { id: 'billingrates', label: 'Billing rates' },
  { id: 'permissions', label: 'Permissions' },
  { id: 'scheduling', label: 'Scheduling' },
  { id: 'mobile', label: 'Mobile' },
  { id: 'notifications', label: 'Notifications' },
  { id: 'automations', label: 'Automations' },
  { id: 'integrations', label: 'Integrations' },
  { id: 'docs', label: 'Docs' },
] as const

export type SettingsTabId = (typeof SETTINGS_TABS)[number]['id']

/** The tab named by the `tab` query parameter; General when it is missing or names no tab. */
export function tabFromQuery(value: string | null): SettingsTabId {
  return SETTINGS_TABS.find((tab) => tab.id === value)?.id ?? 'general'
}

export function tabLabel(id: SettingsTabId): string {
  return SETTINGS_TABS.find((tab) => tab.id === id)?.label ?? id
}
