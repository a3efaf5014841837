import { saveTextFile } from '../scheduling/list/saveTextFile'

// The CSV files of reports and the audit log: every cell quoted, inner quotes
// doubled, commas between cells, LF between rows, no line feed after the last
// row and no byte-order mark.
//
// A text cell that starts with =, +, -, @, a tab or a carriage return would be
// read by a spreadsheet as a formula; such cells get a leading apostrophe,
// which spreadsheets take as "this is text". Numbers stay as they are, so a
// negative variance or amount still reads as a number.

export type CsvValue = string | number | null | undefined

const FORMULA_START = /^[=+\-@\t\r]/
const PLAIN_NUMBER = /^[+-]?(\d+(\.\d*)?|\.\d+)$/

function cellText(value: CsvValue): string {
  if (value === null || value === undefined) return ''
  if (typeof value === 'number') return String(value)
  if (FORMULA_START.test(value) && !PLAIN_NUMBER.test(value)) return `'${value}`
  return value
}

export function csvCell(value: CsvValue): string {
  return `"${cellText(value).replace(/"/g, '""')}"`
}

export function csvText(header: readonly string[], rows: readonly (readonly CsvValue[])[]): string {
  return [header, ...rows].map((row) => row.map(csvCell).join(',')).join('\n')
}

/** Saves the rows as `fileName` ("text/csv") through the browser's download. */
export function downloadCsv(fileName: string, header: readonly string[], rows: readonly (readonly CsvValue[])[]): void {
  saveTextFile(fileName, csvText(header, rows), 'text/csv')
}
