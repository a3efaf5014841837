import { ArrowLeft, Mail, MapPin, Phone } from 'lucide-react'
import { useCallback, useEffect, useState } from 'react'
import { Link, useParams } from 'react-router'
import { listServiceTypes } from '../catalog/api'
import { listShiftsForClient } from '../scheduling/api'
import type { Shift } from '../scheduling/types'
import { DetailPageLayout } from '../staff/StaffDetailPageLayout'
import { DetailSection } from '../staff/StaffDetailPageSection'
import { initial } from '../staff/staffList'
import { getClient, type Client } from './api'
import { clientShiftSubtitle } from './clientDetailText'

const NO_NAMES: ReadonlyMap<string, string> = new Map()

/** `/clients/:id`: one client's particulars and seven days of their shifts. */
export function ClientDetailPage() {
  const id = useParams().id ?? ''
  // A new id starts afresh: no record or window of the previous client.
  return <ClientDetail key={id} id={id} />
}

function ClientDetail({ id }: { id: string }) {
  const [client, setClient] = useState<Client | null>(null)
  const [serviceTypeNames, setServiceTypeNames] = useState(NO_NAMES)

  useEffect(() => {
    getClient(id)
      .then(setClient)
      .catch((e: unknown) => console.error('Client could not be loaded', e))
    listServiceTypes()
      .then((rows) => setServiceTypeNames(new Map(rows.map((t) => [t.id, t.name]))))
      .catch((e: unknown) => console.error('Service types could not be loaded', e))
  }, [id])

  const loadShifts = useCallback((from: string, to: string) => listShiftsForClient(id, from, to), [id])
  const subtitleFor = useCallback((shift: Shift) => clientShiftSubtitle(shift, serviceTypeNames), [serviceTypeNames])

  if (client === null) {
    return (
      <div className="page">
        <p className="text-muted">Loading…</p>
      </div>
    )
  }

  const side = (
    <>
      <Link to="/clients" className="detail-back">
        <ArrowLeft size={16} aria-hidden />
        Back to clients
      </Link>
      <div className="detail-identity">
        <span className="detail-badge" aria-hidden>
          {initial(client.full_name)}
        </span>
        <h1 className="detail-name">{client.full_name}</h1>
        <span className={client.active ? 'status-pill green' : 'status-pill grey'}>
          {client.active ? 'Active' : 'Inactive'}
        </span>
      </div>
      {(client.email || client.phone || client.address) && (
        <DetailSection title="Contact">
          {client.email ? (
            <p className="detail-contact-line">
              <Mail size={14} aria-hidden />
              <span className="cell-ellipsis" title={client.email}>
                {client.email}
              </span>
            </p>
          ) : null}
          {client.phone ? (
            <p className="detail-contact-line">
              <Phone size={14} aria-hidden />
              <span>{client.phone}</span>
            </p>
          ) : null}
          {client.address ? (
            <p className="detail-contact-line">
              <MapPin size={14} aria-hidden />
              <span className="detail-wrap">{client.address}</span>
            </p>
          ) : null}
        </DetailSection>
      )}
      {client.notes ? (
        <DetailSection title="Notes">
          <p className="detail-wrap">{client.notes}</p>
        </DetailSection>
      ) : null}
    </>
  )

  return <DetailPageLayout side={side} loadShifts={loadShifts} subtitleFor={subtitleFor} />
}
