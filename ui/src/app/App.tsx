import { BrowserRouter } from 'react-router'
import { VersionGate } from '../updates/VersionGate'
import { AdminShortcut } from './AdminShortcut'
import { AppRoutes } from './routes'

export function App() {
  return (
    <BrowserRouter>
      <AdminShortcut />
      <VersionGate>
        <AppRoutes />
      </VersionGate>
    </BrowserRouter>
  )
}
