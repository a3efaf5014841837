// Where the hosted service lives. The desktop host injects its compiled settings
// through a user script that runs before this page's script; a browser that
// loaded the UI from tandor-server talks to the page's own origin.

export interface HostConfig {
  serviceBaseUrl?: string
}

declare global {
  interface Window {
    __TANDOR_CONFIG__?: HostConfig
  }
}

/** Removes one trailing "/" exactly once, so "https://x//" keeps one slash. */
export function trimBaseUrl(raw: string): string {
  return raw.endsWith('/') ? raw.slice(0, -1) : raw
}

/** Read on every call so a late-injected host setting still wins. */
export function serviceBaseUrl(): string {
  const injected = window.__TANDOR_CONFIG__?.serviceBaseUrl
  return trimBaseUrl(injected ?? window.location.origin)
}
