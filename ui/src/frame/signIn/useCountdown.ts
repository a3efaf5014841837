import { useEffect, useState } from 'react'

/** Seconds before a code may be sent again. */
export const RESEND_COUNTDOWN_SECONDS = 60

/** Whole seconds that drop by one each second until zero; stops when unmounted. */
export function useCountdown(): [number, (seconds: number) => void] {
  const [seconds, setSeconds] = useState(0)
  const running = seconds > 0
  useEffect(() => {
    if (!running) return
    const timer = setInterval(() => setSeconds((s) => (s > 0 ? s - 1 : 0)), 1000)
    return () => clearInterval(timer)
  }, [running])
  return [seconds, setSeconds]
}
