export * from './wallClock'
export * from './zoneNames'
export * from './zoneCache'
