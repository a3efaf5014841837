import { OwnerSetupChecklist } from '../../frame/onboarding/OwnerSetupChecklist'
import { PlaceholderPage } from './PlaceholderPage'

export function DashboardPage() {
  return (
    <PlaceholderPage title="Dashboard">
      <OwnerSetupChecklist />
    </PlaceholderPage>
  )
}
