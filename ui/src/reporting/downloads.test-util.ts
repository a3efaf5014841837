import { vi } from 'vitest'

export interface CapturedDownload {
  fileName: string
  type: string
  blob: Blob
}

/**
 * Records every file the page saves through a link to an object URL. jsdom
 * has no object URLs, so they are put in for the test and taken away after.
 */
export function captureDownloads(): { downloads: CapturedDownload[]; restore(): void } {
  const downloads: CapturedDownload[] = []
  const blobs = new Map<string, Blob>()
  const urls = URL as unknown as Record<'createObjectURL' | 'revokeObjectURL', unknown>
  const saved = { create: urls.createObjectURL, revoke: urls.revokeObjectURL }
  urls.createObjectURL = (blob: Blob) => {
    const url = `blob:download-${blobs.size}`
    blobs.set(url, blob)
    return url
  }
  urls.revokeObjectURL = () => {}
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    const blob = blobs.get(this.getAttribute('href') ?? '')
    if (blob !== undefined) downloads.push({ fileName: this.download, type: blob.type, blob })
  })
  return {
    downloads,
    restore() {
      urls.createObjectURL = saved.create
      urls.revokeObjectURL = saved.revoke
    },
  }
}

/** The saved file's bytes as text; throws when it starts with a byte-order mark. */
export async function downloadText(download: CapturedDownload): Promise<string> {
  const bytes = new Uint8Array(await download.blob.arrayBuffer())
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) throw new Error('file starts with a byte-order mark')
  return new TextDecoder().decode(bytes)
}
