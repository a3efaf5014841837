import { useState, type FormEvent } from 'react'
import { Link, useNavigate } from 'react-router'
import { AlertBox } from '../../shared/AlertBox'
import { BusyButton } from '../../shared/BusyButton'
import { desktopLogin } from '../api'
import { ServiceError } from '../ServiceError'
import { AuthLayout } from './AuthLayout'
import { completeSignIn } from './completeSignIn'
import { PasswordInput } from './PasswordInput'
import { verifyLink } from './verifyLink'

/** `/login`. Only a ServiceError's text is shown; other failures read "Login failed". */
export function SignInPage() {
  const navigate = useNavigate()
  const [email, setEmail] = useState('')
  const [password, setPassword] = useState('')
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState('')

  const submit = async (e: FormEvent) => {
    e.preventDefault()
    setError('')
    setBusy(true)
    try {
      const reply = await desktopLogin(email, password)
      navigate(await completeSignIn(reply))
    } catch (failure) {
      setError(failure instanceof ServiceError ? failure.message : 'Login failed')
    } finally {
      setBusy(false)
    }
  }

  const needsVerification = error.toLowerCase().includes('verify your email')

  return (
    <AuthLayout
      headline={['Workforce scheduling,', 'beautifully simple.']}
      subLine="Build rosters, manage availability and track who's in — all in one place."
      showBullets
    >
      <h1 className="auth-title">Welcome back</h1>
      <p className="auth-subtitle">Sign in to your Tandor Scheduling account to continue.</p>
      <form className="auth-form" onSubmit={submit}>
        <div className="field">
          <label htmlFor="login-email">Email</label>
          <input
            id="login-email"
            className="input"
            type="email"
            required
            autoComplete="email"
            placeholder="you@company.com"
            value={email}
            onChange={(e) => setEmail(e.target.value)}
          />
        </div>
        <div className="field">
          <div className="field-label-row">
            <label htmlFor="login-password">Password</label>
            <Link to="/forgot-password" className="text-link small">
              Forgot password?
            </Link>
          </div>
          <PasswordInput
            id="login-password"
            value={password}
            onChange={setPassword}
            placeholder="••••••••"
            autoComplete="current-password"
          />
        </div>
        {error && (
          <AlertBox tone="error">
            {error}
            {needsVerification && (
              <>
                {' '}
                <Link to={verifyLink(email)} className="text-link">
                  Enter verification code
                </Link>
              </>
            )}
          </AlertBox>
        )}
        <BusyButton type="submit" busy={busy} label="Sign in" busyLabel="Signing in…" />
      </form>
      <p className="auth-footnote">
        New to Tandor Scheduling?{' '}
        <Link to="/signup" className="text-link">
          Create an account
        </Link>
      </p>
    </AuthLayout>
  )
}
