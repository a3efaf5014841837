/**
 * Command+Shift+K opens the administrator sign-in. The physical key code keeps
 * it independent of the keyboard layout. Ctrl stands in for Command as well,
 * because Linux desktops and browsers have no Command key.
 */
export function isAdminShortcut(e: Pick<KeyboardEvent, 'code' | 'metaKey' | 'ctrlKey' | 'shiftKey'>): boolean {
  return e.code === 'KeyK' && e.shiftKey && (e.metaKey || e.ctrlKey)
}
