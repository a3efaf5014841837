import { serviceBaseUrl } from './serviceBaseUrl'
import { ServiceError } from './ServiceError'
import { useSession } from './session/sessionStore'
import { useAdminSession } from './session/adminSessionStore'

// The only two routines that call the service. Every request carries a JSON
// content type and a bearer header (empty after "Bearer " when signed out);
// there is no timeout, retry, batching or caching here.

export type HttpMethod = 'GET' | 'POST' | 'PUT' | 'DELETE'

export const SESSION_EXPIRED_MESSAGE = 'Your session has expired. Please log in again.'
export const ADMIN_SESSION_EXPIRED_MESSAGE = 'Your admin session has expired. Please log in again.'

/**
 * Organisation-user call. A 401 signs the user out unless `noSessionExpiry`
 * (the sign-in calls), in which case it is an ordinary failure.
 * Resolves to parsed JSON, text for non-JSON replies, or undefined for 204.
 */
export async function serviceRequest<T = unknown>(
  method: HttpMethod,
  path: string,
  body?: unknown,
  noSessionExpiry = false,
): Promise<T> {
  const response = await send(method, path, useSession.getState().token ?? '', body)
  if (response.status === 401 && !noSessionExpiry) {
    useSession.getState().logout()
    throw new ServiceError(SESSION_EXPIRED_MESSAGE)
  }
  await throwUnlessOk(response)
  if (response.status === 204) return undefined as T
  const contentType = response.headers.get('Content-Type') ?? ''
  if (contentType.includes('application/json')) return (await response.json()) as T
  return (await response.text()) as T
}

/** Administration-console call; the caller passes the AdminSession token. Replies are always JSON. */
export async function adminServiceRequest<T = unknown>(
  method: HttpMethod,
  path: string,
  token: string,
  body?: unknown,
  noSessionExpiry = false,
): Promise<T> {
  const response = await send(method, path, token, body)
  if (response.status === 401 && !noSessionExpiry) {
    useAdminSession.getState().logout()
    throw new ServiceError(ADMIN_SESSION_EXPIRED_MESSAGE)
  }
  await throwUnlessOk(response)
  if (response.status === 204) return undefined as T
  return (await response.json()) as T
}

function send(method: HttpMethod, path: string, token: string, body: unknown): Promise<Response> {
  const init: RequestInit = {
    method,
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
  }
  // DELETE may carry a body (shift cancellation sends its scope that way); GET never does.
  if (body !== undefined && method !== 'GET') init.body = JSON.stringify(body)
  return fetch(serviceBaseUrl() + path, init)
}

/** Only a text `error` member replaces the default "Request failed (<status>)". */
async function throwUnlessOk(response: Response): Promise<void> {
  if (response.ok) return
  let message = `Request failed (${response.status})`
  try {
    const parsed: unknown = await response.json()
    if (typeof parsed === 'object' && parsed !== null && 'error' in parsed) {
      const error = (parsed as { error: unknown }).error
      if (typeof error === 'string') message = error
    }
  } catch {
    // Empty or non-JSON body: keep the default.
  }
  throw new ServiceError(message)
}
