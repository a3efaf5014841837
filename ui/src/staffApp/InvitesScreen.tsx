import { useState } from 'react'
import { useNavigate } from 'react-router'
import { ErrorLine } from './ErrorLine'
import { ListState } from './ListState'
import { SignOutButton } from './SignOutButton'
import { acceptInvite, fetchInvites } from './staffApi'
import { failureMessage } from './staffRequest'
import { useStaffSession } from './staffSession'
import type { PendingInvite } from './types'
import { useLoad } from './useLoad'

/** Invitations waiting for the account, each accepted on its own. */
export function InvitesScreen() {
  const memberships = useStaffSession((s) => s.memberships)
  const refreshed = useStaffSession((s) => s.refreshed)
  const navigate = useNavigate()
  const invites = useLoad('invites', fetchInvites)
  const [accepted, setAccepted] = useState<string[]>([])
  const [busyId, setBusyId] = useState<string | null>(null)
  const [error, setError] = useState<string | null>(null)

  const waiting = invites.data?.filter((i) => !accepted.includes(i.id)) ?? null

  async function accept(invite: PendingInvite) {
    setBusyId(invite.id)
    setError(null)
    try {
      refreshed(await acceptInvite(invite.id))
      setAccepted((a) => [...a, invite.id])
    } catch (e) {
      setError(failureMessage(e))
    } finally {
      setBusyId(null)
    }
  }

  return (
    <main className="sa-plain">
      <header className="sa-plain-header">
        <h1>Invitations</h1>
        <SignOutButton />
      </header>
      <ListState
        loading={invites.loading}
        error={invites.error}
        count={waiting === null ? null : waiting.length}
        empty={
          memberships.length === 0
            ? "You're not on any organisation's staff yet. Ask your manager to invite you, then sign in again."
            : 'No invitations are waiting.'
        }
      >
        <ul className="sa-list">
          {waiting?.map((invite) => (
            <li key={invite.id} className="sa-card">
              <strong>{invite.org_name}</strong>
              <span className="sa-muted">
                invites {invite.staff_name ?? invite.email} to join their staff.
              </span>
              <button
                type="button"
                className="sa-button primary"
                disabled={busyId !== null}
                onClick={() => void accept(invite)}
              >
                {busyId === invite.id ? 'Accepting…' : 'Accept'}
              </button>
            </li>
          ))}
        </ul>
      </ListState>
      <ErrorLine message={error} />
      {memberships.length > 0 && (
        <button type="button" className="sa-button wide" onClick={() => navigate(memberships.length > 1 ? '/orgs' : '/shifts')}>
          Continue
        </button>
      )}
    </main>
  )
}
