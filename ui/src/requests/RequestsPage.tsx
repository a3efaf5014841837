/** `/swap-requests`: swaps, open-shift claims and time off awaiting a decision. */
export function RequestsPage() {
  return (
    <div className="page">
      <h1 className="page-title">Requests</h1>
    </div>
  )
}
