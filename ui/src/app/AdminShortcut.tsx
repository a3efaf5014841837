import { useEffect } from 'react'
import { useNavigate } from 'react-router'
import { isAdminShortcut } from './adminShortcut'

/** Global key handler, active on every page. Renders nothing. */
export function AdminShortcut() {
  const navigate = useNavigate()
  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => {
      if (!isAdminShortcut(e)) return
      e.preventDefault()
      navigate('/admin/login')
    }
    window.addEventListener('keydown', onKeyDown)
    return () => window.removeEventListener('keydown', onKeyDown)
  }, [navigate])
  return null
}
