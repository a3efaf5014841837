/** `/whos-in`: every active staff member's presence, live. */
export function WhosInPage() {
  return (
    <div className="page">
      <h1 className="page-title">Who's In</h1>
    </div>
  )
}
