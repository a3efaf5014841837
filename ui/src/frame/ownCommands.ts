import { failureText, invokeNative } from '../shared/native'
import { isTokenError } from './isTokenError'
import { SESSION_EXPIRED_MESSAGE } from './serviceRequest'
import { useSession } from './session/sessionStore'

// The program's own native commands (on-device request parsing). Unlike the
// shell's plug-in calls, their failures pass the token-error test: a token
// error signs the user out and becomes the session-expiry message.

export type OwnCommand = 'ai_available' | 'parse_shift_request' | 'parse_schedule_request'

export async function invokeOwnCommand(command: OwnCommand, args: Record<string, unknown> = {}): Promise<unknown> {
  try {
    return await invokeNative(command, args)
  } catch (failure) {
    if (isTokenError(failureText(failure))) {
      useSession.getState().logout()
      // A plain text, like the host's own failures, so its string form is the message.
      throw SESSION_EXPIRED_MESSAGE
    }
    throw failure
  }
}

/** Whether the on-device model can be used now; false whenever the question fails (a browser). */
export async function aiAvailable(): Promise<boolean> {
  try {
    return (await invokeOwnCommand('ai_available')) === true
  } catch {
    return false
  }
}
