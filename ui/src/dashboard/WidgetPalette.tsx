import { Plus } from 'lucide-react'
import { allowedWidgetTypes, type WidgetCategory, type WidgetType } from './widgetRegistry'

const GROUPS: readonly { category: WidgetCategory; label: string }[] = [
  { category: 'financial', label: 'Financial' },
  { category: 'scheduling', label: 'Scheduling' },
]

/** One button per widget type the user may add, in two groups; a group with none is left out. */
export function WidgetPalette({ isManager, onAdd }: { isManager: boolean; onAdd(type: WidgetType): void }) {
  const allowed = allowedWidgetTypes(isManager)
  return (
    <div className="widget-palette" role="region" aria-label="Add widget">
      {GROUPS.map(({ category, label }) => {
        const types = allowed.filter((info) => info.category === category)
        if (types.length === 0) return null
        return (
          <div key={category} className="widget-palette-group" role="group" aria-label={label}>
            <div className="widget-palette-label">{label}</div>
            <div className="widget-palette-buttons">
              {types.map((info) => (
                <button key={info.type} type="button" className="button widget-palette-button" onClick={() => onAdd(info.type)}>
                  <Plus size={14} aria-hidden />
                  {info.title}
                </button>
              ))}
            </div>
          </div>
        )
      })}
    </div>
  )
}
