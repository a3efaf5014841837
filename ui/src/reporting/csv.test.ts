import { describe, expect, it } from 'vitest'
import { csvCell, csvText, downloadCsv, type CsvValue } from './csv'
import { captureDownloads, downloadText } from './downloads.test-util'

describe('csvCell', () => {
  it.each<[CsvValue, string]>([
    ['Ann Lee', '"Ann Lee"'],
    ['Say "hi"', '"Say ""hi"""'],
    ['Smith, Jo', '"Smith, Jo"'],
    ['line one\nline two', '"line one\nline two"'],
    ['', '""'],
    [null, '""'],
    [undefined, '""'],
    [0, '"0"'],
    [3, '"3"'],
    // Numbers, and texts that are plain numbers, stay numbers a spreadsheet can add up.
    [-10, '"-10"'],
    ['-1.50', '"-1.50"'],
    ['+5', '"+5"'],
    ['-.5', '"-.5"'],
    // Texts a spreadsheet would run as formulas are marked as text.
    ['=SUM(A1:A9)', `"'=SUM(A1:A9)"`],
    ['+1+1', `"'+1+1"`],
    ['-2+3', `"'-2+3"`],
    ['@cmd', `"'@cmd"`],
    ['\tTabbed', `"'\tTabbed"`],
    ['\rReturn', `"'\rReturn"`],
    ['=HYPERLINK("http://x")', `"'=HYPERLINK(""http://x"")"`],
    ['- 10 min', `"'- 10 min"`],
    // Only the first character counts.
    ['a=b', '"a=b"'],
  ])('%j becomes %s', (value, expected) => {
    expect(csvCell(value)).toBe(expected)
  })
})

describe('csvText', () => {
  it('joins cells with commas and rows with single line feeds, with no final newline', () => {
    expect(csvText(['Name', 'Hours'], [['Ann', '1.50'], ['Bo', null]])).toBe('"Name","Hours"\n"Ann","1.50"\n"Bo",""')
  })

  it('writes only the header when there are no rows', () => {
    expect(csvText(['A', 'B'], [])).toBe('"A","B"')
  })
})

describe('downloadCsv', () => {
  it('saves the text as a text/csv file of that name, without a byte-order mark', async () => {
    const capture = captureDownloads()
    try {
      downloadCsv('staff-hours-2026-03-05.csv', ['Name'], [['Zoë']])
      expect(capture.downloads.map((d) => [d.fileName, d.type])).toEqual([['staff-hours-2026-03-05.csv', 'text/csv']])
      expect(await downloadText(capture.downloads[0]!)).toBe('"Name"\n"Zoë"')
    } finally {
      capture.restore()
    }
  })
})
