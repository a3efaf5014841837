import { useId } from 'react'
import { SearchableSelect } from '../../shared/SearchableSelect'
import type { SelectOption } from '../../shared/searchableSelect'
import { WEEKDAY_CODES } from '../recurrence'
import type { RecurrenceChoice, RecurrenceEnd, RecurrenceFrequency, WeekdayCode } from '../types'

const FREQUENCIES: SelectOption[] = [
  { value: 'none', label: 'Does not repeat' },
  { value: 'daily', label: 'Daily' },
  { value: 'weekly', label: 'Weekly' },
  { value: 'biweekly', label: 'Every 2 weeks' },
  { value: 'monthly', label: 'Monthly' },
]

const DAY_LABELS: Record<WeekdayCode, string> = {
  MO: 'Mon',
  TU: 'Tue',
  WE: 'Wed',
  TH: 'Thu',
  FR: 'Fri',
  SA: 'Sat',
  SU: 'Sun',
}

/** A toggle removes the day when present, else appends it (order of switching on is kept). */
export function toggleWeekday(days: readonly WeekdayCode[], code: WeekdayCode): WeekdayCode[] {
  return days.includes(code) ? days.filter((day) => day !== code) : [...days, code]
}

interface RepeatSectionProps {
  repeat: RecurrenceChoice
  minStaffText: string
  onRepeatChange: (repeat: RecurrenceChoice) => void
  onMinStaffChange: (text: string) => void
}

/** "Repeats", the weekday toggles, "Ends" and "Min. staff required". */
export function RepeatSection({ repeat, minStaffText, onRepeatChange, onMinStaffChange }: RepeatSectionProps) {
  const id = useId()
  const set = (patch: Partial<RecurrenceChoice>) => onRepeatChange({ ...repeat, ...patch })
  const weekly = repeat.freq === 'weekly' || repeat.freq === 'biweekly'
  return (
    <>
      <div className="field">
        <label htmlFor={`${id}-freq`}>Repeats</label>
        <SearchableSelect
          id={`${id}-freq`}
          searchable={false}
          options={FREQUENCIES}
          value={repeat.freq}
          onChange={(freq) => set({ freq: freq as RecurrenceFrequency })}
        />
      </div>
      {weekly && (
        <div className="field">
          <span className="field-caption">Repeat on</span>
          <div className="weekday-toggles" role="group" aria-label="Repeat on">
            {WEEKDAY_CODES.map((code) => (
              <button
                key={code}
                type="button"
                className={`weekday-toggle${repeat.weekDays.includes(code) ? ' on' : ''}`}
                aria-pressed={repeat.weekDays.includes(code)}
                onClick={() => set({ weekDays: toggleWeekday(repeat.weekDays, code) })}
              >
                {DAY_LABELS[code]}
              </button>
            ))}
          </div>
        </div>
      )}
      {repeat.freq !== 'none' && (
        <>
          <fieldset className="field editor-ends">
            <legend>Ends</legend>
            {(['never', 'on_date', 'after'] as RecurrenceEnd[]).map((endType) => (
              <label key={endType} className="checkbox-line">
                <input
                  type="radio"
                  name={`${id}-ends`}
                  checked={repeat.endType === endType}
                  onChange={() => set({ endType })}
                />
                {endType === 'never' ? 'Never' : endType === 'on_date' ? 'On date' : 'After N occurrences'}
                {endType === 'on_date' && repeat.endType === 'on_date' && (
                  <input
                    className="input editor-inline-input"
                    type="date"
                    aria-label="End date"
                    value={repeat.endDate}
                    onChange={(event) => set({ endDate: event.target.value })}
                  />
                )}
                {endType === 'after' && repeat.endType === 'after' && (
                  <>
                    <input
                      className="input editor-number"
                      type="number"
                      min={1}
                      max={365}
                      aria-label="Occurrences"
                      value={Number.isNaN(repeat.endCount) ? '' : repeat.endCount}
                      onChange={(event) => set({ endCount: Number(event.target.value) })}
                    />
                    <span className="text-muted">times</span>
                  </>
                )}
              </label>
            ))}
          </fieldset>
          <div className="field">
            <label htmlFor={`${id}-min`}>Min. staff required</label>
            <input
              id={`${id}-min`}
              className="input editor-number"
              type="number"
              min={1}
              value={minStaffText}
              onChange={(event) => onMinStaffChange(event.target.value)}
            />
          </div>
        </>
      )}
    </>
  )
}
