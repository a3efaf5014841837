import { positionErrorText, type Position } from './geofence'

/** Thrown with words a staff member can act on. */
export class PositionError extends Error {}

/** One fresh position from the browser, asked only when a clock call needs it. */
export function currentPosition(): Promise<Position> {
  const geolocation = typeof navigator === 'undefined' ? undefined : navigator.geolocation
  if (geolocation === undefined) return Promise.reject(new PositionError(positionErrorText(null)))
  return new Promise((resolve, reject) => {
    geolocation.getCurrentPosition(
      (p) => resolve({ latitude: p.coords.latitude, longitude: p.coords.longitude }),
      (e) => reject(new PositionError(positionErrorText(e.code))),
      { enableHighAccuracy: true, timeout: 20_000, maximumAge: 30_000 },
    )
  })
}
