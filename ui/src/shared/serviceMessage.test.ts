import { describe, expect, it } from 'vitest'
import { ServiceError } from '../frame/ServiceError'
import { serviceMessage } from './serviceMessage'

describe('serviceMessage', () => {
  it.each([
    ['the service message', new ServiceError('Latitude must be between -90 and 90.'), 'Latitude must be between -90 and 90.'],
    ['an empty service message', new ServiceError(''), 'Failed to save'],
    ['no reply at all', new TypeError('Failed to fetch'), 'Failed to save'],
  ])('%s', (_case, error, text) => {
    expect(serviceMessage(error, 'Failed to save')).toBe(text)
  })
})
