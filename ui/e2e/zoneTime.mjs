// Wall-clock arithmetic in the journeys' fixed zone (the browser's zone), so
// tests can name a shift by its local date and time.
import { ZONE } from './harness.mjs'

const wallFormat = new Intl.DateTimeFormat('en-CA', {
  timeZone: ZONE,
  year: 'numeric',
  month: '2-digit',
  day: '2-digit',
  hour: '2-digit',
  minute: '2-digit',
  hourCycle: 'h23',
})

/** An instant as "yyyy-mm-dd" and "HH:mm" in the zone. */
export function wallOf(instant) {
  const part = Object.fromEntries(wallFormat.formatToParts(new Date(instant)).map((p) => [p.type, p.value]))
  return { date: `${part.year}-${part.month}-${part.day}`, time: `${part.hour}:${part.minute}` }
}

/** The zone's date `offset` days after today, "yyyy-mm-dd". */
export function dayPlus(offset) {
  const [y, m, d] = wallOf(Date.now()).date.split('-').map(Number)
  return new Date(Date.UTC(y, m - 1, d + offset)).toISOString().slice(0, 10)
}

/** The instant of a wall date and time in the zone. */
export function instantAt(date, time) {
  const asUtc = Date.parse(`${date}T${time}:00Z`)
  let guess = asUtc
  for (let i = 0; i < 2; i++) {
    const wall = wallOf(guess)
    guess += asUtc - Date.parse(`${wall.date}T${wall.time}:00Z`)
  }
  return new Date(guess).toISOString()
}
