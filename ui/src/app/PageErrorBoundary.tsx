import { Component, type ErrorInfo, type ReactNode } from 'react'

interface PageErrorBoundaryState {
  error: Error | null
}

/** Catches a page that fails while drawing; the frame around it stays usable. */
export class PageErrorBoundary extends Component<{ children: ReactNode }, PageErrorBoundaryState> {
  state: PageErrorBoundaryState = { error: null }

  static getDerivedStateFromError(error: unknown): PageErrorBoundaryState {
    return { error: error instanceof Error ? error : new Error(String(error)) }
  }

  componentDidCatch(error: Error, info: ErrorInfo): void {
    console.error('Page failed to draw', error, info.componentStack)
  }

  render() {
    if (this.state.error === null) return this.props.children
    return (
      <div className="page-error" role="alert">
        <h2>Something went wrong</h2>
        <pre className="page-error-message">{this.state.error.message}</pre>
        <button type="button" className="button primary" onClick={() => this.setState({ error: null })}>
          Try again
        </button>
      </div>
    )
  }
}
