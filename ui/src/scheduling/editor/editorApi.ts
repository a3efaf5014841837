import { serviceRequest } from '../../frame/serviceRequest'

/** The part of the organisation's work settings the shift forms read. */
export interface BreakSetting {
  breaks_enabled: boolean
}

export const fetchBreakSetting = () => serviceRequest<BreakSetting>('GET', '/api/settings/work-settings')
