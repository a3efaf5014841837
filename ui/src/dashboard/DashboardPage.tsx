import { LayoutDashboard, Plus } from 'lucide-react'
import { lazy, Suspense, useMemo, useState } from 'react'
import { usePermissions } from '../frame/permissions'
import { OwnerSetupChecklist } from '../frame/onboarding/OwnerSetupChecklist'
import { reportRange } from '../reporting/reportRange'
import { initialRange, type DashboardRange } from './dashboardRange'
import { appendWidget, applyPositions, removeWidget, visiblePlacements, type Position } from './layout'
import { RangePicker } from './RangePicker'
import { useDashboardLayout } from './useDashboardLayout'
import { WidgetPalette } from './WidgetPalette'
import type { WidgetType } from './widgetRegistry'
import './dashboard.css'

// The grid, its widgets and their charts arrive on first use.
const DashboardGrid = lazy(() => import('./DashboardGrid'))

const LOADING = <p className="dashboard-state text-muted">Loading dashboard…</p>

/** `/dashboard`: the user's own board of figures and charts over a chosen range. */
export function DashboardPage() {
  const isManager = usePermissions().isManager
  const { layout, change } = useDashboardLayout(isManager)
  const [range, setRange] = useState<DashboardRange>(() => initialRange(new Date()))
  const [editing, setEditing] = useState(false)
  const [paletteOpen, setPaletteOpen] = useState(false)
  const instants = useMemo(() => reportRange(range), [range])
  const placements = useMemo(() => visiblePlacements(layout ?? [], isManager), [layout, isManager])

  const add = (type: WidgetType) => {
    change((current) => appendWidget(current, type, Date.now()))
    setPaletteOpen(false)
  }
  const remove = (i: string) => change((current) => removeWidget(current, i))
  const move = (positions: Position[]) => change((current) => applyPositions(current, positions))
  const toggleEditing = () => {
    if (editing) setPaletteOpen(false)
    setEditing(!editing)
  }

  return (
    <div className="page dashboard-page">
      <OwnerSetupChecklist />
      <div className="dashboard-header">
        <h1 className="page-title dashboard-title">
          <LayoutDashboard size={22} aria-hidden />
          Dashboard
        </h1>
        <div className="dashboard-controls">
          <RangePicker range={range} onChange={setRange} />
          {editing && (
            <button type="button" className="button" aria-expanded={paletteOpen} onClick={() => setPaletteOpen(!paletteOpen)}>
              <Plus size={16} aria-hidden />
              Add widget
            </button>
          )}
          <button type="button" className={editing ? 'button primary' : 'button'} onClick={toggleEditing}>
            {editing ? 'Done' : 'Edit'}
          </button>
        </div>
      </div>

      {paletteOpen && <WidgetPalette isManager={isManager} onAdd={add} />}

      {layout === null ? (
        LOADING
      ) : placements.length === 0 ? (
        <div className="dashboard-state">
          <p className="text-muted">Your dashboard is empty.</p>
          <button
            type="button"
            className="link-button"
            onClick={() => {
              setEditing(true)
              setPaletteOpen(true)
            }}
          >
            Add your first widget
          </button>
        </div>
      ) : (
        <Suspense fallback={LOADING}>
          <DashboardGrid
            placements={placements}
            editing={editing}
            onPositions={move}
            onRemove={remove}
            range={range}
            instants={instants}
          />
        </Suspense>
      )}
    </div>
  )
}
