import { useEffect, useState } from 'react'
import { useLocation, useSearchParams } from 'react-router'
import { BillingRatesTab } from '../catalog/BillingRatesTab'
import { PayRatesTab } from '../catalog/PayRatesTab'
import { GeneralTab } from './GeneralTab'
import { SETTINGS_TABS, tabFromQuery, tabLabel, type SettingsTabId } from './settingsTabs'
import { useGeneralData } from './useGeneralData'
import './settings.css'

/**
 * The organisation settings page (owners and managers). The open tab follows
 * the `tab` query parameter whenever the address changes; pressing a tab
 * leaves the address alone. Only the open tab is mounted, so each tab reads
 * its data when it is shown — except the General tab's lists, which are read
 * once when the page opens and kept here.
 */
export function SettingsPage() {
  const [params] = useSearchParams()
  const location = useLocation()
  const requested = params.get('tab')
  const [tab, setTab] = useState<SettingsTabId>(() => tabFromQuery(requested))
  const general = useGeneralData()

  // location.key also changes when a link repeats the current address, so a
  // second press of /settings?tab=team after switching tabs still opens Team.
  useEffect(() => {
    setTab(tabFromQuery(requested))
  }, [requested, location.key])

  return (
    <div className="page settings-page">
      <h1 className="page-title">Settings</h1>
      <div className="settings-tabs" role="tablist" aria-label="Settings sections">
        {SETTINGS_TABS.map(({ id, label }) => (
          <button
            key={id}
            type="button"
            role="tab"
            id={`settings-tab-${id}`}
            aria-selected={id === tab}
            aria-controls="settings-tab-panel"
            className={id === tab ? 'settings-tab active' : 'settings-tab'}
            onClick={() => setTab(id)}
          >
            {label}
          </button>
        ))}
      </div>
      <div id="settings-tab-panel" role="tabpanel" aria-labelledby={`settings-tab-${tab}`}>
        {tabPanel(tab, general)}
      </div>
    </div>
  )
}

function tabPanel(tab: SettingsTabId, general: ReturnType<typeof useGeneralData>) {
  switch (tab) {
    case 'general':
      return (
        <GeneralTab
          data={general.data}
          reload={general.reload}
          onLocationSaved={general.onLocationSaved}
          onSkillAdded={general.onSkillAdded}
        />
      )
    case 'payrates':
      return <PayRatesTab skills={general.data.skills} />
    case 'billingrates':
      return <BillingRatesTab />
    default:
      return <ComingSoonPanel label={tabLabel(tab)} />
  }
}

function ComingSoonPanel({ label }: { label: string }) {
  return (
    <section className="settings-section">
      <h3>{label}</h3>
      <p className="text-muted">Coming soon.</p>
    </section>
  )
}
