import { useEffect } from 'react'
import { Navigate, Outlet } from 'react-router'
import { fetchMe } from './staffApi'
import { useStaffSession } from './staffSession'

/** Signed-in screens. Memberships are refreshed once per visit (a 401 signs out). */
export function RequireSignIn() {
  const token = useStaffSession((s) => s.token)
  const refreshed = useStaffSession((s) => s.refreshed)
  const signedIn = token !== null

  useEffect(() => {
    if (!signedIn) return
    fetchMe()
      .then(refreshed)
      .catch((e: unknown) => console.warn('Could not refresh memberships', e))
  }, [signedIn, refreshed])

  return signedIn ? <Outlet /> : <Navigate to="/sign-in" replace />
}
