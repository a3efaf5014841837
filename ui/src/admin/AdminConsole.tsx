import { Navigate, useNavigate } from 'react-router'
import { useAdminSession } from '../frame/session/adminSessionStore'

/**
 * `/admin`. Sends the window to /admin/login whenever the AdminSession has no
 * token — on opening and whenever it is cleared later (sign-out or a 401).
 */
export function AdminConsole() {
  const navigate = useNavigate()
  const token = useAdminSession((s) => s.token)
  const fullName = useAdminSession((s) => s.fullName)
  const logout = useAdminSession((s) => s.logout)

  if (!token) return <Navigate to="/admin/login" replace />

  return (
    <div className="admin-screen">
      <header className="admin-header">
        <div>
          <h1>Tandor Admin</h1>
          <p className="admin-muted">Signed in as {fullName}</p>
        </div>
        <div className="admin-header-actions">
          <button type="button" className="admin-button" onClick={() => navigate('/schedule')}>
            ← Back to app
          </button>
          <button
            type="button"
            className="admin-button"
            onClick={() => {
              logout()
              navigate('/admin/login')
            }}
          >
            Sign out
          </button>
        </div>
      </header>
    </div>
  )
}
