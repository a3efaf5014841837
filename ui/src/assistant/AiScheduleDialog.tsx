import { Sparkles, X } from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { listServiceTypes } from '../catalog/api'
import { useSession } from '../frame/session/sessionStore'
import { getDefaultTimeZone, listLocations } from '../locations/api'
import { AlertBox } from '../shared/AlertBox'
import { failureText } from '../shared/native'
import '../shared/modal.css'
import './assistant.css'
import { createReadyDrafts, type DraftProgress } from './draftCreation'
import { draftZone, type ZonedLocation } from './draftRequests'
import { createButtonLabel, nameFor, NO_DRAFTS_TEXT, pendingDraftCount } from './draftRules'
import { DraftCard } from './DraftCard'
import { parseScheduleRequest } from './parseRequests'
import type { ShiftDraft } from './parseTypes'

export interface AiScheduleDialogProps {
  /** Called once, after every ready draft was created. */
  onCreated: () => void
  onCancel: () => void
  /** Receives each series' background job id. */
  onSeriesQueued: (jobId: string) => void
}

interface NamedRecord {
  id: string
  name: string
}

type NamedLocation = NamedRecord & ZonedLocation

type Running = 'parse' | 'create' | null

const PLACEHOLDER = 'e.g. Jane every weekday 9–5 at Downtown, and Sam Saturdays 10–2'

/** Several shifts and series described in one sentence, reviewed, then created. */
export function AiScheduleDialog({ onCreated, onCancel, onSeriesQueued }: AiScheduleDialogProps) {
  const orgId = useSession((s) => s.orgId)
  const [text, setText] = useState('')
  const [drafts, setDrafts] = useState<ShiftDraft[] | null>(null)
  const [progress, setProgress] = useState<ReadonlyMap<number, DraftProgress>>(new Map())
  const [running, setRunning] = useState<Running>(null)
  const [error, setError] = useState('')
  const [serviceTypes, setServiceTypes] = useState<NamedRecord[]>([])
  const [locations, setLocations] = useState<NamedLocation[]>([])
  const [orgZone, setOrgZone] = useState<string | null>(null)
  const cancel = useRef(onCancel)
  cancel.current = onCancel

  useEffect(() => {
    if (!orgId) return
    let live = true
    // Names for display and zones for the one-off instants; a failure only
    // hides names (zones then come from the frame's cache).
    listServiceTypes()
      .then((list) => live && setServiceTypes(list))
      .catch((failure: unknown) => console.error('Service types could not be loaded', failure))
    listLocations()
      .then((list) => live && setLocations(list))
      .catch((failure: unknown) => console.error('Locations could not be loaded', failure))
    getDefaultTimeZone()
      .then((zone) => live && setOrgZone(typeof zone === 'string' ? zone : null))
      .catch((failure: unknown) => console.error('Organisation time zone could not be loaded', failure))
    return () => {
      live = false
    }
  }, [orgId])

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') cancel.current()
    }
    window.addEventListener('keydown', onKey)
    return () => window.removeEventListener('keydown', onKey)
  }, [])

  const busy = running !== null
  const isCreated = (index: number) => progress.get(index)?.done === true
  const pending = drafts === null ? 0 : pendingDraftCount(drafts, isCreated)

  async function generate() {
    const request = text.trim()
    if (request === '') return
    setError('')
    setRunning('parse')
    try {
      const answer = await parseScheduleRequest(request)
      setDrafts(answer)
      setProgress(new Map())
    } catch (failure) {
      setError(failureText(failure))
    } finally {
      setRunning(null)
    }
  }

  async function create() {
    if (!orgId || drafts === null) return
    setError('')
    setRunning('create')
    try {
      await createReadyDrafts(drafts, progress, {
        orgId,
        zoneFor: (draft) => draftZone(draft.locationId, locations, orgZone),
        onSeriesQueued,
        onProgress: (index, step) => setProgress((current) => new Map(current).set(index, step)),
      })
      onCreated()
    } catch (failure) {
      setError(failureText(failure))
    } finally {
      setRunning(null)
    }
  }

  return (
    <div className="modal-backdrop">
      <div className="modal-panel wide ai-schedule-panel" role="dialog" aria-modal="true" aria-label="AI Schedule">
        <div className="modal-header">
          <h2 className="modal-title ai-schedule-title">
            <Sparkles size={18} aria-hidden />
            AI Schedule
            <span className="ai-beta-badge">Beta</span>
          </h2>
          <button type="button" className="icon-button" aria-label="Close" title="Close" onClick={onCancel}>
            <X size={18} aria-hidden />
          </button>
        </div>
        <div className="modal-body ai-schedule-body">
          <p className="ai-schedule-note">
            Describe the schedule in plain language. It's drafted on your Mac — nothing leaves the device.{' '}
            <strong>Beta:</strong> always review every shift before creating.
          </p>
          <div className="ai-schedule-request">
            <textarea
              className="input"
              rows={2}
              aria-label="Schedule request"
              placeholder={PLACEHOLDER}
              value={text}
              onChange={(e) => setText(e.target.value)}
            />
            <button
              type="button"
              className="button primary"
              disabled={busy || text.trim() === ''}
              onClick={() => void generate()}
            >
              {running === 'parse' && drafts === null ? '…' : 'Generate'}
            </button>
          </div>
          {error !== '' && <AlertBox tone="error">{error}</AlertBox>}
          {drafts !== null && drafts.length === 0 && <p className="ai-schedule-empty">{NO_DRAFTS_TEXT}</p>}
          {drafts !== null && drafts.length > 0 && (
            <ul className="ai-draft-list" aria-label="Drafted shifts">
              {drafts.map((draft, index) => (
                <DraftCard
                  // The answer's order is the identity of a draft until the next Generate.
                  key={index}
                  draft={draft}
                  locationName={nameFor(draft.locationId, locations)}
                  serviceTypeName={nameFor(draft.serviceTypeId, serviceTypes)}
                  created={isCreated(index)}
                />
              ))}
            </ul>
          )}
        </div>
        <div className="modal-footer">
          <button type="button" className="button" onClick={onCancel}>
            Cancel
          </button>
          {drafts !== null && (
            <button
              type="button"
              className="button primary"
              disabled={busy || pending === 0}
              onClick={() => void create()}
            >
              {createButtonLabel(pending, running === 'create')}
            </button>
          )}
        </div>
      </div>
    </div>
  )
}
