/** The gate's explanation; each optional sentence appears only when its value is known. */
export function versionGateText(currentVersion: string, minVersion: string | null): string {
  let text = 'This version of Tandor Scheduling'
  if (currentVersion !== '') text += ` (v${currentVersion})`
  text += ' is no longer supported.'
  if (minVersion) text += ` Version ${minVersion} or newer is required.`
  return text + ' Please update to continue.'
}
