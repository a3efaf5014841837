import { useId } from 'react'
import { Modal } from '../shared/Modal'
import { SERIES_SCOPES } from './labels'
import type { SeriesScope } from './types'
import './seriesScopeChooser.css'

export type SeriesAction = 'edit' | 'publish' | 'assign' | 'unassign'

interface SeriesScopeChooserProps {
  action: SeriesAction
  /** The staff member of an assign or unassign; "this person" when not given. */
  staffName?: string
  onSelect: (scope: SeriesScope) => void
  onCancel: () => void
}

const TITLES: Record<SeriesAction, string> = {
  edit: 'Edit recurring shift',
  publish: 'Publish recurring shift',
  assign: 'Assign staff',
  unassign: 'Unassign staff',
}

function question(action: SeriesAction, name: string): string {
  switch (action) {
    case 'edit':
      return 'Which shifts do you want to edit?'
    case 'publish':
      return 'Which shifts do you want to publish?'
    case 'assign':
      return `Which shifts do you want to assign ${name} to?`
    case 'unassign':
      return `Which shifts do you want to unassign ${name} from?`
  }
}

/** Asks which occurrences of a series an action reaches; choosing runs it, Cancel drops it. */
export function SeriesScopeChooser({ action, staffName, onSelect, onCancel }: SeriesScopeChooserProps) {
  const name = staffName === undefined || staffName === '' ? 'this person' : staffName
  const idPrefix = useId()
  return (
    <Modal
      title={TITLES[action]}
      onClose={onCancel}
      footer={
        <button type="button" className="button" onClick={onCancel}>
          Cancel
        </button>
      }
    >
      <p className="series-scope-question">This shift is part of a series. {question(action, name)}</p>
      <div className="series-scope-options">
        {SERIES_SCOPES.map((scope) => (
          <button
            key={scope.value}
            type="button"
            className="series-scope-option"
            autoFocus={scope.value === 'this_only'}
            aria-describedby={`${idPrefix}-${scope.value}`}
            onClick={() => onSelect(scope.value)}
          >
            <span className="series-scope-label">{scope.label}</span>
            <span id={`${idPrefix}-${scope.value}`} aria-hidden className="series-scope-description">
              {scope.description}
            </span>
          </button>
        ))}
      </div>
    </Modal>
  )
}
