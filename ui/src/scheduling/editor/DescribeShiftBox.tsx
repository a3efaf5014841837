import { useState } from 'react'
import { parseShiftRequest } from '../../assistant/parseRequests'
import type { ShiftDraft } from '../../assistant/parseTypes'
import { failureText } from '../../shared/native'

interface DescribeShiftBoxProps {
  /** Receives the parsed draft; the form applies the fields it carries. */
  onParsed: (draft: ShiftDraft) => void
}

/** "Describe the shift": one sentence, parsed on the device, fills the form. */
export function DescribeShiftBox({ onParsed }: DescribeShiftBoxProps) {
  const [text, setText] = useState('')
  const [working, setWorking] = useState(false)
  const [error, setError] = useState('')

  const fill = async () => {
    const request = text.trim()
    if (working || request === '') return
    setWorking(true)
    setError('')
    try {
      onParsed(await parseShiftRequest(request))
    } catch (failure) {
      setError(failureText(failure))
    } finally {
      setWorking(false)
    }
  }

  return (
    <div className="describe-box">
      <label className="field-caption" htmlFor="describe-shift-input">
        Describe the shift
      </label>
      <div className="describe-line">
        <input
          id="describe-shift-input"
          className="input"
          placeholder="e.g. Mon–Fri 9–5 at Downtown"
          value={text}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault()
              void fill()
            }
          }}
        />
        <button type="button" className="button" disabled={working || text.trim() === ''} onClick={() => void fill()}>
          {working ? '…' : 'Fill'}
        </button>
      </div>
      <p className="small text-muted editor-hint">
        Parsed on your Mac — nothing leaves the device. Review the fields before saving.
      </p>
      {error !== '' && <p className="small text-danger editor-hint">{error}</p>}
    </div>
  )
}
