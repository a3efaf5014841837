import { Eye, EyeOff } from 'lucide-react'
import { useEffect, useRef, useState, type FormEvent } from 'react'
import { AlertBox } from '../shared/AlertBox'
import { BusyButton } from '../shared/BusyButton'
import { Modal } from '../shared/Modal'
import { inviteStaff, provisionLogin, resetStaffPassword, type Staff } from './api'
import {
  CONFIRMATION_MS,
  LOGIN_BUTTON,
  LOGIN_TITLE,
  loginExplanation,
  loginSuccessText,
  NO_ACCOUNT_MESSAGE,
  passwordHint,
  validateLogin,
  type LoginMode,
} from './loginSetup'
import { serviceMessage } from '../shared/serviceMessage'
import './staff.css'

interface LoginSetupDialogProps {
  staff: Staff
  onClose(): void
  /** After the confirmation has shown; the page reloads so the Mobile column updates. */
  onDone(): void
}

/**
 * Mobile login for one staff member: reset the password of an existing login,
 * or create a new login / invite an account that exists elsewhere.
 */
export function LoginSetupDialog({ staff, onClose, onDone }: LoginSetupDialogProps) {
  const hasLogin = staff.user_id !== null
  const [choice, setChoice] = useState<'create' | 'invite'>('create')
  const mode: LoginMode = hasLogin ? 'reset' : choice
  const [email, setEmail] = useState(staff.email ?? '')
  const [password, setPassword] = useState('')
  const [showPassword, setShowPassword] = useState(false)
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState<string | null>(null)
  const [success, setSuccess] = useState<string | null>(null)

  const done = useRef({ onClose, onDone })
  done.current = { onClose, onDone }
  useEffect(() => {
    if (success === null) return
    const timer = setTimeout(() => {
      done.current.onClose()
      done.current.onDone()
    }, CONFIRMATION_MS)
    return () => clearTimeout(timer)
  }, [success])

  const switchTo = (next: 'create' | 'invite') => {
    setChoice(next)
    setError(null)
  }

  const submit = async (e?: FormEvent) => {
    e?.preventDefault()
    if (busy) return
    const invalid = validateLogin(mode, email, password)
    if (invalid !== null) {
      setError(invalid)
      return
    }
    setError(null)
    setBusy(true)
    const address = email.trim()
    try {
      if (mode === 'reset') {
        await resetStaffPassword(staff.id, password)
      } else if (mode === 'invite') {
        const reply = await inviteStaff(staff.id, address)
        if (reply?.invited_user_found === false) {
          setError(NO_ACCOUNT_MESSAGE)
          setBusy(false)
          return
        }
      } else {
        await provisionLogin(staff.id, address, password)
      }
      setSuccess(loginSuccessText(mode, address))
    } catch (failure) {
      setError(serviceMessage(failure, 'Failed to save'))
    }
    setBusy(false)
  }

  return (
    <Modal title={LOGIN_TITLE[mode]} subtitle={staff.full_name} onClose={onClose}>
      {success !== null ? (
        <AlertBox tone="success">{success}</AlertBox>
      ) : (
        <form className="login-setup" onSubmit={submit} noValidate>
          {!hasLogin && (
            <div className="login-setup-switch" role="group" aria-label="Login type">
              <button
                type="button"
                className={choice === 'create' ? 'login-setup-option on' : 'login-setup-option'}
                aria-pressed={choice === 'create'}
                onClick={() => switchTo('create')}
              >
                Create new login
              </button>
              <button
                type="button"
                className={choice === 'invite' ? 'login-setup-option on' : 'login-setup-option'}
                aria-pressed={choice === 'invite'}
                onClick={() => switchTo('invite')}
              >
                Invite existing user
              </button>
            </div>
          )}
          <p className="text-muted login-setup-explanation">{loginExplanation(mode, staff.full_name)}</p>

          {mode === 'reset' ? (
            <p className="text-muted small">Current email is kept. Only the password will change.</p>
          ) : (
            <div className="field">
              <label htmlFor="login-email">Email address</label>
              <input
                id="login-email"
                className="input"
                type="email"
                autoComplete="off"
                value={email}
                onChange={(e) => setEmail(e.target.value)}
              />
              {staff.email !== null && staff.email !== '' && email !== staff.email && (
                <button type="button" className="link-button small login-setup-use-email" onClick={() => setEmail(staff.email ?? '')}>
                  Use staff email ({staff.email})
                </button>
              )}
            </div>
          )}

          {mode !== 'invite' && (
            <div className="field">
              <label htmlFor="login-password">{mode === 'reset' ? 'New password' : 'Temporary password'}</label>
              <div className="password-input">
                <input
                  id="login-password"
                  className="input"
                  type={showPassword ? 'text' : 'password'}
                  autoComplete="new-password"
                  placeholder="Min. 6 characters"
                  value={password}
                  onChange={(e) => setPassword(e.target.value)}
                />
                <button
                  type="button"
                  className="icon-button password-toggle"
                  tabIndex={-1}
                  aria-label={showPassword ? 'Hide password' : 'Show password'}
                  onClick={() => setShowPassword((v) => !v)}
                >
                  {showPassword ? <EyeOff size={16} aria-hidden /> : <Eye size={16} aria-hidden />}
                </button>
              </div>
              <span className="text-muted small">{passwordHint(staff.full_name)}</span>
            </div>
          )}

          {error !== null && <AlertBox tone="error">{error}</AlertBox>}

          <div className="login-setup-actions">
            <BusyButton type="submit" className="button primary" busy={busy} label={LOGIN_BUTTON[mode]} busyLabel="Saving…" />
          </div>
        </form>
      )}
    </Modal>
  )
}
