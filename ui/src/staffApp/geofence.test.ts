import { describe, expect, it } from 'vitest'
import { distanceMeters, formatDistance, needsPosition, outsideFenceMessage, positionErrorText } from './geofence'
import type { OrgAppSettings, ShiftLocation } from './types'

const SITE: ShiftLocation = { id: 'l1', name: 'Harbour House', address: null, latitude: 51.5, longitude: -0.12 }
const NO_COORDS: ShiftLocation = { ...SITE, latitude: null }
const settings = (geofence_enabled: boolean): OrgAppSettings => ({
  timezone: 'Europe/London',
  mobile_clock_enabled: true,
  mobile_time_off_enabled: true,
  geofence_enabled,
  geofence_radius_meters: 150,
  early_clock_in_minutes: 30,
  breaks_enabled: false,
})

describe('distanceMeters', () => {
  it.each([
    // One thousandth of a degree of latitude is about 111 m anywhere.
    [{ latitude: 51.5, longitude: -0.12 }, { latitude: 51.501, longitude: -0.12 }, 111],
    [{ latitude: 0, longitude: 0 }, { latitude: 0, longitude: 1 }, 111_195],
    // London to Paris.
    [{ latitude: 51.5074, longitude: -0.1278 }, { latitude: 48.8566, longitude: 2.3522 }, 343_556],
    [{ latitude: 10, longitude: 20 }, { latitude: 10, longitude: 20 }, 0],
  ])('%o to %o', (a, b, expected) => {
    expect(distanceMeters(a, b)).toBeCloseTo(expected, -1)
  })
})

describe('needsPosition', () => {
  it.each<[string, ShiftLocation | null, OrgAppSettings | null, boolean]>([
    ['fenced site with coordinates', SITE, settings(true), true],
    ['fence off', SITE, settings(false), false],
    ['site without coordinates', NO_COORDS, settings(true), false],
    ['no location', null, settings(true), false],
    ['settings unknown: the service may fence', SITE, null, true],
    ['settings unknown, no coordinates', NO_COORDS, null, false],
  ])('%s', (_name, location, s, expected) => {
    expect(needsPosition(location, s)).toBe(expected)
  })
})

describe('outsideFenceMessage', () => {
  it('names how far away the phone is and how close it must get', () => {
    expect(outsideFenceMessage({ latitude: 51.51, longitude: -0.12 }, SITE, 150, 'clock in')).toBe(
      "You're 1.1 km from Harbour House. Get within 150 m of it to clock in.",
    )
    expect(outsideFenceMessage({ latitude: 51.5018, longitude: -0.12 }, SITE, 150, 'clock out')).toBe(
      "You're 200 m from Harbour House. Get within 150 m of it to clock out.",
    )
  })

  it.each([
    ['inside the radius', { latitude: 51.5005, longitude: -0.12 }, SITE, 150],
    ['radius unknown', { latitude: 52, longitude: 0 }, SITE, null],
    ['site without coordinates', { latitude: 52, longitude: 0 }, NO_COORDS, 150],
  ])('nothing when %s', (_name, here, location, radius) => {
    expect(outsideFenceMessage(here, location, radius, 'clock in')).toBeNull()
  })
})

describe('formatDistance', () => {
  it.each([
    [0, '0 m'],
    [149.6, '150 m'],
    [999.4, '999 m'],
    [1000, '1.0 km'],
    [12_345, '12.3 km'],
  ])('%d', (m, text) => expect(formatDistance(m)).toBe(text))
})

describe('positionErrorText', () => {
  it.each([
    [1, /Allow location access/],
    [2, /couldn't be found/],
    [3, /took too long/],
    [null, /can't share your location/],
  ])('code %s', (code, text) => expect(positionErrorText(code)).toMatch(text))
})
