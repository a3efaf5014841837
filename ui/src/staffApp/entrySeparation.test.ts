import { readdirSync, readFileSync, statSync } from 'node:fs'
import { join, relative } from 'node:path'
import { describe, expect, it } from 'vitest'

// The office page and the staff page are separate bundles: the staff app may
// borrow only small modules that hold no office state, and the office app
// imports nothing of the staff app.

const SRC = join(__dirname, '..')
const STAFF = join(SRC, 'staffApp')
const BORROWED = new Set([
  '../frame/ServiceError',
  '../frame/serviceBaseUrl',
  '../frame/persistedStore',
  '../frame/timeZones/wallClock',
  '../frame/timeZones/zoneNames',
])

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name)
    if (statSync(path).isDirectory()) return sources(path)
    return /\.tsx?$/.test(name) ? [path] : []
  })
}

function relativeImports(file: string): string[] {
  const text = readFileSync(file, 'utf8')
  return [...text.matchAll(/from '(\.[^']+)'/g)].map((m) => m[1] as string)
}

const isTest = (file: string) => /\.test(-util)?\.tsx?$/.test(file)

describe('entry separation', () => {
  it('the staff app borrows only state-free modules from outside its folder', () => {
    const outside = sources(STAFF)
      .filter((f) => !isTest(f))
      .flatMap((f) => relativeImports(f).filter((i) => i.startsWith('../')).map((i) => `${relative(SRC, f)} → ${i}`))
    expect(outside.filter((line) => !BORROWED.has(line.split(' → ')[1] ?? ''))).toEqual([])
  })

  it('nothing outside the staff app imports it', () => {
    const offenders = sources(SRC)
      .filter((f) => !f.startsWith(STAFF))
      .filter((f) => relativeImports(f).some((i) => i.includes('staffApp')))
    expect(offenders).toEqual([])
  })

  it('the borrowed modules import nothing else', () => {
    for (const module of BORROWED) {
      const file = join(STAFF, `${module}.ts`)
      const imports = relativeImports(file)
      expect(imports.every((i) => ['./wallClock', './ServiceError'].includes(i)), `${module}: ${imports.join(', ')}`).toBe(true)
    }
  })
})
