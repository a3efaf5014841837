import { ServiceError } from '../frame/ServiceError'

/** The service's message, or `fallback` when there is none (no reply at all, or an empty text). */
export function serviceMessage(error: unknown, fallback: string): string {
  return error instanceof ServiceError && error.message !== '' ? error.message : fallback
}
