interface DecisionButtonsProps {
  /** "Reject" for swaps, "Decline" for claims and time off. */
  refuseLabel: string
  busy: boolean
  onRefuse(): void
  onApprove(): void
}

/** The refusal first, then "Approve"; both disabled while this row is being decided. */
export function DecisionButtons({ refuseLabel, busy, onRefuse, onApprove }: DecisionButtonsProps) {
  return (
    <div className="request-actions">
      <button
        type="button"
        className="button small request-refuse"
        disabled={busy}
        onClick={(e) => {
          e.stopPropagation()
          onRefuse()
        }}
      >
        {refuseLabel}
      </button>
      <button
        type="button"
        className="button small request-approve"
        disabled={busy}
        onClick={(e) => {
          e.stopPropagation()
          onApprove()
        }}
      >
        Approve
      </button>
    </div>
  )
}
