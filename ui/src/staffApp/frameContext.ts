import { createContext, useContext } from 'react'
import type { Membership, OrgAppSettings } from './types'

// What the tab frame knows for every tab: the chosen membership and the
// organisation's app settings (null while unknown: not loaded yet, or a
// service without them, in which case the service's own refusals decide).

export interface FrameInfo {
  membership: Membership
  settings: OrgAppSettings | null
}

export const FrameContext = createContext<FrameInfo | null>(null)

export function useFrame(): FrameInfo {
  const info = useContext(FrameContext)
  if (info === null) throw new Error('useFrame outside the tab frame')
  return info
}
