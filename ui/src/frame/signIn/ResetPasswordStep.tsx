import { useEffect, useState, type FormEvent } from 'react'
import { Link, useNavigate } from 'react-router'
import { Mail } from 'lucide-react'
import { AlertBox } from '../../shared/AlertBox'
import { BusyButton } from '../../shared/BusyButton'
import { requestPasswordReset, resetPassword } from '../api'
import { CodeInput } from './CodeInput'
import { isCompleteCode } from './codeInput'
import { PasswordInput } from './PasswordInput'
import { MIN_PASSWORD_CHARS, NEW_PASSWORD_PLACEHOLDER } from './passwordRules'
import { ResendLine } from './ResendLine'
import { RESEND_COUNTDOWN_SECONDS, useCountdown } from './useCountdown'

/** Step `reset` of password recovery; success returns to the sign-in page. */
export function ResetPasswordStep({ email }: { email: string }) {
  const navigate = useNavigate()
  const [code, setCode] = useState('')
  const [newPassword, setNewPassword] = useState('')
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState('')
  const [notice, setNotice] = useState('')
  const [secondsLeft, startCountdown] = useCountdown()

  useEffect(() => startCountdown(RESEND_COUNTDOWN_SECONDS), [startCountdown])

  const submit = async (e: FormEvent) => {
    e.preventDefault()
    setError('')
    setNotice('')
    setBusy(true)
    try {
      await resetPassword(email, code, newPassword)
      navigate('/login')
    } catch {
      setError('Could not reset your password')
      setBusy(false)
    }
  }

  const resend = async () => {
    setError('')
    setNotice('')
    try {
      await requestPasswordReset(email)
      setNotice('A new code is on its way. Check your inbox.')
      startCountdown(RESEND_COUNTDOWN_SECONDS)
    } catch {
      setError('Could not resend the code. Please try again.')
    }
  }

  return (
    <>
      <Mail className="auth-step-icon" size={32} aria-hidden />
      <h1 className="auth-title">Check your email</h1>
      <p className="auth-subtitle">
        If an account exists for <strong>{email}</strong>
        {", we've sent a 6-digit reset code. Enter it below with your new password."}
      </p>
      <form className="auth-form" onSubmit={submit}>
        <div className="field">
          <label htmlFor="reset-code">Reset code</label>
          <CodeInput id="reset-code" value={code} onChange={setCode} />
        </div>
        <div className="field">
          <label htmlFor="reset-new-password">New password</label>
          <PasswordInput
            id="reset-new-password"
            value={newPassword}
            onChange={setNewPassword}
            placeholder={NEW_PASSWORD_PLACEHOLDER}
            autoComplete="new-password"
            minLength={MIN_PASSWORD_CHARS}
          />
        </div>
        {error && <AlertBox tone="error">{error}</AlertBox>}
        {notice && <AlertBox tone="success">{notice}</AlertBox>}
        <BusyButton
          type="submit"
          busy={busy}
          disabled={!isCompleteCode(code)}
          label="Reset password"
          busyLabel="Resetting…"
        />
      </form>
      <ResendLine secondsLeft={secondsLeft} onResend={resend} />
      <p className="auth-footnote">
        <Link to="/login" className="text-link">
          Back to sign in
        </Link>
      </p>
    </>
  )
}
