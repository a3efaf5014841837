import { ServiceError } from '../frame/ServiceError'

/** The line under the client-tracking switch after a failed save: the service's message, else "Failed to save". */
export function featureSaveErrorText(error: unknown): string {
  if (error instanceof ServiceError && error.message.trim() !== '') return error.message
  return 'Failed to save'
}
