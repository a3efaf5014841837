// The desktop host's command channel. The host injects window.__TANDOR_NATIVE__
// before this page's script runs; in a plain browser it is absent and every
// native call rejects with "native bridge unavailable".

export interface NativeBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>
}

declare global {
  interface Window {
    __TANDOR_NATIVE__?: NativeBridge
  }
}

export const NATIVE_UNAVAILABLE = 'native bridge unavailable'

/** Sends one command; resolves with its JSON result or rejects with the host's failure as it came. */
export function invokeNative(command: string, args: Record<string, unknown> = {}): Promise<unknown> {
  const bridge = window.__TANDOR_NATIVE__
  // Rejects with a plain text, as the host's own failures do.
  if (bridge === undefined) return Promise.reject(NATIVE_UNAVAILABLE)
  return bridge.invoke(command, args)
}

/** The installed program's version text, e.g. "1.1.6". */
export async function getAppVersion(): Promise<string> {
  return String(await invokeNative('plugin:app|version'))
}

/** Ends this process and starts the application again. */
export async function relaunchApp(): Promise<void> {
  await invokeNative('plugin:process|restart')
}

/** A newer release offered by the updater; `rid` names the description the host holds. */
export interface UpdateHandle {
  rid: number
  version: string
  currentVersion: string
  date: string | null
  body: string | null
  rawJson: unknown
}

interface UpdateMetadata {
  rid: number
  version: string
  currentVersion: string
  date?: string | null
  body?: string | null
  rawJson?: unknown
}

/** null when the release server offers nothing newer. */
export async function checkForUpdate(): Promise<UpdateHandle | null> {
  const result = (await invokeNative('plugin:updater|check')) as UpdateMetadata | null
  if (result === null || result === undefined) return null
  return {
    rid: result.rid,
    version: result.version,
    currentVersion: result.currentVersion,
    date: result.date ?? null,
    body: result.body ?? null,
    rawJson: result.rawJson ?? null,
  }
}

/** Completes once the new version is installed; the process keeps running until relaunched. */
export async function installUpdate(handle: UpdateHandle): Promise<void> {
  await invokeNative('plugin:updater|download_and_install', { rid: handle.rid })
}

export async function focusWindow(): Promise<void> {
  await invokeNative('plugin:window|set_focus', { label: 'main' })
}

export async function startWindowDrag(): Promise<void> {
  await invokeNative('plugin:window|start_dragging', { label: 'main' })
}

/** Focus then drag, as a press on a drag area asks; does nothing in a browser. */
export function dragWindow(): void {
  focusWindow()
    .then(startWindowDrag)
    .catch(() => {})
}

/** The failure reduced to text: itself when a text, else its message, else its string form. */
export function failureText(failure: unknown): string {
  if (typeof failure === 'string') return failure
  if (failure instanceof Error) return failure.message
  if (typeof failure === 'object' && failure !== null && 'message' in failure) {
    const message = (failure as { message: unknown }).message
    if (typeof message === 'string') return message
  }
  return String(failure)
}
