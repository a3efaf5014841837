import { ArrowLeft, Mail, Phone } from 'lucide-react'
import { useCallback, useEffect, useMemo, useState } from 'react'
import { Link, useParams } from 'react-router'
import { listServiceTypes } from '../catalog/api'
import { listClients } from '../clients/api'
import { listShiftsForStaff } from '../scheduling/api'
import type { Shift } from '../scheduling/types'
import { getAvailability, getStaff, type AvailabilityWindow, type Staff } from './api'
import { DetailPageLayout } from './StaffDetailPageLayout'
import { DetailSection } from './StaffDetailPageSection'
import { availabilityLetters, staffShiftSubtitle } from './staffDetailText'
import { initial } from './staffList'

const NO_NAMES: ReadonlyMap<string, string> = new Map()

/** `/staff/:id`: one staff member's particulars and seven days of their shifts. */
export function StaffDetailPage() {
  const id = useParams().id ?? ''
  // A new id starts afresh: no record, names or window of the previous person.
  return <StaffDetail key={id} id={id} />
}

function StaffDetail({ id }: { id: string }) {
  const [staff, setStaff] = useState<Staff | null>(null)
  const [availability, setAvailability] = useState<AvailabilityWindow[]>([])
  const [clientNames, setClientNames] = useState(NO_NAMES)
  const [serviceTypeNames, setServiceTypeNames] = useState(NO_NAMES)

  useEffect(() => {
    // Only the record is needed to show the page; the rest fill in or stay empty.
    getStaff(id)
      .then(setStaff)
      .catch((e: unknown) => console.error('Staff member could not be loaded', e))
    getAvailability(id)
      .then(setAvailability)
      .catch((e: unknown) => console.error('Availability could not be loaded', e))
    listClients()
      .then((rows) => setClientNames(new Map(rows.map((c) => [c.id, c.full_name]))))
      .catch((e: unknown) => console.error('Clients could not be loaded', e))
    listServiceTypes()
      .then((rows) => setServiceTypeNames(new Map(rows.map((t) => [t.id, t.name]))))
      .catch((e: unknown) => console.error('Service types could not be loaded', e))
  }, [id])

  const loadShifts = useCallback((from: string, to: string) => listShiftsForStaff(id, from, to), [id])
  const subtitleFor = useCallback(
    (shift: Shift) => staffShiftSubtitle(shift, clientNames, serviceTypeNames),
    [clientNames, serviceTypeNames],
  )
  const letters = useMemo(() => availabilityLetters(availability), [availability])

  if (staff === null) {
    return (
      <div className="page">
        <p className="text-muted">Loading…</p>
      </div>
    )
  }

  const side = (
    <>
      <Link to="/staff" className="detail-back">
        <ArrowLeft size={16} aria-hidden />
        Back to staff
      </Link>
      <div className="detail-identity">
        <span className="detail-badge" aria-hidden>
          {initial(staff.full_name)}
        </span>
        <h1 className="detail-name">{staff.full_name}</h1>
        {staff.employment_type ? <span className="text-muted">{staff.employment_type}</span> : null}
        <span className={staff.active ? 'status-pill green' : 'status-pill grey'}>{staff.active ? 'Active' : 'Inactive'}</span>
      </div>
      {(staff.email || staff.phone) && (
        <DetailSection title="Contact">
          {staff.email ? (
            <p className="detail-contact-line">
              <Mail size={14} aria-hidden />
              <span className="cell-ellipsis" title={staff.email}>
                {staff.email}
              </span>
            </p>
          ) : null}
          {staff.phone ? (
            <p className="detail-contact-line">
              <Phone size={14} aria-hidden />
              <span>{staff.phone}</span>
            </p>
          ) : null}
        </DetailSection>
      )}
      {staff.skills.length > 0 && (
        <DetailSection title="Skills">
          <div className="detail-chips">
            {staff.skills.map((name) => (
              <span key={name} className="detail-chip">
                {name}
              </span>
            ))}
          </div>
        </DetailSection>
      )}
      <DetailSection title="Availability">
        {letters === null ? (
          <p className="text-muted">Not set</p>
        ) : (
          <div className="detail-weekdays">
            {letters.map((l) => (
              <span
                key={l.day}
                className={l.available ? 'detail-weekday available' : 'detail-weekday'}
                title={l.day}
                aria-label={`${l.day}: ${l.available ? 'available' : 'not available'}`}
              >
                {l.letter}
              </span>
            ))}
          </div>
        )}
      </DetailSection>
    </>
  )

  return <DetailPageLayout side={side} loadShifts={loadShifts} subtitleFor={subtitleFor} />
}
