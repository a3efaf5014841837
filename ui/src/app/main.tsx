import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import { App } from './App'
import { installTheme } from './theme/installTheme'
import './styles.css'

// The persisted stores (Session, AdminSession, theme) read their entries when
// their modules load, so the stored theme is applied before the first draw.
installTheme()

const root = document.getElementById('root')
if (root === null) throw new Error('index.html lacks #root')
createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
)
