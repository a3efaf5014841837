import { useEffect, useState } from 'react'
import { ageText } from './dates'
import { ErrorLine } from './ErrorLine'
import { ListState } from './ListState'
import { fetchNotifications, markNotificationRead } from './staffApi'
import { failureMessage } from './staffRequest'
import type { StaffNotification } from './types'
import { useLoad } from './useLoad'
import { useNow } from './useNow'

/** My notifications, newest first; tapping an unread one marks it read. */
export function NotificationsScreen() {
  const loaded = useLoad('notifications', fetchNotifications)
  const [items, setItems] = useState<StaffNotification[] | null>(null)
  const [error, setError] = useState<string | null>(null)
  const now = useNow()

  useEffect(() => {
    if (loaded.data !== null) {
      setItems([...loaded.data].sort((a, b) => Date.parse(b.created_at) - Date.parse(a.created_at)))
    }
  }, [loaded.data])

  async function markRead(n: StaffNotification) {
    if (n.read) return
    setError(null)
    try {
      await markNotificationRead(n.id)
      setItems((list) => list?.map((x) => (x.id === n.id ? { ...x, read: true } : x)) ?? null)
    } catch (e) {
      setError(failureMessage(e))
    }
  }

  return (
    <section>
      <h1 className="sa-title">Notifications</h1>
      <ErrorLine message={error} />
      <ListState
        loading={loaded.loading}
        error={loaded.error}
        count={items === null ? null : items.length}
        empty="No notifications"
      >
        <ul className="sa-list">
          {items?.map((n) => (
            <li key={n.id}>
              <button
                type="button"
                className={`sa-notification${n.read ? '' : ' unread'}`}
                onClick={() => void markRead(n)}
              >
                <strong>
                  {n.title}
                  {!n.read && <span className="sa-unread">New</span>}
                </strong>
                <span>{n.body}</span>
                <span className="sa-muted">{ageText(n.created_at, now)}</span>
              </button>
            </li>
          ))}
        </ul>
      </ListState>
    </section>
  )
}
