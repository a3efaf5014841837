import { useState, type FormEvent } from 'react'
import { Link, useNavigate } from 'react-router'
import { BusyButton } from '../shared/BusyButton'
import { useAdminSession } from '../frame/session/adminSessionStore'
import { adminLogin } from './api'

/** `/admin/login`: the platform administrator's own sign-in, separate from the organisation Session. */
export function AdminLoginPage() {
  const navigate = useNavigate()
  const setAdmin = useAdminSession((s) => s.setAdmin)
  const [email, setEmail] = useState('')
  const [password, setPassword] = useState('')
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState('')

  const submit = async (e: FormEvent) => {
    e.preventDefault()
    setError('')
    setBusy(true)
    try {
      const reply = await adminLogin(email, password)
      setAdmin(reply.token, reply.id, reply.full_name)
      navigate('/admin')
    } catch {
      setError('Login failed')
      setBusy(false)
    }
  }

  return (
    <div className="admin-screen admin-login">
      <form className="admin-card" onSubmit={submit}>
        <h1>Tandor Admin</h1>
        <p className="admin-muted">Super admin access only</p>
        <div className="field">
          <label htmlFor="admin-email">Email</label>
          <input
            id="admin-email"
            className="input"
            type="email"
            required
            autoComplete="email"
            value={email}
            onChange={(e) => setEmail(e.target.value)}
          />
        </div>
        <div className="field">
          <label htmlFor="admin-password">Password</label>
          <input
            id="admin-password"
            className="input"
            type="password"
            required
            autoComplete="current-password"
            value={password}
            onChange={(e) => setPassword(e.target.value)}
          />
        </div>
        {error && (
          <p className="admin-error" role="alert">
            {error}
          </p>
        )}
        <BusyButton type="submit" busy={busy} label="Sign in" busyLabel="Signing in…" />
        <Link to="/login" className="admin-link">
          ← Back to app
        </Link>
      </form>
    </div>
  )
}
