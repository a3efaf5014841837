import { LogOut } from 'lucide-react'
import { NavLink } from 'react-router'
import { useFeatureFlags } from '../../frame/featureFlags'
import { usePermissions } from '../../frame/permissions'
import { useSession } from '../../frame/session/sessionStore'
import { signOut } from '../../frame/session/signOut'
import { SIDEBAR_ENTRIES } from './sidebarEntries'

/** 68 px column of section entries (icon above label) and the sign-out button. */
export function Sidebar() {
  const permissions = usePermissions()
  const clientsEnabled = useFeatureFlags((s) => s.clientsEnabled)
  const fullName = useSession((s) => s.fullName)
  const signOutLabel = `Sign out (${fullName ?? ''})`

  return (
    <nav className="sidebar" aria-label="Main">
      {SIDEBAR_ENTRIES.filter((entry) => entry.shown({ permissions, clientsEnabled })).map(({ path, label, Icon }) => (
        <NavLink key={path} to={path} className={({ isActive }) => (isActive ? 'sidebar-entry active' : 'sidebar-entry')}>
          <Icon size={18} aria-hidden />
          <span>{label}</span>
        </NavLink>
      ))}
      <hr className="sidebar-divider" />
      <button type="button" className="sidebar-entry" title={signOutLabel} aria-label={signOutLabel} onClick={() => void signOut()}>
        <LogOut size={18} aria-hidden />
      </button>
    </nav>
  )
}
