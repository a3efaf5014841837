/** Offers `text` as a download named `fileName`, through a temporary object URL. */
export function saveTextFile(fileName: string, text: string, type: string): void {
  const url = URL.createObjectURL(new Blob([text], { type }))
  const link = document.createElement('a')
  link.href = url
  link.download = fileName
  document.body.appendChild(link)
  link.click()
  link.remove()
  // Revoked a moment later: some engines read the URL after click() returns.
  setTimeout(() => URL.revokeObjectURL(url), 1000)
}
