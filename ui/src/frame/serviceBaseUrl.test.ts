import { afterEach, describe, expect, it } from 'vitest'
import { serviceBaseUrl, trimBaseUrl } from './serviceBaseUrl'

describe('trimBaseUrl', () => {
  it.each([
    ['https://api.example.com', 'https://api.example.com'],
    ['https://api.example.com/', 'https://api.example.com'],
    ['https://api.example.com//', 'https://api.example.com/'],
    ['http://127.0.0.1:8080/', 'http://127.0.0.1:8080'],
    ['', ''],
  ])('%j → %j', (raw, expected) => {
    expect(trimBaseUrl(raw)).toBe(expected)
  })
})

describe('serviceBaseUrl', () => {
  afterEach(() => {
    delete window.__TANDOR_CONFIG__
  })

  it('uses the page origin without host settings', () => {
    expect(serviceBaseUrl()).toBe(window.location.origin)
  })

  it('prefers the host-injected base URL, trimmed once', () => {
    window.__TANDOR_CONFIG__ = { serviceBaseUrl: 'http://127.0.0.1:8080/' }
    expect(serviceBaseUrl()).toBe('http://127.0.0.1:8080')
  })
})
