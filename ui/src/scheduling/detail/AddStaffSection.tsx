import { useState } from 'react'
import type { StaffRecommendation } from '../types'
import { RecommendationCard } from './RecommendationCard'
import { LOADING_TEXT, MORE_TEXT, NO_MATCH_TEXT, recommendedList, searchCandidates } from './recommendations'

interface AddStaffSectionProps {
  recommendations: readonly StaffRecommendation[]
  loading: boolean
  /** An assignment is being sent; the cards wait for it. */
  assigning: boolean
  /** The service's text of the last failed assign. */
  error: string | null
  onAssign: (candidate: StaffRecommendation) => void
}

/** The service's best candidates, or every candidate matching the search; a click assigns. */
export function AddStaffSection({ recommendations, loading, assigning, error, onAssign }: AddStaffSectionProps) {
  const [search, setSearch] = useState('')
  const list = recommendedList(recommendations)
  const matches = search === '' ? [] : searchCandidates(recommendations, search)
  const cards = (rows: readonly StaffRecommendation[]) =>
    rows.map((row) => <RecommendationCard key={row.staff_id} candidate={row} onAssign={onAssign} disabled={assigning} />)

  return (
    <section className="shift-panel-section" aria-label="Add staff">
      <h3 className="shift-panel-section-title">Add staff</h3>
      <input
        type="search"
        className="input"
        placeholder="Search all staff…"
        aria-label="Search all staff"
        value={search}
        onChange={(e) => setSearch(e.target.value)}
      />
      {error !== null && (
        <p className="shift-panel-error" role="alert">
          {error}
        </p>
      )}
      {search !== '' ? (
        matches.length === 0 ? (
          <p className="shift-panel-empty">{NO_MATCH_TEXT}</p>
        ) : (
          <div className="recommendation-list">{cards(matches)}</div>
        )
      ) : (
        <>
          <p className="shift-panel-subtitle">Recommended</p>
          {loading ? (
            <p className="shift-panel-empty">{LOADING_TEXT}</p>
          ) : list.emptyText !== null ? (
            <p className="shift-panel-empty">{list.emptyText}</p>
          ) : (
            <>
              <div className="recommendation-list">{cards(list.shown)}</div>
              {list.more && <p className="shift-panel-hint">{MORE_TEXT}</p>}
            </>
          )}
        </>
      )}
    </section>
  )
}
