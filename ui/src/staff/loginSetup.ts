// The mobile-login dialog: which mode it is in, its texts and its checks.

export type LoginMode = 'create' | 'invite' | 'reset'

export const MIN_PASSWORD_LENGTH = 6

export const LOGIN_TITLE: Record<LoginMode, string> = {
  create: 'Set Up Mobile Login',
  invite: 'Invite Existing User',
  reset: 'Reset Password',
}

export const LOGIN_BUTTON: Record<LoginMode, string> = {
  create: 'Create Login',
  invite: 'Send Invite',
  reset: 'Update Password',
}

export const NO_ACCOUNT_MESSAGE =
  'No Tandor account exists for that email yet. Switch to “Create new login” to set them up, or check the address.'

export function loginExplanation(mode: LoginMode, fullName: string): string {
  switch (mode) {
    case 'create':
      return `Create login credentials so ${fullName} can sign in to the Tandor mobile app to clock in/out and view their schedule.`
    case 'invite':
      return `If ${fullName} already uses Tandor in another organization, invite them by email. They accept in their own app — no new password, and their existing account is reused.`
    case 'reset':
      return `Set a new password for ${fullName}. They can use it to sign in to the Tandor mobile app.`
  }
}

/** The first blank-separated word of the name, for the password hint. */
export function firstName(fullName: string): string {
  return fullName.trim().split(/\s+/)[0] ?? ''
}

export function passwordHint(fullName: string): string {
  return `Share this with ${firstName(fullName)} — they can change it in the app.`
}

/** Password first (not in invite mode), then the email (not in reset mode). */
export function validateLogin(mode: LoginMode, email: string, password: string): string | null {
  if (mode !== 'invite' && password.length < MIN_PASSWORD_LENGTH) return 'Password must be at least 6 characters.'
  if (mode !== 'reset' && email.trim() === '') return 'Email is required.'
  return null
}

/** `email` is the trimmed address that was sent (invite only). */
export function loginSuccessText(mode: LoginMode, email: string): string {
  switch (mode) {
    case 'create':
      return 'Login created — they can now sign in to the mobile app.'
    case 'invite':
      return `Invitation sent to ${email}. They'll see it in their Tandor app and can accept to join.`
    case 'reset':
      return 'Password updated.'
  }
}

/** How long the confirmation stays before the dialog closes and the list reloads. */
export const CONFIRMATION_MS = 1600
