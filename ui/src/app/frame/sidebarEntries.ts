import {
  ArrowLeftRight,
  Bot,
  CalendarDays,
  ChartBar,
  CircleUser,
  LayoutDashboard,
  RadioTower,
  ScrollText,
  Settings,
  UserX,
  Users,
  type LucideIcon,
} from 'lucide-react'
import type { Permissions } from '../../frame/permissions'

export interface SidebarEntry {
  path: string
  label: string
  Icon: LucideIcon
  /** Hiding an entry does not guard its route; some stay reachable by path. */
  shown(context: { permissions: Permissions; clientsEnabled: boolean }): boolean
}

const always = () => true
const ownerOrManager = ({ permissions }: { permissions: Permissions }) =>
  permissions.role === 'owner' || permissions.role === 'manager'

export const SIDEBAR_ENTRIES: SidebarEntry[] = [
  { path: '/dashboard', label: 'Dashboard', Icon: LayoutDashboard, shown: always },
  { path: '/schedule', label: 'Schedule', Icon: CalendarDays, shown: always },
  { path: '/staff', label: 'Staff', Icon: Users, shown: always },
  { path: '/clients', label: 'Clients', Icon: CircleUser, shown: ({ clientsEnabled }) => clientsEnabled },
  { path: '/whos-in', label: "Who's In", Icon: RadioTower, shown: always },
  { path: '/attendance', label: 'Attendance', Icon: UserX, shown: ({ permissions }) => permissions.can('reports.view') },
  {
    path: '/swap-requests',
    label: 'Requests',
    Icon: ArrowLeftRight,
    shown: ({ permissions }) => permissions.can('requests.view'),
  },
  { path: '/reports', label: 'Reports', Icon: ChartBar, shown: always },
  { path: '/agents', label: 'Agents', Icon: Bot, shown: ({ permissions }) => permissions.can('agents.manage') },
  { path: '/audit-log', label: 'Audit Log', Icon: ScrollText, shown: ownerOrManager },
  { path: '/settings', label: 'Settings', Icon: Settings, shown: ownerOrManager },
]
