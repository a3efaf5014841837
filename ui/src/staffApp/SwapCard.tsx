import { useState } from 'react'
import { shiftWhen } from './dates'
import { ErrorLine } from './ErrorLine'
import { Pill } from './Pill'
import { swapStatusText } from './requestTexts'
import { ShiftPlace } from './ShiftPlace'
import { failureMessage } from './staffRequest'
import { canAccept, canDecline, canWithdrawSwap, swapRole } from './swapRules'
import type { SwapRequest } from './types'

export type SwapAnswer = 'accept' | 'decline' | 'withdraw'

interface SwapCardProps {
  swap: SwapRequest
  myStaffId: string
  onAnswer(answer: SwapAnswer): Promise<void>
}

const BUSY: Record<SwapAnswer, string> = { accept: 'Accepting…', decline: 'Declining…', withdraw: 'Withdrawing…' }

export function SwapCard({ swap, myStaffId, onAnswer }: SwapCardProps) {
  const [busy, setBusy] = useState<SwapAnswer | null>(null)
  const [error, setError] = useState<string | null>(null)
  const role = swapRole(swap, myStaffId)

  async function answer(a: SwapAnswer) {
    setBusy(a)
    setError(null)
    try {
      await onAnswer(a)
    } catch (e) {
      setError(failureMessage(e))
    } finally {
      setBusy(null)
    }
  }

  const who =
    role === 'mine'
      ? `You asked ${swap.target_name ?? 'anyone'} to cover`
      : `${swap.requester_name} asks ${role === 'asked' ? 'you' : (swap.target_name ?? 'anyone')} to cover`
  const button = (a: SwapAnswer, label: string, tone: string) => (
    <button type="button" className={`sa-button ${tone}`} disabled={busy !== null} onClick={() => void answer(a)}>
      {busy === a ? BUSY[a] : label}
    </button>
  )

  return (
    <li className="sa-card">
      <div className="sa-card-top">
        <strong className="sa-time">{shiftWhen(swap.shift_start_at, swap.shift_end_at, swap.timezone)}</strong>
        <Pill status={swapStatusText(swap.status)} />
      </div>
      <p>{who}</p>
      <ShiftPlace locationName={swap.location_name} clientName={null} serviceName={swap.service_type_name} />
      {swap.note ? <p className="sa-note">“{swap.note}”</p> : null}
      <div className="sa-actions">
        {canDecline(swap, myStaffId) && button('decline', 'Decline', '')}
        {canAccept(swap, myStaffId) && button('accept', 'Accept', 'primary')}
        {canWithdrawSwap(swap, myStaffId) && button('withdraw', 'Withdraw', '')}
      </div>
      <ErrorLine message={error} />
    </li>
  )
}
