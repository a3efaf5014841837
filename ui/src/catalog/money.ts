// Rates are decimal US dollars per hour; the client only formats them and
// never converts currency.

/** "$" and two decimals; a negative amount reads "$-1.00". */
export function formatDollars(amount: number): string {
  return `$${amount.toFixed(2)}`
}

const usd = new Intl.NumberFormat('en-US', { style: 'currency', currency: 'USD' })

/** The US-dollar currency format with "/hr", e.g. "$45.00/hr". */
export function formatUsdPerHour(amount: number): string {
  return `${usd.format(amount)}/hr`
}
