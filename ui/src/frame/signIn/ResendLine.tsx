/** "Didn't get the code?" with either the countdown or the resend button. */
export function ResendLine({ secondsLeft, onResend }: { secondsLeft: number; onResend(): void }) {
  return (
    <p className="auth-footnote">
      Didn't get the code?{' '}
      {secondsLeft > 0 ? (
        <span className="text-muted">Resend in {secondsLeft}s</span>
      ) : (
        <button type="button" className="link-button" onClick={onResend}>
          Resend code
        </button>
      )}
    </p>
  )
}
