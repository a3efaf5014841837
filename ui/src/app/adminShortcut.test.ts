import { describe, expect, it } from 'vitest'
import { isAdminShortcut } from './adminShortcut'

describe('isAdminShortcut', () => {
  it.each([
    ['Command+Shift+K', { code: 'KeyK', metaKey: true, ctrlKey: false, shiftKey: true }, true],
    ['Ctrl+Shift+K (Linux)', { code: 'KeyK', metaKey: false, ctrlKey: true, shiftKey: true }, true],
    ['K on another layout still matches by code', { code: 'KeyK', metaKey: true, ctrlKey: false, shiftKey: true }, true],
    ['without Shift', { code: 'KeyK', metaKey: true, ctrlKey: false, shiftKey: false }, false],
    ['without Command or Ctrl', { code: 'KeyK', metaKey: false, ctrlKey: false, shiftKey: true }, false],
    ['another key', { code: 'KeyL', metaKey: true, ctrlKey: false, shiftKey: true }, false],
  ])('%s', (_case, event, expected) => {
    expect(isAdminShortcut(event)).toBe(expected)
  })
})
