import { useState, type FormEvent } from 'react'
import { Link } from 'react-router'
import { AlertBox } from '../../shared/AlertBox'
import { BusyButton } from '../../shared/BusyButton'
import { requestPasswordReset } from '../api'

/** Step `request` of password recovery. */
export function RequestResetStep({ onCodeSent }: { onCodeSent(email: string): void }) {
  const [email, setEmail] = useState('')
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState('')

  const submit = async (e: FormEvent) => {
    e.preventDefault()
    setError('')
    setBusy(true)
    try {
      await requestPasswordReset(email)
      onCodeSent(email)
    } catch {
      setError('Could not send the reset code')
      setBusy(false)
    }
  }

  return (
    <>
      <h1 className="auth-title">Forgot your password?</h1>
      <p className="auth-subtitle">Enter your email and we'll send you a code to reset your password.</p>
      <form className="auth-form" onSubmit={submit}>
        <div className="field">
          <label htmlFor="reset-email">Email</label>
          <input
            id="reset-email"
            className="input"
            type="email"
            required
            autoFocus
            autoComplete="email"
            placeholder="you@company.com"
            value={email}
            onChange={(e) => setEmail(e.target.value)}
          />
        </div>
        {error && <AlertBox tone="error">{error}</AlertBox>}
        <BusyButton type="submit" busy={busy} label="Send reset code" busyLabel="Sending…" />
      </form>
      <p className="auth-footnote">
        <Link to="/login" className="text-link">
          Back to sign in
        </Link>
      </p>
    </>
  )
}
