import { ArrowDown, ArrowUp, type LucideIcon } from 'lucide-react'
import { trendText } from '../figures'

export type FigureTone = 'blue' | 'amber' | 'green' | 'red' | 'teal'

interface KeyFigureCardProps {
  Icon: LucideIcon
  tone: FigureTone
  value: string
  caption: string
  /** Percent change; no badge when null. */
  trend?: number | null
}

/** A coloured icon tile, the value in large figures, the trend badge and a caption. */
export function KeyFigureCard({ Icon, tone, value, caption, trend = null }: KeyFigureCardProps) {
  return (
    <div className="key-figure">
      <div className={`key-figure-icon ${tone}`}>
        <Icon size={20} aria-hidden />
      </div>
      <div className="key-figure-text">
        <div className="key-figure-line">
          <span className={`key-figure-value ${tone}`} data-figure="value">
            {value}
          </span>
          {trend !== null && (
            <span className={`trend-badge ${trend >= 0 ? 'up' : 'down'}`} data-figure="trend">
              {trend >= 0 ? <ArrowUp size={12} aria-hidden /> : <ArrowDown size={12} aria-hidden />}
              {trendText(trend)}
            </span>
          )}
        </div>
        <div className="key-figure-caption text-muted" data-figure="caption">
          {caption}
        </div>
      </div>
    </div>
  )
}
