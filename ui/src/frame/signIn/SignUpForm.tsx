import { useState, type FormEvent } from 'react'
import { Link, useNavigate } from 'react-router'
import { AlertBox } from '../../shared/AlertBox'
import { BusyButton } from '../../shared/BusyButton'
import { registerOrg } from '../api'
import { completeSignIn } from './completeSignIn'
import { PasswordInput } from './PasswordInput'
import { MIN_PASSWORD_CHARS, NEW_PASSWORD_PLACEHOLDER } from './passwordRules'

/** Step `form` of the sign-up page. */
export function SignUpForm({ onVerificationNeeded }: { onVerificationNeeded(email: string): void }) {
  const navigate = useNavigate()
  const [orgName, setOrgName] = useState('')
  const [fullName, setFullName] = useState('')
  const [email, setEmail] = useState('')
  const [password, setPassword] = useState('')
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState('')

  const submit = async (e: FormEvent) => {
    e.preventDefault()
    setError('')
    setBusy(true)
    try {
      const reply = await registerOrg(orgName, fullName, email, password)
      // A token alone is not enough: an explicit verification request wins.
      if (reply.requires_verification === true || !reply.token) {
        onVerificationNeeded(email)
        return
      }
      navigate(await completeSignIn({ ...reply, token: reply.token }))
    } catch {
      setError('Signup failed')
    } finally {
      setBusy(false)
    }
  }

  return (
    <>
      <h1 className="auth-title">Create your account</h1>
      <p className="auth-subtitle">Set up your organisation to get started with Tandor Scheduling.</p>
      <form className="auth-form" onSubmit={submit}>
        <div className="field">
          <label htmlFor="signup-org">Organisation name</label>
          <input
            id="signup-org"
            className="input"
            required
            placeholder="Acme Care Services"
            autoComplete="organization"
            value={orgName}
            onChange={(e) => setOrgName(e.target.value)}
          />
        </div>
        <div className="field">
          <label htmlFor="signup-name">Your name</label>
          <input
            id="signup-name"
            className="input"
            required
            placeholder="Jane Smith"
            autoComplete="name"
            value={fullName}
            onChange={(e) => setFullName(e.target.value)}
          />
        </div>
        <div className="field">
          <label htmlFor="signup-email">Email</label>
          <input
            id="signup-email"
            className="input"
            type="email"
            required
            placeholder="you@company.com"
            autoComplete="email"
            value={email}
            onChange={(e) => setEmail(e.target.value)}
          />
        </div>
        <div className="field">
          <label htmlFor="signup-password">Password</label>
          <PasswordInput
            id="signup-password"
            value={password}
            onChange={setPassword}
            placeholder={NEW_PASSWORD_PLACEHOLDER}
            autoComplete="new-password"
            minLength={MIN_PASSWORD_CHARS}
          />
        </div>
        {error && <AlertBox tone="error">{error}</AlertBox>}
        <BusyButton type="submit" busy={busy} label="Create account" busyLabel="Creating account…" />
      </form>
      <p className="auth-footnote">
        Already have an account?{' '}
        <Link to="/login" className="text-link">
          Sign in
        </Link>
      </p>
    </>
  )
}
