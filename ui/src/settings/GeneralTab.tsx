import type { Location } from '../locations/api'
import type { Skill } from '../catalog/api'
import { ServiceTypesSection } from '../catalog/ServiceTypesSection'
import { SkillsCatalogSection } from '../catalog/SkillsCatalogSection'
import { LocationsSection } from '../locations/LocationsSection'
import { AppearanceSection } from './AppearanceSection'
import { FeaturesSection } from './FeaturesSection'
import type { GeneralData } from './useGeneralData'

interface GeneralTabProps {
  data: GeneralData
  reload: () => Promise<void>
  onLocationSaved: (location: Location) => void
  onSkillAdded: (skill: Skill) => void
}

/** Appearance, Features, Service Types, Locations and the Skills catalog; the data is held by the page. */
export function GeneralTab({ data, reload, onLocationSaved, onSkillAdded }: GeneralTabProps) {
  return (
    <div className="settings-tab-body">
      <AppearanceSection />
      <FeaturesSection />
      <ServiceTypesSection serviceTypes={data.serviceTypes} skills={data.skills} onReload={reload} />
      <LocationsSection
        locations={data.locations}
        defaultZone={data.defaultZone}
        onLocationSaved={onLocationSaved}
        onReload={reload}
      />
      <SkillsCatalogSection skills={data.skills} onSkillAdded={onSkillAdded} onReload={reload} />
    </div>
  )
}
