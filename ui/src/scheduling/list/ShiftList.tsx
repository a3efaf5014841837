import { ChevronLeft, ChevronRight, Download } from 'lucide-react'
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { useFeatureFlags } from '../../frame/featureFlags'
import { usePermissions } from '../../frame/permissions'
import { AlertBox } from '../../shared/AlertBox'
import { ConfirmDialog } from '../../shared/ConfirmDialog'
import { exportShiftsCsv, listShiftDetails } from '../api'
import type { ShiftDetailRow } from '../types'
import { BulkActionBar } from './BulkActionBar'
import { approveAll, cancelEach, publishEach } from './bulkActions'
import { defaultRange, rangeInstants, type DateRange } from './deviceRange'
import type { RunOutcome } from './limitedRunner'
import {
  allSelectedText,
  countText,
  DELETE_MESSAGE,
  deleteTitle,
  exportFileName,
  exportLabel,
  failureNotice,
  pageSelectedText,
  selectAllMatchingLabel,
  type BulkAction,
} from './listTexts'
import { clampPage, footerText, pageCount, pageRows } from './paging'
import { saveTextFile } from './saveTextFile'
import {
  EMPTY_SELECTION,
  effectiveIds,
  isSelected as isSelectedIn,
  pageCheckState,
  selectAllBand,
  selectAllMatching,
  togglePage,
  toggleRow,
  type Selection,
} from './selection'
import { DEFAULT_FILTER, filterShiftRows, rowHaystack, shiftFilterOptions, type ShiftFilter } from './shiftFilter'
import { ShiftListFilterBar } from './ShiftListFilterBar'
import { ShiftListTable } from './ShiftListTable'
import './shiftList.css'

interface ShiftListProps {
  /** Opens the shift's details; receives the shift id. */
  onOpenShift(id: string): void
  /** Any change reloads the rows, keeping dates and filters. */
  refreshKey?: unknown
  /** The dates the list opens with; today and 90 days on when absent. */
  initialRange?: DateRange
}

/**
 * The schedule's List view: shifts of a date range with worked against
 * scheduled time, filtered in the client, 25 to a page, with bulk approval,
 * publishing, cancelling and CSV export of the selection.
 */
export function ShiftList({ onOpenShift, refreshKey, initialRange }: ShiftListProps) {
  const { canEdit } = usePermissions()
  const clientsEnabled = useFeatureFlags((s) => s.clientsEnabled)
  const [range, setRangeState] = useState<DateRange>(() => initialRange ?? defaultRange(new Date()))
  const [rows, setRows] = useState<ShiftDetailRow[]>([])
  const [loading, setLoading] = useState(true)
  const [filter, setFilterState] = useState<ShiftFilter>(DEFAULT_FILTER)
  const [page, setPage] = useState(1)
  const [selection, setSelection] = useState<Selection>(EMPTY_SELECTION)
  const [busy, setBusy] = useState(false)
  const [confirmDelete, setConfirmDelete] = useState(false)
  const [notice, setNotice] = useState<string | null>(null)
  const [reloadTick, setReloadTick] = useState(0)
  const loadSeq = useRef(0)

  const instants = rangeInstants(range)
  const from = instants?.from
  const to = instants?.to
  useEffect(() => {
    if (from === undefined || to === undefined) return
    // Only the latest load may write; an older reply arriving late is dropped.
    const seq = ++loadSeq.current
    setLoading(true)
    listShiftDetails(from, to)
      .then((loaded) => {
        if (seq === loadSeq.current) setRows(loaded)
      })
      .catch((e: unknown) => console.error('Shift list could not be loaded', e))
      .finally(() => {
        if (seq === loadSeq.current) setLoading(false)
      })
  }, [from, to, refreshKey, reloadTick])
  const reload = useCallback(() => setReloadTick((t) => t + 1), [])

  // A new search, filter or range starts again on page 1 with nothing selected.
  const setFilter = useCallback((next: ShiftFilter) => {
    setFilterState(next)
    setPage(1)
    setSelection(EMPTY_SELECTION)
  }, [])
  const setRange = useCallback((next: DateRange) => {
    setRangeState(next)
    setPage(1)
    setSelection(EMPTY_SELECTION)
  }, [])

  const haystacks = useMemo(() => rows.map(rowHaystack), [rows])
  const options = useMemo(() => shiftFilterOptions(rows), [rows])
  const filtered = useMemo(() => filterShiftRows(rows, haystacks, filter), [rows, haystacks, filter])
  const filteredIds = useMemo(() => filtered.map((r) => r.shift_id), [filtered])
  const shownPage = clampPage(page, filtered.length)
  const pageOfRows = useMemo(() => pageRows(filtered, shownPage), [filtered, shownPage])
  const pageIds = useMemo(() => pageOfRows.map((r) => r.shift_id), [pageOfRows])

  const selectedIds = useMemo(() => effectiveIds(selection, filteredIds), [selection, filteredIds])
  const draftIds = useMemo(
    () => filtered.filter((r) => r.status === 'draft' && isSelectedIn(selection, r.shift_id)).map((r) => r.shift_id),
    [filtered, selection],
  )
  const band = selectAllBand(selection, pageIds, filtered.length)

  const isSelected = useCallback((id: string) => isSelectedIn(selection, id), [selection])
  const onToggleRow = useCallback((id: string) => setSelection((s) => toggleRow(s, id, filteredIds)), [filteredIds])
  const onTogglePage = useCallback(
    () => setSelection((s) => togglePage(s, pageIds, filteredIds)),
    [pageIds, filteredIds],
  )

  const exportIds = async (ids: readonly string[]) => {
    if (ids.length === 0) return
    setBusy(true)
    try {
      const csv = await exportShiftsCsv([...ids])
      saveTextFile(exportFileName(new Date()), csv, 'text/csv')
    } catch (e) {
      console.error('Shift export failed', e)
    } finally {
      setBusy(false)
    }
  }

  // Every bulk change ends by clearing the selection and reloading, so the
  // table shows what the service now holds; failures are reported above it.
  const runBulk = async (action: BulkAction, ids: readonly string[], run: () => Promise<RunOutcome>) => {
    setBusy(true)
    setNotice(null)
    const outcome = await run()
    if (outcome.failed > 0) setNotice(failureNotice(action, outcome.failed, ids.length, outcome.firstError ?? ''))
    setBusy(false)
    setConfirmDelete(false)
    setSelection(EMPTY_SELECTION)
    reload()
  }

  const onApprove = (kind: 'payroll' | 'billing' | 'both') => {
    const ids = selectedIds
    const types = kind === 'both' ? (['payroll', 'billing'] as const) : ([kind] as const)
    void runBulk(kind, ids, () => approveAll(ids, types))
  }
  const onPublish = () => {
    const ids = draftIds
    void runBulk('publish', ids, () => publishEach(ids))
  }
  const onConfirmDelete = () => {
    const ids = selectedIds
    void runBulk('delete', ids, () => cancelEach(ids))
  }

  const pages = pageCount(filtered.length)
  return (
    <div className="shift-list">
      <ShiftListFilterBar
        filter={filter}
        onFilterChange={setFilter}
        range={range}
        onRangeChange={setRange}
        options={options}
        clientsEnabled={clientsEnabled}
        count={countText(loading, filtered.length)}
      />

      {notice !== null && (
        <div className="shift-list-notice">
          <AlertBox tone="error">
            {notice}{' '}
            <button type="button" className="link-button" onClick={() => setNotice(null)}>
              Dismiss
            </button>
          </AlertBox>
        </div>
      )}

      {band !== null && (
        <div className="shift-list-band" role="status">
          {band.kind === 'offer' ? (
            <>
              {pageSelectedText(band.onPage)}{' '}
              <button type="button" className="link-button" onClick={() => setSelection(selectAllMatching)}>
                {selectAllMatchingLabel(band.matching)}
              </button>
            </>
          ) : (
            <>
              {allSelectedText(band.matching)}{' '}
              <button type="button" className="link-button" onClick={() => setSelection(EMPTY_SELECTION)}>
                Clear selection
              </button>
            </>
          )}
        </div>
      )}

      <ShiftListTable
        rows={pageOfRows}
        isSelected={isSelected}
        pageState={pageCheckState(selection, pageIds)}
        onTogglePage={onTogglePage}
        onToggleRow={onToggleRow}
        onOpen={onOpenShift}
        showClient={clientsEnabled}
        loading={loading && rows.length === 0}
        nothingLoaded={rows.length === 0}
      />

      <div className="shift-list-footer">
        <span className="text-muted">{footerText(filtered.length, shownPage)}</span>
        <div className="shift-list-pager">
          <button
            type="button"
            className="icon-button"
            aria-label="Previous page"
            disabled={shownPage <= 1}
            onClick={() => setPage(shownPage - 1)}
          >
            <ChevronLeft size={16} aria-hidden />
          </button>
          <span>
            Page {shownPage} of {pages}
          </span>
          <button
            type="button"
            className="icon-button"
            aria-label="Next page"
            disabled={shownPage >= pages}
            onClick={() => setPage(shownPage + 1)}
          >
            <ChevronRight size={16} aria-hidden />
          </button>
        </div>
      </div>

      {selectedIds.length > 0 ? (
        <BulkActionBar
          count={selectedIds.length}
          drafts={draftIds.length}
          canEdit={canEdit}
          busy={busy}
          onApprove={onApprove}
          onExport={() => void exportIds(selectedIds)}
          onPublish={onPublish}
          onDelete={() => setConfirmDelete(true)}
          onClear={() => setSelection(EMPTY_SELECTION)}
        />
      ) : (
        filtered.length > 0 && (
          <button
            type="button"
            className="button primary shift-list-export"
            disabled={busy}
            onClick={() => void exportIds(filteredIds)}
          >
            <Download size={16} aria-hidden />
            {exportLabel(filtered.length)}
          </button>
        )
      )}

      {confirmDelete && (
        <ConfirmDialog
          title={deleteTitle(selectedIds.length)}
          message={DELETE_MESSAGE}
          confirmLabel={busy ? 'Deleting…' : 'Delete'}
          danger
          busy={busy}
          onConfirm={onConfirmDelete}
          onCancel={() => setConfirmDelete(false)}
        />
      )}
    </div>
  )
}
