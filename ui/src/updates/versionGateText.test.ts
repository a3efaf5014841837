import { describe, expect, it } from 'vitest'
import { versionGateText } from './versionGateText'

describe('versionGateText', () => {
  it.each([
    ['1.1.6', '1.2.0', 'This version of Tandor Scheduling (v1.1.6) is no longer supported. Version 1.2.0 or newer is required. Please update to continue.'],
    ['1.1.6', null, 'This version of Tandor Scheduling (v1.1.6) is no longer supported. Please update to continue.'],
    ['', '2.0.0', 'This version of Tandor Scheduling is no longer supported. Version 2.0.0 or newer is required. Please update to continue.'],
  ])('version %j, minimum %j', (current, minimum, text) => {
    expect(versionGateText(current, minimum)).toBe(text)
  })
})
