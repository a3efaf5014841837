import { defineConfig } from 'vitest/config'
import react from '@vitejs/plugin-react'

// Zone-dependent helpers compare against the machine zone, so tests pin it.
process.env.TZ = 'America/New_York'

export default defineConfig({
  plugins: [react()],
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/testSetup.ts'],
    restoreMocks: true,
  },
})
