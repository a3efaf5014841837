import { Navigate, useNavigate } from 'react-router'
import { SignOutButton } from './SignOutButton'
import { useStaffSession } from './staffSession'

/** Which organisation's shifts to show, for staff who work for several. */
export function OrgChooser() {
  const memberships = useStaffSession((s) => s.memberships)
  const chosen = useStaffSession((s) => s.orgId)
  const chooseOrg = useStaffSession((s) => s.chooseOrg)
  const navigate = useNavigate()

  if (memberships.length === 0) return <Navigate to="/invites" replace />

  return (
    <main className="sa-plain">
      <header className="sa-plain-header">
        <h1>Choose organisation</h1>
        <SignOutButton />
      </header>
      <ul className="sa-list">
        {[...memberships]
          .sort((a, b) => a.org_name.localeCompare(b.org_name))
          .map((m) => (
            <li key={m.org_id}>
              <button
                type="button"
                className={`sa-choice${m.org_id === chosen ? ' current' : ''}`}
                onClick={() => {
                  chooseOrg(m.org_id)
                  navigate('/shifts')
                }}
              >
                <strong>{m.org_name}</strong>
                <span className="sa-muted">as {m.staff_name}</span>
              </button>
            </li>
          ))}
      </ul>
    </main>
  )
}
