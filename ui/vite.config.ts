import { defineConfig } from 'vite'
import react from '@vitejs/plugin-react'
import { fileURLToPath } from 'node:url'

// The desktop host and the server embed everything in dist: index.html, the
// entry script and style sheet, the route chunks loaded on demand (pages and
// heavy libraries stay out of the initial download) and the SVGs from public/.
// No source maps: they would only swell the embedded table.
export default defineConfig({
  plugins: [react()],
  server: {
    port: 5173,
    strictPort: true,
    // Lets a developer run tandor-server and the dev server side by side;
    // the page's own origin then serves as the service base URL. The proxy
    // sends the server's own address as Host, which the server's Host check
    // accepts however the dev server was reached.
    proxy: { '/api': { target: 'http://127.0.0.1:8080', changeOrigin: true } },
  },
  build: {
    sourcemap: false,
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    // Two pages: the office app at / and the staff members' phone app at
    // /staff/, each with its own entry so neither loads the other's code.
    rolldownOptions: {
      input: {
        main: fileURLToPath(new URL('./index.html', import.meta.url)),
        staff: fileURLToPath(new URL('./staff/index.html', import.meta.url)),
      },
    },
  },
})
