import { useEffect, useState } from 'react'
import { fetchOnboardingStatus, type OnboardingStatus } from '../api'

/**
 * Loads the status while `eligible`, again whenever `refreshKey` changes. A
 * failure is only logged; the status then stays unloaded and the panel hidden.
 */
export function useOnboardingStatus(eligible: boolean, refreshKey = 0): OnboardingStatus | null {
  const [status, setStatus] = useState<OnboardingStatus | null>(null)
  useEffect(() => {
    if (!eligible) return
    let current = true
    fetchOnboardingStatus()
      .then((reply) => current && setStatus(reply))
      .catch((error: unknown) => console.error('Onboarding status could not be loaded', error))
    return () => {
      current = false
    }
  }, [eligible, refreshKey])
  return status
}
