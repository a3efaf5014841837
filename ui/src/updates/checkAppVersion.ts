import { serviceBaseUrl } from '../frame/serviceBaseUrl'

// Asks the service whether this program version may still be used. Sent
// without the serviceRequest framing: no token and no session handling.

export interface AppVersionStatus {
  update_required: boolean
  min_version: string | null
}

export async function checkAppVersion(version: string): Promise<AppVersionStatus> {
  const url = `${serviceBaseUrl()}/api/app-version?platform=desktop&version=${encodeURIComponent(version)}`
  const response = await fetch(url)
  if (!response.ok) throw new Error(`Version check failed (${response.status})`)
  return (await response.json()) as AppVersionStatus
}
