/** The product logo from the bundled SVG sprite. */
export function BrandMark({ size }: { size: number }) {
  return (
    <svg className="brand-mark" width={size} height={size} aria-hidden>
      <use href="/icons.svg#logo" />
    </svg>
  )
}
