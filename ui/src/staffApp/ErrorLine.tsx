/** A failure in the service's words, next to the action that failed. */
export function ErrorLine({ message }: { message: string | null }) {
  if (message === null) return null
  return (
    <p className="sa-error" role="alert">
      {message}
    </p>
  )
}
