// A random id for this browser, sent with clock events so the office can tell
// a phone's clock-in from one made by hand. Not personal data; kept locally.

const DEVICE_KEY = 'tandor-staff-device'

export function deviceId(): string {
  try {
    const stored = localStorage.getItem(DEVICE_KEY)
    if (stored) return stored
    const made = `web-${crypto.randomUUID()}`
    localStorage.setItem(DEVICE_KEY, made)
    return made
  } catch {
    return 'web'
  }
}
