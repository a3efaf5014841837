import { useEffect, useState, type FormEvent } from 'react'
import { Link, useNavigate } from 'react-router'
import { Mail } from 'lucide-react'
import { AlertBox } from '../../shared/AlertBox'
import { BusyButton } from '../../shared/BusyButton'
import { resendVerification, verifyEmail } from '../api'
import { CodeInput } from './CodeInput'
import { isCompleteCode } from './codeInput'
import { completeSignIn } from './completeSignIn'
import { ResendLine } from './ResendLine'
import { RESEND_COUNTDOWN_SECONDS, useCountdown } from './useCountdown'

/** Step `verify` of the sign-up page. */
export function VerifyEmailStep({ email, initialCountdown }: { email: string; initialCountdown: number }) {
  const navigate = useNavigate()
  const [code, setCode] = useState('')
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState('')
  const [notice, setNotice] = useState('')
  const [secondsLeft, startCountdown] = useCountdown()

  useEffect(() => startCountdown(initialCountdown), [initialCountdown, startCountdown])

  const submit = async (e: FormEvent) => {
    e.preventDefault()
    setError('')
    setNotice('')
    setBusy(true)
    try {
      navigate(await completeSignIn(await verifyEmail(email, code)))
    } catch {
      setError('Verification failed')
    } finally {
      setBusy(false)
    }
  }

  const resend = async () => {
    setError('')
    setNotice('')
    try {
      await resendVerification(email)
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
        We sent a 6-digit verification code to <strong>{email}</strong>. Enter it below to activate your account.
      </p>
      <form className="auth-form" onSubmit={submit}>
        <div className="field">
          <label htmlFor="verify-code">Verification code</label>
          <CodeInput id="verify-code" value={code} onChange={setCode} />
        </div>
        {error && <AlertBox tone="error">{error}</AlertBox>}
        {notice && <AlertBox tone="success">{notice}</AlertBox>}
        <BusyButton
          type="submit"
          busy={busy}
          disabled={!isCompleteCode(code)}
          label="Verify email"
          busyLabel="Verifying…"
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
