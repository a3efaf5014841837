/** The body of a widget while it loads, or without data. */
export function WidgetLoading() {
  return <div className="widget-state text-muted">Loading…</div>
}

export function WidgetNoData() {
  return <div className="widget-state text-muted">No data for this range</div>
}
