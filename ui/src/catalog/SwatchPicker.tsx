import { SERVICE_COLORS } from './api'

/** The service-type colour palette; the chosen swatch is ringed. */
export function SwatchPicker({ value, onChange }: { value: string; onChange: (color: string) => void }) {
  return (
    <div className="catalog-swatches" role="radiogroup" aria-label="Colour">
      {SERVICE_COLORS.map((color) => (
        <button
          key={color}
          type="button"
          role="radio"
          aria-checked={color === value}
          aria-label={color}
          className={color === value ? 'catalog-swatch chosen' : 'catalog-swatch'}
          style={{ background: color }}
          onClick={() => onChange(color)}
        />
      ))}
    </div>
  )
}
