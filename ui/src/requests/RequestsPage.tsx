import { RefreshCw, TriangleAlert, X } from 'lucide-react'
import { useMemo, useState } from 'react'
import { usePermissions } from '../frame/permissions'
import { serviceMessage } from '../shared/serviceMessage'
import {
  approveClaim,
  approveSwap,
  approveTimeOff,
  declineClaim,
  declineTimeOff,
  rejectSwap,
  type ClaimRow,
  type SwapRequest,
  type TimeOffRequest,
} from './api'
import { ClaimsTable, type Decision } from './ClaimsTable'
import { RequestsFilterBar } from './RequestsFilterBar'
import {
  chipCounts,
  claimHaystack,
  DECISION_CHIPS,
  decisionInChip,
  filterRows,
  requestCounts,
  SWAP_CHIPS,
  swapHaystack,
  swapInChip,
  timeOffHaystack,
  type DecisionChip,
  type SwapChip,
} from './requestRules'
import { conflictNotice, emptyText, shownCountText, type RequestKind } from './requestTexts'
import { SwapsTable, type SwapDecision } from './SwapsTable'
import { TimeOffTable } from './TimeOffTable'
import { useRequestLists } from './useRequestLists'
import './requests.css'

const TABS: ReadonlyArray<{ id: RequestKind; label: string }> = [
  { id: 'swaps', label: 'Shift Swaps' },
  { id: 'claims', label: 'Open Shifts' },
  { id: 'timeOff', label: 'Time Off' },
]

/**
 * `/swap-requests`: swaps, open-shift claims and time off awaiting a decision.
 * Swap decisions change the row in place; claim and time-off decisions
 * re-read every list, since the service may change other rows too (a claim's
 * approval declines the other claims on its shift). Nothing is kept when the
 * page is left.
 */
export function RequestsPage() {
  const permissions = usePermissions()
  const canManageSwaps = permissions.can('swaps.manage')
  const canManageClaims = permissions.can('claims.manage')
  const canManageTimeOff = permissions.can('time_off.manage')
  const lists = useRequestLists()
  const { swaps, claims, timeOff, loading, refreshing, reload, setSwapStatus } = lists

  const [tab, setTab] = useState<RequestKind>('swaps')
  const [search, setSearch] = useState('')
  const [swapChip, setSwapChip] = useState<SwapChip>('review')
  const [claimChip, setClaimChip] = useState<DecisionChip>('pending')
  const [timeOffChip, setTimeOffChip] = useState<DecisionChip>('pending')
  const [decidingId, setDecidingId] = useState<string | null>(null)
  const [openNoteId, setOpenNoteId] = useState<string | null>(null)
  const [error, setError] = useState<string | null>(null)
  const [conflict, setConflict] = useState<string | null>(null)

  const counts = useMemo(() => requestCounts(swaps, claims, timeOff), [swaps, claims, timeOff])
  const tabCount: Record<RequestKind, number> = { swaps: counts.swaps, claims: counts.claims, timeOff: counts.timeOff }

  const shownSwaps = useMemo(() => filterRows(swaps, swapChip, swapInChip, swapHaystack, search), [swaps, swapChip, search])
  const shownClaims = useMemo(
    () => filterRows(claims, claimChip, decisionInChip, claimHaystack, search),
    [claims, claimChip, search],
  )
  const shownTimeOff = useMemo(
    () => filterRows(timeOff, timeOffChip, decisionInChip, timeOffHaystack, search),
    [timeOff, timeOffChip, search],
  )

  // One decision at a time; a finishing decision only clears its own id.
  const begin = (id: string) => {
    setDecidingId(id)
    setError(null)
  }
  const finish = (id: string) => setDecidingId((current) => (current === id ? null : current))

  const decideSwap = async (row: SwapRequest, decision: SwapDecision) => {
    begin(row.id)
    try {
      if (decision === 'approve') {
        await approveSwap(row.id)
        setSwapStatus(row.id, 'approved')
      } else {
        await rejectSwap(row.id)
        setSwapStatus(row.id, 'rejected')
      }
    } catch (e) {
      setError(serviceMessage(e, decision === 'approve' ? 'Failed to approve' : 'Failed to reject'))
    } finally {
      finish(row.id)
    }
  }

  const decideClaim = async (row: ClaimRow, decision: Decision) => {
    begin(row.id)
    try {
      await (decision === 'approve' ? approveClaim(row.id) : declineClaim(row.id))
    } catch (e) {
      setError(serviceMessage(e, 'Failed to update claim'))
    }
    // Reloaded either way, to show the service's current state.
    await reload()
    finish(row.id)
  }

  const decideTimeOff = async (row: TimeOffRequest, decision: Decision) => {
    begin(row.id)
    setConflict(null)
    try {
      if (decision === 'approve') {
        const reply = await approveTimeOff(row.id)
        setConflict(conflictNotice(reply?.conflicting_shifts?.length ?? 0))
      } else {
        await declineTimeOff(row.id)
      }
    } catch (e) {
      setError(serviceMessage(e, 'Failed to update request'))
    }
    await reload()
    finish(row.id)
  }

  const now = Date.now()

  return (
    <div className="page requests-page">
      <div className="requests-header">
        <h1 className="page-title">Requests</h1>
        {counts.total > 0 && (
          <span className="requests-badge" role="img" aria-label={`${counts.total} awaiting a decision`}>
            {counts.total}
          </span>
        )}
        <button
          type="button"
          className="button requests-refresh"
          disabled={loading}
          onClick={() => void reload()}
        >
          <RefreshCw size={15} className={refreshing ? 'spin' : undefined} aria-hidden />
          Refresh
        </button>
      </div>

      {loading ? (
        <p className="requests-loading text-muted">Loading…</p>
      ) : (
        <>
          <div className="requests-tabs" role="tablist" aria-label="Request kinds">
            {TABS.map(({ id, label }) => (
              <button
                key={id}
                type="button"
                role="tab"
                id={`requests-tab-${id}`}
                aria-selected={id === tab}
                aria-controls="requests-tab-panel"
                className={id === tab ? 'requests-tab active' : 'requests-tab'}
                onClick={() => setTab(id)}
              >
                {label}
                {tabCount[id] > 0 && <span className="requests-tab-count">{tabCount[id]}</span>}
              </button>
            ))}
          </div>

          {error !== null && (
            <div className="requests-bar error" role="alert">
              <TriangleAlert size={16} aria-hidden />
              <span className="requests-bar-text">{error}</span>
              <button type="button" className="icon-button" aria-label="Dismiss" onClick={() => setError(null)}>
                <X size={14} aria-hidden />
              </button>
            </div>
          )}
          {conflict !== null && (
            <div className="requests-bar warning" role="status">
              <TriangleAlert size={16} aria-hidden />
              <span className="requests-bar-text">{conflict}</span>
              <button type="button" className="icon-button" aria-label="Dismiss" onClick={() => setConflict(null)}>
                <X size={14} aria-hidden />
              </button>
            </div>
          )}

          <div id="requests-tab-panel" role="tabpanel" aria-labelledby={`requests-tab-${tab}`} className="requests-panel">
            {tab === 'swaps' && (
              <>
                <RequestsFilterBar
                  search={search}
                  onSearch={setSearch}
                  countText={shownCountText('swaps', shownSwaps.length)}
                  chips={SWAP_CHIPS}
                  chip={swapChip}
                  chipCounts={chipCounts(swaps, SWAP_CHIPS, swapInChip)}
                  onChip={setSwapChip}
                />
                <SwapsTable
                  rows={shownSwaps}
                  canManage={canManageSwaps}
                  decidingId={decidingId}
                  openNoteId={openNoteId}
                  empty={emptyText('swaps', swapChip === 'review')}
                  now={now}
                  onToggleNote={(id) => setOpenNoteId((open) => (open === id ? null : id))}
                  onDecide={(row, decision) => void decideSwap(row, decision)}
                />
              </>
            )}
            {tab === 'claims' && (
              <>
                <RequestsFilterBar
                  search={search}
                  onSearch={setSearch}
                  countText={shownCountText('claims', shownClaims.length)}
                  chips={DECISION_CHIPS}
                  chip={claimChip}
                  chipCounts={chipCounts(claims, DECISION_CHIPS, decisionInChip)}
                  onChip={setClaimChip}
                />
                <ClaimsTable
                  rows={shownClaims}
                  canManage={canManageClaims}
                  decidingId={decidingId}
                  empty={emptyText('claims', claimChip === 'pending')}
                  now={now}
                  onDecide={(row, decision) => void decideClaim(row, decision)}
                />
              </>
            )}
            {tab === 'timeOff' && (
              <>
                <RequestsFilterBar
                  search={search}
                  onSearch={setSearch}
                  countText={shownCountText('timeOff', shownTimeOff.length)}
                  chips={DECISION_CHIPS}
                  chip={timeOffChip}
                  chipCounts={chipCounts(timeOff, DECISION_CHIPS, decisionInChip)}
                  onChip={setTimeOffChip}
                />
                <TimeOffTable
                  rows={shownTimeOff}
                  canManage={canManageTimeOff}
                  decidingId={decidingId}
                  empty={emptyText('timeOff', timeOffChip === 'pending')}
                  now={now}
                  onDecide={(row, decision) => void decideTimeOff(row, decision)}
                />
              </>
            )}
          </div>
        </>
      )}
    </div>
  )
}
