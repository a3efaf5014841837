import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import { HashRouter } from 'react-router'
import { StaffRoutes } from './StaffRoutes'
import './staff.css'

// The staff members' phone app, served at /staff/. It shares no state with the
// office app: its own session entry, its own request routine, its own styles
// (light or dark after the phone's setting). Its screens live in the fragment
// (/staff/#/shifts): every path below /staff belongs to the office app, whose
// Staff page is /staff and whose staff detail pages are /staff/{id}.

const root = document.getElementById('root')
if (root === null) throw new Error('staff/index.html lacks #root')
createRoot(root).render(
  <StrictMode>
    <HashRouter>
      <StaffRoutes />
    </HashRouter>
  </StrictMode>,
)
