import { ArrowLeftRight, Bell, CalendarDays, CircleAlert, Hand, TreePalm, type LucideIcon } from 'lucide-react'
import { useMemo } from 'react'
import { Link, Navigate, NavLink, Outlet } from 'react-router'
import { FrameContext } from './frameContext'
import { SignOutButton } from './SignOutButton'
import { fetchAppSettings } from './staffApi'
import { useActiveMembership, useStaffSession } from './staffSession'
import { useLoad } from './useLoad'

interface Tab {
  to: string
  /** Short enough for six tabs across a 360 px screen; the page heading has the full name. */
  label: string
  title: string
  icon: LucideIcon
}

const SHIFTS: Tab = { to: '/shifts', label: 'Shifts', title: 'My shifts', icon: CalendarDays }
const OPEN: Tab = { to: '/open-shifts', label: 'Open', title: 'Open shifts', icon: Hand }
const SWAPS: Tab = { to: '/swaps', label: 'Swaps', title: 'Swaps', icon: ArrowLeftRight }
const TIME_OFF: Tab = { to: '/time-off', label: 'Time off', title: 'Time off', icon: TreePalm }
const MISSED: Tab = { to: '/missed', label: 'Missed', title: 'Missed shifts', icon: CircleAlert }
const NOTIFICATIONS: Tab = { to: '/notifications', label: 'Alerts', title: 'Notifications', icon: Bell }

/** Header with the organisation, the page, and the bottom tab bar. */
export function TabFrame() {
  const membership = useActiveMembership()
  const membershipCount = useStaffSession((s) => s.memberships.length)
  const orgId = membership?.org_id ?? ''
  // Settings are optional: a failure leaves them unknown and the service decides.
  const settings = useLoad(`settings:${orgId}`, () =>
    orgId === '' ? Promise.resolve(null) : fetchAppSettings(orgId).catch(() => null),
  )
  const frame = useMemo(
    () => (membership === null ? null : { membership, settings: settings.data }),
    [membership, settings.data],
  )

  if (membership === null || frame === null) {
    return <Navigate to={membershipCount === 0 ? '/invites' : '/orgs'} replace />
  }
  const timeOffOn = settings.data?.mobile_time_off_enabled ?? true
  const tabs = [SHIFTS, OPEN, SWAPS, ...(timeOffOn ? [TIME_OFF] : []), MISSED, NOTIFICATIONS]

  return (
    <FrameContext.Provider value={frame}>
      <div className="sa-frame">
        <header className="sa-header">
          {membershipCount > 1 ? (
            <Link to="/orgs" className="sa-org" title="Switch organisation">
              {membership.org_name}
            </Link>
          ) : (
            <span className="sa-org">{membership.org_name}</span>
          )}
          <SignOutButton />
        </header>
        <main className="sa-page">
          <Outlet />
        </main>
        <nav className="sa-tabbar" aria-label="Sections">
          {tabs.map(({ to, label, title, icon: Icon }) => (
            <NavLink key={to} to={to} className="sa-tab" title={title}>
              <Icon size={22} aria-hidden />
              <span>{label}</span>
            </NavLink>
          ))}
        </nav>
      </div>
    </FrameContext.Provider>
  )
}
