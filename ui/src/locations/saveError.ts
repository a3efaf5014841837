import { ServiceError } from '../frame/ServiceError'

export const SAVE_FALLBACK_MESSAGE = 'Failed to save'

/** The service's own message, or the fixed fallback when there is none (e.g. no connection). */
export function saveErrorText(error: unknown): string {
  return error instanceof ServiceError && error.message !== '' ? error.message : SAVE_FALLBACK_MESSAGE
}
