import type { EmptyText } from './requestTexts'

/** The single row of an empty table, spanning every column. */
export function EmptyRow({ text, columns }: { text: EmptyText; columns: number }) {
  return (
    <tr>
      <td colSpan={columns} className="request-empty">
        <div className="request-empty-title">{text.title}</div>
        <div className="text-muted small">{text.hint}</div>
      </td>
    </tr>
  )
}
