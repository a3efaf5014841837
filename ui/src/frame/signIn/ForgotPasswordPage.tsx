import { useState } from 'react'
import { AuthLayout } from './AuthLayout'
import { RequestResetStep } from './RequestResetStep'
import { ResetPasswordStep } from './ResetPasswordStep'

/** `/forgot-password`: always opens at the request step. */
export function ForgotPasswordPage() {
  const [resetEmail, setResetEmail] = useState<string | null>(null)
  return (
    <AuthLayout
      headline={["Let's get you", 'back in.']}
      subLine="We'll email you a code so you can set a new password."
      showBullets={false}
    >
      {resetEmail === null ? (
        <RequestResetStep onCodeSent={setResetEmail} />
      ) : (
        <ResetPasswordStep email={resetEmail} />
      )}
    </AuthLayout>
  )
}
