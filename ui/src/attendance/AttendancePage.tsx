/** `/attendance`: missed shifts and who is running late. */
export function AttendancePage() {
  return (
    <div className="page">
      <h1 className="page-title">Attendance</h1>
    </div>
  )
}
