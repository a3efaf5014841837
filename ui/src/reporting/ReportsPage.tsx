import { Download, LoaderCircle, Printer } from 'lucide-react'
import { useRef, useState } from 'react'
import { useFeatureFlags } from '../frame/featureFlags'
import { orgTimeZone } from '../frame/timeZones'
import { runReport, type ReportKind } from './api'
import { downloadCsv } from './csv'
import { RangeFields } from './RangeFields'
import { offeredReportKinds, reportFileName, reportKindInfo } from './reportKinds'
import { reportRange, thisMonth, type DateRange } from './reportRange'
import { reportCsv, reportTable, type LoadedReport } from './reportTable'
import { ReportView } from './ReportView'
import './reports.css'

interface RunResult {
  report: LoadedReport
  /** The dates as typed when the report ran: its subtitle and file name. */
  range: DateRange
}

const EMPTY_TEXT = 'Select a report type and date range, then click Run Report.'
const VARIANCE_NOTE = ' \u00b7 worked vs scheduled, \u00b110 min tolerance'

/** `/reports`: one of five service reports over a date range, as a table, a CSV file or a printout. */
export function ReportsPage() {
  const clientsEnabled = useFeatureFlags((s) => s.clientsEnabled)
  const kinds = offeredReportKinds(clientsEnabled)
  const [chosen, setChosen] = useState<ReportKind>('staff_hours')
  const kind = kinds.some((info) => info.id === chosen) ? chosen : 'staff_hours'
  const [range, setRange] = useState<DateRange>(() => thisMonth(new Date()))
  const [loading, setLoading] = useState(false)
  const [result, setResult] = useState<RunResult | null>(null)
  const runId = useRef(0)

  const run = async () => {
    const id = ++runId.current
    setResult(null)
    const instants = reportRange(range)
    if (instants === null) return
    const ranRange = range
    setLoading(true)
    try {
      const rows = await runReport(kind, instants)
      if (id === runId.current) setResult({ report: { kind, rows } as LoadedReport, range: ranRange })
    } catch (error) {
      console.error('Report could not be loaded', error)
    } finally {
      if (id === runId.current) setLoading(false)
    }
  }

  const shown = result !== null && result.report.kind === kind && result.report.rows.length > 0 ? result : null
  const zone = orgTimeZone()

  const exportCsv = () => {
    if (shown === null) return
    const csv = reportCsv(shown.report, zone)
    downloadCsv(reportFileName(shown.report.kind, shown.range.from, shown.range.to), csv.header, csv.rows)
  }

  return (
    <div className="page reports-page">
      <div className="report-header">
        <h1 className="page-title">Reports</h1>
        {shown !== null && (
          <div className="report-header-actions">
            <button type="button" className="button" onClick={exportCsv}>
              <Download size={16} aria-hidden />
              Export CSV
            </button>
            <button type="button" className="button report-print-button" onClick={() => window.print()}>
              <Printer size={16} aria-hidden />
              Print
            </button>
          </div>
        )}
      </div>

      <form
        className="report-filters"
        aria-label="Report filters"
        onSubmit={(e) => {
          e.preventDefault()
          void run()
        }}
      >
        <label className="report-field">
          <span>Report type</span>
          <select className="input" value={kind} onChange={(e) => setChosen(e.target.value as ReportKind)}>
            {kinds.map((info) => (
              <option key={info.id} value={info.id}>
                {info.label}
              </option>
            ))}
          </select>
        </label>
        <RangeFields range={range} onChange={setRange} />
        <button type="submit" className="button primary" disabled={loading}>
          {loading && <LoaderCircle className="spin" size={16} aria-hidden />}
          {loading ? 'Running\u2026' : 'Run Report'}
        </button>
      </form>

      {shown !== null ? (
        <ReportView
          title={reportKindInfo(shown.report.kind).label}
          subtitle={`${shown.range.from} \u2013 ${shown.range.to}${shown.report.kind === 'variance' ? VARIANCE_NOTE : ''}`}
          table={reportTable(shown.report, zone)}
          varianceRows={shown.report.kind === 'variance' ? shown.report.rows : null}
        />
      ) : (
        !loading && <p className="report-empty text-muted">{EMPTY_TEXT}</p>
      )}
    </div>
  )
}
