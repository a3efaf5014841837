import { useState, type FormEvent } from 'react'
import { Navigate, useNavigate } from 'react-router'
import { ErrorLine } from './ErrorLine'
import { signIn } from './staffApi'
import { failureMessage } from './staffRequest'
import { useStaffSession } from './staffSession'
import { landingPath } from './landing'

export function SignInScreen() {
  const token = useStaffSession((s) => s.token)
  const signedIn = useStaffSession((s) => s.signedIn)
  const navigate = useNavigate()
  const [email, setEmail] = useState('')
  const [password, setPassword] = useState('')
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState<string | null>(null)

  if (token !== null && !busy) return <Navigate to="/" replace />

  async function submit(e: FormEvent) {
    e.preventDefault()
    if (email.trim() === '' || password === '') {
      setError('Enter your email and password.')
      return
    }
    setBusy(true)
    setError(null)
    try {
      const reply = await signIn(email.trim(), password)
      signedIn(reply)
      navigate(landingPath(reply.memberships.length, reply.pending_invites), { replace: true })
    } catch (err) {
      setError(failureMessage(err))
      setBusy(false)
    }
  }

  return (
    <main className="sa-auth">
      <h1>Tandor Staff</h1>
      <p className="sa-muted">Sign in to see your shifts.</p>
      <form onSubmit={submit} noValidate>
        <label className="sa-field">
          <span>Email</span>
          <input
            type="email"
            autoComplete="username"
            inputMode="email"
            value={email}
            onChange={(e) => setEmail(e.target.value)}
          />
        </label>
        <label className="sa-field">
          <span>Password</span>
          <input
            type="password"
            autoComplete="current-password"
            value={password}
            onChange={(e) => setPassword(e.target.value)}
          />
        </label>
        <ErrorLine message={error} />
        <button type="submit" className="sa-button primary wide" disabled={busy}>
          {busy ? 'Signing in…' : 'Sign in'}
        </button>
      </form>
    </main>
  )
}
