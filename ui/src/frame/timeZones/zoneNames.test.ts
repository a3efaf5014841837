import { describe, expect, it } from 'vitest'
import { deviceZone, zoneAbbreviation, zoneDiffersFromDevice, zoneOffsetMinutes, zoneSuffix } from './zoneNames'

const JANUARY = new Date('2026-01-15T12:00:00.000Z')
const JULY = new Date('2026-07-15T12:00:00.000Z')

describe('test machine', () => {
  it('runs in New York', () => {
    expect(deviceZone()).toBe('America/New_York')
  })
})

describe('zoneOffsetMinutes', () => {
  it.each([
    ['UTC', JANUARY, 0],
    ['America/New_York', JANUARY, -300],
    ['America/New_York', JULY, -240],
    ['Asia/Kolkata', JANUARY, 330],
    ['Asia/Kathmandu', JANUARY, 345],
    ['Australia/Adelaide', JANUARY, 630],
    ['Australia/Adelaide', JULY, 570],
    ['Australia/Eucla', JANUARY, 525],
    ['America/St_Johns', JANUARY, -210],
    ['Pacific/Chatham', JANUARY, 825],
    ['Asia/Kolkata', new Date('2026-01-15T12:00:00.999Z'), 330],
  ])('%s at %s → %d', (zone, instant, minutes) => {
    expect(zoneOffsetMinutes(zone, instant)).toBe(minutes)
  })
})

describe('zoneSuffix (device zone New York)', () => {
  it.each([
    ['the device zone itself', 'America/New_York', JANUARY, ''],
    ['another name with the same offset', 'America/Toronto', JANUARY, ''],
    ['one hour away in winter', 'America/Chicago', JANUARY, ' CST'],
    ['one hour away in summer', 'America/Chicago', JULY, ' CDT'],
    ['London in winter', 'Europe/London', JANUARY, ' GMT'],
    ['a zone with no en-US short name', 'Asia/Kolkata', JANUARY, ' GMT+5:30'],
    ['a zone with the same offset only in winter', 'America/Bogota', JANUARY, ''],
    ['the same zone in summer differs', 'America/Bogota', JULY, ' GMT-5'],
    ['an invalid zone', 'Mars/Olympus', JANUARY, ' Mars/Olympus'],
  ])('%s: %s', (_case, zone, instant, suffix) => {
    expect(zoneSuffix(zone, instant)).toBe(suffix)
  })
})

describe('zoneAbbreviation and zoneDiffersFromDevice never throw', () => {
  it.each([
    ['Mars/Olympus', 'Mars/Olympus', true],
    ['', '', true],
    ['America/New_York', 'EST', false],
  ])('%j', (zone, abbreviation, differs) => {
    expect(zoneAbbreviation(zone, JANUARY)).toBe(abbreviation)
    expect(zoneDiffersFromDevice(zone, JANUARY)).toBe(differs)
  })
})
