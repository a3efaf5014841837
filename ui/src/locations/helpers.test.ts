import { describe, expect, it } from 'vitest'
import { ServiceError } from '../frame/ServiceError'
import { lookupErrorLine } from './addressLookup'
import { coordinatesEdited, parseCoordinatePair, pickedCentreText } from './coordinates'
import { placeList } from './listPlacement'
import { FALLBACK_ZONES, listZones, ZONES, zoneLabel } from './zoneOptions'

describe('zone list', () => {
  it('uses the platform list when there is one', () => {
    expect(listZones(() => ['Europe/Berlin', 'Asia/Kolkata'])).toEqual(['Europe/Berlin', 'Asia/Kolkata'])
    expect(ZONES).toContain('America/New_York')
  })

  it.each([
    ['no listing function', undefined],
    ['a listing function that throws', () => { throw new RangeError('unsupported') }],
    ['an empty listing', () => []],
  ])('falls back to the fixed nine zones with %s', (_, listing) => {
    expect(listZones(listing as (() => string[]) | undefined)).toEqual([
      'UTC',
      'America/New_York',
      'America/Chicago',
      'America/Denver',
      'America/Los_Angeles',
      'Europe/London',
      'Europe/Paris',
      'Asia/Tokyo',
      'Australia/Sydney',
    ])
    expect(listZones(listing as (() => string[]) | undefined)).toBe(FALLBACK_ZONES)
  })

  it.each([
    ['America/New_York', 'America/New York'],
    ['America/Argentina/Rio_Gallegos', 'America/Argentina/Rio Gallegos'],
    ['America/Port_of_Spain', 'America/Port of Spain'],
    ['UTC', 'UTC'],
  ])('shows %s as %s', (zone, label) => expect(zoneLabel(zone)).toBe(label))
})

describe('coordinate pair', () => {
  it.each([
    ['51.5', '-0.12', { kind: 'set', latitude: 51.5, longitude: -0.12 }],
    [' 51.5 ', ' -0.12 ', { kind: 'set', latitude: 51.5, longitude: -0.12 }],
    ['0', '0', { kind: 'set', latitude: 0, longitude: 0 }],
    ['', '', { kind: 'clear' }],
    ['  ', '', { kind: 'clear' }],
    ['51.5', '', { kind: 'invalid' }],
    ['', '-0.12', { kind: 'invalid' }],
    ['51.5', 'abc', { kind: 'invalid' }],
    ['51.5x', '-0.12', { kind: 'invalid' }],
    ['Infinity', '1', { kind: 'invalid' }],
  ])('latitude %j and longitude %j read as %j', (lat, lon, expected) => {
    expect(parseCoordinatePair(lat, lon)).toEqual(expected)
  })

  it.each([
    [{ latitude: 51.5, longitude: -0.12 }, '51.5', '-0.12', false],
    [{ latitude: 51.5, longitude: -0.12 }, ' 51.5', '-0.12 ', false],
    [{ latitude: 51.5, longitude: -0.12 }, '51.50', '-0.12', true],
    [{ latitude: 51.5, longitude: -0.12 }, '', '', true],
    [{ latitude: null, longitude: null }, '', '', false],
    [{ latitude: null, longitude: null }, '', '3', true],
  ])('stored %j with fields %j/%j counts as edited: %s', (stored, lat, lon, edited) => {
    expect(coordinatesEdited(stored, lat, lon)).toBe(edited)
  })

  it('writes a picked centre with five decimals', () => {
    expect(pickedCentreText(51.5, -0.1234567)).toBe('Geofence centre set from this address (51.50000, -0.12346)')
  })
})

describe('suggestion list placement', () => {
  const field = { left: 20, width: 300, top: 100, bottom: 136 }

  it('sits 4 px below the field, as wide as it, at most 256 px high', () => {
    expect(placeList(field, 800)).toEqual({ left: 20, width: 300, maxHeight: 256, top: 140 })
  })

  it('opens upwards when less than 256 px remain below and more room is above', () => {
    const low = { ...field, top: 600, bottom: 636 }
    expect(placeList(low, 800)).toEqual({ left: 20, width: 300, maxHeight: 256, bottom: 204 })
  })

  it('stays below when there is less room above than below', () => {
    expect(placeList({ ...field, top: 90, bottom: 126 }, 300)).toMatchObject({ top: 130 })
  })
})

describe('failure lines', () => {
  it.each([
    [new ServiceError('Geocoder quota exceeded'), 'Geocoder quota exceeded — you can enter coordinates manually.'],
    [new TypeError('Failed to fetch'), 'Address lookup unavailable — you can enter coordinates manually.'],
    [new ServiceError(''), 'Address lookup unavailable — you can enter coordinates manually.'],
  ])('address lookup failure %o', (error, line) => expect(lookupErrorLine(error)).toBe(line))
})
