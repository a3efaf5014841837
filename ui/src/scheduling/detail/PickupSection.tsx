import type { Shift } from '../types'
import type { ShiftClaim } from './claimsApi'
import { pendingClaimsTitle, pickupBoxDisabled, pickupHint } from './panelRules'

interface PickupSectionProps {
  shift: Shift
  open: boolean
  assignedCount: number
  claims: readonly ShiftClaim[]
  canManageClaims: boolean
  /** Id of the claim being decided; its buttons are disabled meanwhile. */
  decidingId: string | null
  error: string | null
  onToggle: (open: boolean) => void
  onApprove: (claimId: string) => void
  onDecline: (claimId: string) => void
}

/** Lets eligible staff claim the shift from the mobile app, and decides their claims. */
export function PickupSection(props: PickupSectionProps) {
  const { shift, open, assignedCount, claims, canManageClaims, decidingId, error } = props
  return (
    <section className="shift-panel-section" aria-label="Open-shift pickup">
      <h3 className="shift-panel-section-title">Open-shift pickup</h3>
      <label className="pickup-toggle">
        <input
          type="checkbox"
          checked={open}
          disabled={pickupBoxDisabled(assignedCount, open)}
          onChange={(e) => props.onToggle(e.target.checked)}
        />
        Open
      </label>
      <p className="shift-panel-hint">{pickupHint(assignedCount, open, shift.status)}</p>
      {error !== null && (
        <p className="shift-panel-error" role="alert">
          {error}
        </p>
      )}
      {claims.length > 0 && (
        <div className="pickup-claims">
          <p className="shift-panel-subtitle">{pendingClaimsTitle(claims.length)}</p>
          <ul className="shift-panel-list">
            {claims.map((claim) => (
              <li key={claim.id} className="claim-line">
                <span className="claim-name">{claim.staff_name}</span>
                {claim.outside_availability && <span className="shift-panel-chip amber">Outside availability</span>}
                {claim.would_exceed_weekly_limit && <span className="shift-panel-chip red">Overtime risk</span>}
                {claim.note && <span className="claim-note">“{claim.note}”</span>}
                {canManageClaims && (
                  <span className="claim-actions">
                    <button
                      type="button"
                      className="button small"
                      disabled={decidingId === claim.id}
                      onClick={() => props.onApprove(claim.id)}
                    >
                      Approve
                    </button>
                    <button
                      type="button"
                      className="button small"
                      disabled={decidingId === claim.id}
                      onClick={() => props.onDecline(claim.id)}
                    >
                      Decline
                    </button>
                  </span>
                )}
              </li>
            ))}
          </ul>
        </div>
      )}
    </section>
  )
}
