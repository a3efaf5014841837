import { useState } from 'react'
import { signOutToken } from './staffApi'
import { useStaffSession } from './staffSession'

/** Revokes this phone's token, then forgets it whatever the answer. */
export function SignOutButton() {
  const signOut = useStaffSession((s) => s.signOut)
  const [busy, setBusy] = useState(false)
  async function run() {
    setBusy(true)
    try {
      await signOutToken()
    } catch {
      // Signed out locally either way; the token expires on its own.
    }
    signOut()
  }
  return (
    <button type="button" className="sa-button quiet" disabled={busy} onClick={() => void run()}>
      {busy ? 'Signing out…' : 'Sign out'}
    </button>
  )
}
