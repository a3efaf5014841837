import { ChevronLeft, ChevronRight, Copy, Plus, Sparkles } from 'lucide-react'
import { dayHeaderText, SCHEDULE_VIEWS, weekRangeText, type ScheduleView } from './schedulePageRules'
import './schedulePage.css'

interface SchedulePageHeaderProps {
  view: ScheduleView
  onViewChange: (view: ScheduleView) => void
  weekStart: Date
  shownDay: Date
  onStep: (direction: -1 | 1) => void
  onToday: () => void
  onCopyLastWeek: () => void
  /** Shown only when given: the on-device model answered that it is available. */
  onAiSchedule?: () => void
  /** Opens the New shift dialog for today. */
  onNewShift: () => void
}

/** The schedule's toolbar: the view switch, the shown dates and the page's actions. */
export function SchedulePageHeader({
  view,
  onViewChange,
  weekStart,
  shownDay,
  onStep,
  onToday,
  onCopyLastWeek,
  onAiSchedule,
  onNewShift,
}: SchedulePageHeaderProps) {
  const unit = view === 'day' ? 'day' : 'week'
  return (
    <div className="schedule-header">
      <h1 className="page-title">Schedule</h1>
      <div className="schedule-view-switch" role="group" aria-label="View">
        {SCHEDULE_VIEWS.map((option) => (
          <button
            key={option.value}
            type="button"
            className={option.value === view ? 'schedule-view-option active' : 'schedule-view-option'}
            aria-pressed={option.value === view}
            onClick={() => onViewChange(option.value)}
          >
            {option.label}
          </button>
        ))}
      </div>
      {view !== 'list' && (
        <div className="schedule-dates">
          <button type="button" className="icon-button" aria-label={`Previous ${unit}`} onClick={() => onStep(-1)}>
            <ChevronLeft size={16} aria-hidden />
          </button>
          <span className="schedule-dates-text">{view === 'day' ? dayHeaderText(shownDay) : weekRangeText(weekStart)}</span>
          <button type="button" className="icon-button" aria-label={`Next ${unit}`} onClick={() => onStep(1)}>
            <ChevronRight size={16} aria-hidden />
          </button>
          <button type="button" className="button" onClick={onToday}>
            Today
          </button>
        </div>
      )}
      <div className="schedule-actions">
        {view === 'board' && (
          <button type="button" className="button" onClick={onCopyLastWeek}>
            <Copy size={16} aria-hidden />
            Copy last week
          </button>
        )}
        {onAiSchedule !== undefined && (
          <button type="button" className="button" onClick={onAiSchedule}>
            <Sparkles size={16} aria-hidden />
            AI Schedule
          </button>
        )}
        <button
          type="button"
          className="button primary"
          onClick={onNewShift}
        >
          <Plus size={16} aria-hidden />
          New Shift
        </button>
      </div>
    </div>
  )
}
