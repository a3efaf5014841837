import type { MouseEvent } from 'react'
import { ArrowLeft, ArrowRight, Bell, CircleHelp, CircleUser } from 'lucide-react'
import { usePermissions } from '../../frame/permissions'
import { dragWindow } from '../../shared/native'
import { ThemeToggle } from '../theme/ThemeToggle'
import { useHistorySteps } from './useHistorySteps'

/**
 * 38 px bar. Presses on its background, the empty left area or the title move
 * the window; presses on buttons do not. The left 80 px leave room for the
 * window's own controls.
 */
export function TitleBar() {
  const { canGoBack, canGoForward, back, forward } = useHistorySteps()
  const { isOwner } = usePermissions()

  const onPress = (e: MouseEvent<HTMLElement>) => {
    if (e.button !== 0) return
    const target = e.target as HTMLElement
    if (target === e.currentTarget || target.dataset.dragArea !== undefined) dragWindow()
  }

  return (
    <header className="title-bar" onMouseDown={onPress}>
      <div className="title-bar-inset" data-drag-area="" />
      <button type="button" className="icon-button" aria-label="Back" title="Back" disabled={!canGoBack} onClick={back}>
        <ArrowLeft size={16} aria-hidden />
      </button>
      <button
        type="button"
        className="icon-button"
        aria-label="Forward"
        title="Forward"
        disabled={!canGoForward}
        onClick={forward}
      >
        <ArrowRight size={16} aria-hidden />
      </button>
      <span className="title-bar-title" data-drag-area="">
        Tandor Scheduling
      </span>
      <div className="title-bar-spacer" data-drag-area="" />
      <div className="title-bar-actions">
        <ThemeToggle />
        {isOwner && (
          <button type="button" className="icon-button" aria-label="Help and support" title="Help and support">
            <CircleHelp size={16} aria-hidden />
          </button>
        )}
        <button type="button" className="icon-button" aria-label="Notifications" title="Notifications">
          <Bell size={16} aria-hidden />
        </button>
        <button type="button" className="icon-button" aria-label="Profile" title="Profile">
          <CircleUser size={16} aria-hidden />
        </button>
      </div>
    </header>
  )
}
