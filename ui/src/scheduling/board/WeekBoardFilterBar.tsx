interface WeekBoardFilterBarProps {
  text: string
  onText: (text: string) => void
  hideWithoutShifts: boolean
  onHideWithoutShifts: (hide: boolean) => void
}

export const DRAG_HINT = 'Drag across days to move · drag between rows to reassign'

/** The staff filter above the board, with the drag hint at the right. */
export function WeekBoardFilterBar({ text, onText, hideWithoutShifts, onHideWithoutShifts }: WeekBoardFilterBarProps) {
  return (
    <div className="week-board-filters">
      <input
        className="input week-board-filter-input"
        type="search"
        placeholder="Filter staff…"
        aria-label="Filter staff"
        value={text}
        onChange={(event) => onText(event.target.value)}
      />
      <label className="week-board-hide">
        <input
          type="checkbox"
          checked={hideWithoutShifts}
          onChange={(event) => onHideWithoutShifts(event.target.checked)}
        />
        Hide staff without shifts
      </label>
      <span className="week-board-hint">{DRAG_HINT}</span>
    </div>
  )
}
