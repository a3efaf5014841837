import { serviceBaseUrl } from '../frame/serviceBaseUrl'
import { ServiceError } from '../frame/ServiceError'
import { useStaffSession } from './staffSession'

// The one routine of the staff app that calls the service: JSON in and out,
// the staff token as bearer, and the service's `error` sentence as the
// ServiceError's text. No retry, timeout or cache.

export type HttpMethod = 'GET' | 'POST' | 'PUT' | 'DELETE'

export const STAFF_SESSION_EXPIRED = 'Your session has expired. Please sign in again.'
export const NO_CONNECTION = 'The service could not be reached. Check your connection and try again.'

/**
 * A 401 signs the staff member out, unless `signingIn` (the sign-in call itself,
 * where 401 means a wrong password). Resolves to parsed JSON, or undefined for 204.
 */
export async function staffRequest<T = unknown>(
  method: HttpMethod,
  path: string,
  body?: unknown,
  signingIn = false,
): Promise<T> {
  const init: RequestInit = {
    method,
    headers: {
      'Content-Type': 'application/json',
      Authorization: `Bearer ${useStaffSession.getState().token ?? ''}`,
    },
  }
  if (body !== undefined && method !== 'GET') init.body = JSON.stringify(body)
  let response: Response
  try {
    response = await fetch(serviceBaseUrl() + path, init)
  } catch {
    throw new ServiceError(NO_CONNECTION)
  }
  if (response.status === 401 && !signingIn) {
    useStaffSession.getState().signOut()
    throw new ServiceError(STAFF_SESSION_EXPIRED)
  }
  if (!response.ok) throw new ServiceError(await errorText(response))
  if (response.status === 204) return undefined as T
  const contentType = response.headers.get('Content-Type') ?? ''
  return (contentType.includes('application/json') ? await response.json() : undefined) as T
}

/** The reply's `error` text, else "Request failed (<status>)". */
async function errorText(response: Response): Promise<string> {
  try {
    const parsed: unknown = await response.json()
    if (typeof parsed === 'object' && parsed !== null && 'error' in parsed) {
      const error = (parsed as { error: unknown }).error
      if (typeof error === 'string' && error !== '') return error
    }
  } catch {
    // Empty or non-JSON body.
  }
  return `Request failed (${response.status})`
}

/** The text to show for a failed call: the service's sentence, or `fallback` for anything else. */
export function failureMessage(error: unknown, fallback = 'Something went wrong. Please try again.'): string {
  return error instanceof ServiceError && error.message !== '' ? error.message : fallback
}
