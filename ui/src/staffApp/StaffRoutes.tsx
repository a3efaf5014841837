import { Navigate, Route, Routes } from 'react-router'
import { InvitesScreen } from './InvitesScreen'
import { MissedScreen } from './MissedScreen'
import { NotificationsScreen } from './NotificationsScreen'
import { OpenShiftsScreen } from './OpenShiftsScreen'
import { OrgChooser } from './OrgChooser'
import { RequireSignIn } from './RequireSignIn'
import { ShiftsScreen } from './ShiftsScreen'
import { SignInScreen } from './SignInScreen'
import { SwapsScreen } from './SwapsScreen'
import { TabFrame } from './TabFrame'
import { TimeOffScreen } from './TimeOffScreen'

/** Paths in the fragment of /staff/ ("/staff/#/shifts"). */
export function StaffRoutes() {
  return (
    <Routes>
      <Route path="/sign-in" element={<SignInScreen />} />
      <Route element={<RequireSignIn />}>
        <Route path="/invites" element={<InvitesScreen />} />
        <Route path="/orgs" element={<OrgChooser />} />
        <Route element={<TabFrame />}>
          <Route path="/shifts" element={<ShiftsScreen />} />
          <Route path="/open-shifts" element={<OpenShiftsScreen />} />
          <Route path="/swaps" element={<SwapsScreen />} />
          <Route path="/time-off" element={<TimeOffScreen />} />
          <Route path="/missed" element={<MissedScreen />} />
          <Route path="/notifications" element={<NotificationsScreen />} />
        </Route>
      </Route>
      <Route path="*" element={<Navigate to="/shifts" replace />} />
    </Routes>
  )
}
