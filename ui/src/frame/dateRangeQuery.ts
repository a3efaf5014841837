/** The `?from=…&to=…` suffix of range endpoints; values are ISO instants in UTC. */
export function dateRangeQuery(from: string, to: string): string {
  return `?from=${encodeURIComponent(from)}&to=${encodeURIComponent(to)}`
}
