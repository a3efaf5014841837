import { useCallback, useEffect, useState } from 'react'
import { listServiceTypes, listSkills, sortSkills, type ServiceType, type Skill } from '../catalog/api'
import { insertSkill } from '../catalog/serviceTypePayload'
import { getDefaultTimeZone, listLocations, type Location } from '../locations/api'

export interface GeneralData {
  serviceTypes: ServiceType[]
  locations: Location[]
  /** Sorted by name. */
  skills: Skill[]
  /** The organisation's default zone; "UTC" until it has been read. */
  defaultZone: string
}

const EMPTY: GeneralData = { serviceTypes: [], locations: [], skills: [], defaultZone: 'UTC' }

/**
 * The General tab's four lists, read together once when the settings page
 * opens and again after writes that change them. A list whose read fails
 * keeps what it had; the failure is only logged.
 */
export function useGeneralData() {
  const [data, setData] = useState<GeneralData>(EMPTY)

  const reload = useCallback(async () => {
    const [serviceTypes, locations, skills, zone] = await Promise.allSettled([
      listServiceTypes(),
      listLocations(),
      listSkills(),
      getDefaultTimeZone(),
    ])
    setData((current) => ({
      serviceTypes: serviceTypes.status === 'fulfilled' ? serviceTypes.value : current.serviceTypes,
      locations: locations.status === 'fulfilled' ? locations.value : current.locations,
      skills: skills.status === 'fulfilled' ? sortSkills(skills.value) : current.skills,
      defaultZone: zone.status === 'fulfilled' && typeof zone.value === 'string' ? zone.value : current.defaultZone,
    }))
    for (const result of [serviceTypes, locations, skills, zone]) {
      if (result.status === 'rejected') console.error('Settings data could not be loaded', result.reason)
    }
  }, [])

  useEffect(() => {
    void reload()
  }, [reload])

  const onLocationSaved = useCallback((location: Location) => {
    setData((current) => ({
      ...current,
      locations: current.locations.map((l) => (l.id === location.id ? location : l)),
    }))
  }, [])

  const onSkillAdded = useCallback((skill: Skill) => {
    setData((current) => ({ ...current, skills: insertSkill(current.skills, skill) }))
  }, [])

  return { data, reload, onLocationSaved, onSkillAdded }
}
