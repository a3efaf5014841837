import { useCallback, useEffect, useState } from 'react'
import { readFlag, setFlag } from './onboardingFlags'

/** A stored onboarding flag; it counts as set until it has been read, so panels never flash. */
export function useFlag(prefix: string, orgId: string | null): [boolean, () => void] {
  const [value, setValue] = useState(true)
  useEffect(() => setValue(readFlag(prefix, orgId)), [prefix, orgId])
  const raise = useCallback(() => {
    setFlag(prefix, orgId)
    setValue(true)
  }, [prefix, orgId])
  return [value, raise]
}
