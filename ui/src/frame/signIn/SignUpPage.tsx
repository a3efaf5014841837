import { useState } from 'react'
import { useSearchParams } from 'react-router'
import { AuthLayout } from './AuthLayout'
import { SignUpForm } from './SignUpForm'
import { VerifyEmailStep } from './VerifyEmailStep'
import { RESEND_COUNTDOWN_SECONDS } from './useCountdown'

/**
 * `/signup`: registers an organisation and its owner, then confirms the
 * address with a six-digit code. `?verify=<email>` opens the code step
 * directly, with the resend button available at once.
 */
export function SignUpPage() {
  const [params] = useSearchParams()
  const verifyParam = params.get('verify')
  const [verifyEmail, setVerifyEmail] = useState<string | null>(verifyParam)
  const [initialCountdown, setInitialCountdown] = useState(0)

  return (
    <AuthLayout
      headline={['Get your team', 'up and running.']}
      subLine="Create your organisation in seconds and start building rosters today."
      showBullets
    >
      {verifyEmail === null ? (
        <SignUpForm
          onVerificationNeeded={(email) => {
            setInitialCountdown(RESEND_COUNTDOWN_SECONDS)
            setVerifyEmail(email)
          }}
        />
      ) : (
        <VerifyEmailStep email={verifyEmail} initialCountdown={initialCountdown} />
      )}
    </AuthLayout>
  )
}
