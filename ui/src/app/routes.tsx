import { lazy, Suspense, type ReactNode } from 'react'
import { Navigate, Route, Routes } from 'react-router'
import { AdminConsole } from '../admin/AdminConsole'
import { AdminLoginPage } from '../admin/AdminLoginPage'
import { ClientsPage } from '../clients/ClientsPage'
import { ForgotPasswordPage } from '../frame/signIn/ForgotPasswordPage'
import { SignInPage } from '../frame/signIn/SignInPage'
import { SignUpPage } from '../frame/signIn/SignUpPage'
import { SettingsPage } from '../settings/SettingsPage'
import { StaffPage } from '../staff/StaffPage'
import { AppFrame } from './frame/AppFrame'
import { PermissionGuard } from './guards/PermissionGuard'
import { RoleGuard } from './guards/RoleGuard'
import { SessionGuard } from './guards/SessionGuard'
import { schedulePage } from './pageLoaders'
import { PageErrorBoundary } from './PageErrorBoundary'
import { PlaceholderPage } from './pages/PlaceholderPage'

// Loaded on first visit: the schedule's board, grid and list stay out of the initial download.
const SchedulePage = schedulePage.Page
// The detail pages carry the time grid too.
const StaffDetailPage = lazy(() => import('../staff/StaffDetailPage').then((m) => ({ default: m.StaffDetailPage })))
const ClientDetailPage = lazy(() => import('../clients/ClientDetailPage').then((m) => ({ default: m.ClientDetailPage })))
// The live attendance and request screens, each loaded on first visit.
const WhosInPage = lazy(() => import('../attendance/WhosInPage').then((m) => ({ default: m.WhosInPage })))
const AttendancePage = lazy(() => import('../attendance/AttendancePage').then((m) => ({ default: m.AttendancePage })))
const RequestsPage = lazy(() => import('../requests/RequestsPage').then((m) => ({ default: m.RequestsPage })))
// Reporting: the dashboard's grid and charts load later still, on first use.
const DashboardPage = lazy(() => import('../dashboard/DashboardPage').then((m) => ({ default: m.DashboardPage })))
const ReportsPage = lazy(() => import('../reporting/ReportsPage').then((m) => ({ default: m.ReportsPage })))
const AuditLogPage = lazy(() => import('../reporting/AuditLogPage').then((m) => ({ default: m.AuditLogPage })))

/** The page's title at once while its code arrives. */
function lazyPage(title: string, element: ReactNode) {
  return (
    <Suspense
      fallback={
        <div className="page">
          <h1 className="page-title">{title}</h1>
        </div>
      }
    >
      {element}
    </Suspense>
  )
}

/**
 * Each page gets its own error boundary, keyed by path so that a failure on
 * one page does not stick to the next. Guards sit outside the boundary.
 */
function page(path: string, element: ReactNode) {
  return <PageErrorBoundary key={path}>{element}</PageErrorBoundary>
}

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/login" element={<SignInPage />} />
      <Route path="/signup" element={<SignUpPage />} />
      <Route path="/forgot-password" element={<ForgotPasswordPage />} />
      <Route path="/admin/login" element={<AdminLoginPage />} />
      <Route path="/admin" element={<AdminConsole />} />
      <Route
        path="/"
        element={
          <SessionGuard>
            <AppFrame />
          </SessionGuard>
        }
      >
        <Route index element={<Navigate to="/dashboard" replace />} />
        <Route path="dashboard" element={page('dashboard', lazyPage('Dashboard', <DashboardPage />))} />
        <Route
          path="schedule"
          element={page(
            'schedule',
            // The title shows at once while the page's code arrives.
            <Suspense fallback={<div className="page"><h1 className="page-title">Schedule</h1></div>}>
              <SchedulePage />
            </Suspense>,
          )}
        />
        <Route path="staff" element={page('staff', <StaffPage />)} />
        <Route
          path="staff/:id"
          element={page('staff/:id', <Suspense fallback={null}><StaffDetailPage /></Suspense>)}
        />
        <Route path="clients" element={page('clients', <ClientsPage />)} />
        <Route
          path="clients/:id"
          element={page('clients/:id', <Suspense fallback={null}><ClientDetailPage /></Suspense>)}
        />
        <Route path="whos-in" element={page('whos-in', lazyPage("Who's In", <WhosInPage />))} />
        <Route path="attendance" element={page('attendance', lazyPage('Attendance', <AttendancePage />))} />
        <Route
          path="swap-requests"
          element={
            <PermissionGuard permission="requests.view">
              {page('swap-requests', lazyPage('Requests', <RequestsPage />))}
            </PermissionGuard>
          }
        />
        <Route path="reports" element={page('reports', lazyPage('Reports', <ReportsPage />))} />
        <Route
          path="settings"
          element={
            <RoleGuard allow={['owner', 'manager']}>{page('settings', <SettingsPage />)}</RoleGuard>
          }
        />
        <Route
          path="agents"
          element={
            <PermissionGuard permission="agents.manage">
              {page('agents', <PlaceholderPage title="Agents" />)}
            </PermissionGuard>
          }
        />
        <Route
          path="agents/:id"
          element={
            <PermissionGuard permission="agents.manage">
              {page('agents/:id', <PlaceholderPage title="Agent" />)}
            </PermissionGuard>
          }
        />
        <Route path="audit-log" element={page('audit-log', lazyPage('Audit Log', <AuditLogPage />))} />
      </Route>
    </Routes>
  )
}
